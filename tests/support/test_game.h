#pragma once

#include <functional>
#include <string>

#include "platform/core/game.h"
#include "platform/core/scene.h"
#include "platform/prefs/memory_pref_store.h"
#include "platform/services/services.h"

namespace hy::test {

// The outside world a test points at; the game's own values live in its settings file.
inline ServiceSettings TestServiceSettings() {
  return {"test.haulyard", "store.test", "TESTKEY"};
}

// A headless game with a memory store and a manual clock, for component and scenario tests.
struct TestGame {
  MemoryPrefStore prefs;
  Services services{TestServiceSettings()};
  Game game;

  explicit TestGame(GameOptions options = {}) : game(prefs, services, options) {}

  // Registers `build` under `name` and opens it at once.
  Scene& Open(const std::string& name, std::function<void(Scene&)> build) {
    game.scenes().Register(name, std::move(build));
    game.OpenScene(name);
    return *game.activeScene();
  }
  Scene& scene() { return *game.activeScene(); }
  void Frames(int n = 1, float seconds = 1.0f / 60.0f) { game.RunFrames(n, seconds); }
  // Steps whole frames until `seconds` of game time have passed.
  void Seconds(float seconds, float frame = 1.0f / 60.0f) {
    double until = game.time().timeD + seconds - 1e-6;
    while (game.time().timeD < until && !game.quitRequested())
      game.Frame(frame);
  }
};

}  // namespace hy::test
