#pragma once

#include <functional>
#include <string>

#include "app/window/frontend.h"
#include "app/window/window_services.h"
#include "platform/core/game.h"
#include "platform/core/scene.h"
#include "platform/prefs/memory_pref_store.h"

namespace hy::test {

// A game in a real window (SDL's offscreen driver unless the run says otherwise), small enough
// to draw fast on a software renderer.
struct WindowedGame {
  MemoryPrefStore prefs;
  WindowServices services;
  Game game;
  Frontend front{game, &services};
  bool opened = false;
  std::string error;

  explicit WindowedGame(int width = 480, int height = 270, int quality = 1,
                        GameOptions options = {})
      : game(prefs, services, options) {
    WindowOptions o;
    o.width = width;
    o.height = height;
    o.quality = quality;
    opened = front.Open(o, error);
  }
  Scene& Open(const std::string& name, std::function<void(Scene&)> build) {
    game.scenes().Register(name, std::move(build));
    game.OpenScene(name);
    return *game.activeScene();
  }
  Scene& scene() { return *game.activeScene(); }
  // Whole frames as the windowed loop runs them: events first, then the frame.
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      front.PumpEvents();
      front.Frame(1.0f / 60.0f);
    }
  }
};

}  // namespace hy::test
