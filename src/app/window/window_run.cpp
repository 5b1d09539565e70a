#include "app/window/window_run.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <thread>

#include "app/first_level_demo.h"
#include "app/run_control.h"
#include "app/state_report.h"
#include "app/ui_access.h"
#include "app/window/window_services.h"
#include "platform/core/game.h"
#include "platform/render/render_settings.h"

namespace hy {

namespace {

using Clock = std::chrono::steady_clock;

bool AskedForARun(const RunOptions& run) {
  return run.script || run.frames >= 0 || run.seconds >= 0 || run.scene != "giris" || run.dumpUi ||
         run.untilLevelEnds;
}

int Fallback(Game& game, const RunOptions& run, const ScriptActions& actions, std::ostream& out,
             std::ostream& err, const std::string& why) {
  if (AskedForARun(run)) {
    err << "haulyard: " << why << "; running it headless instead\n";
    return RunHeadless(game, run, actions, out, err);
  }
  err << "haulyard: " << why << "; running the headless demo instead\n";
  return RunFirstLevelDemo(game, run, actions, out, err);
}

}  // namespace

std::string TimingReport(const FrameTiming& t, Vec2 screen, int quality) {
  if (t.frames <= 0) return "frame timing: too few frames to measure";
  auto ms = [&](double total) { return total / t.frames * 1000.0; };
  double sim = ms(t.simulation);
  std::string spread;
  if (!t.frameMs.empty()) {
    // What a player feels is the slow frames, not the mean: a frame over 1/60 s is a missed
    // display refresh.
    size_t slow = static_cast<size_t>(std::count_if(t.frameMs.begin(), t.frameMs.end(),
                                                    [](float f) { return f > 1000.0f / 60; }));
    spread = fmt::format(
        "; median {:.2f} ms, 95th percentile {:.2f} ms, {} of {} frames over 16.7 ms; processor "
        "time {:.1f} ms a frame over all threads",
        t.Percentile(0.5), t.Percentile(0.95), slow, t.frameMs.size(), ms(t.cpu));
  }
  const double costs = sim > 0 ? t.total() / t.simulation : 0.0;
  const std::string head =
      fmt::format("frame timing over {} frames at {}x{}, quality {}: {:.2f} ms a frame", t.frames,
                  static_cast<int>(screen.x), static_cast<int>(screen.y), quality, ms(t.total()));
  if (!t.parts)
    // The frame as a player gets it: the driver draws one part while the next is handed over,
    // so what the drawing really costs shows up as the wait in presenting.
    return fmt::format(
        "{} = simulation {:.3f} ms + handing the 3D view and the interface to the driver {:.2f} "
        "ms + present {:.2f} ms (the driver finishing the picture and showing it); the window "
        "costs {:.1f}x a headless frame{}",
        head, sim, ms(t.scene3d + t.interface), ms(t.present), costs, spread);
  return fmt::format(
      "{} = simulation {:.3f} ms + 3D {:.2f} ms (lists {:.2f}, shadows {:.2f}, view {:.2f}, "
      "insets {:.2f}) + interface {:.2f} ms (building {:.2f}, handing over {:.2f}, the driver "
      "{:.2f}; each part to glFinish, which takes away the driver's overlap of one part with the "
      "next) + present {:.2f} ms; the window costs {:.1f}x a headless frame{}",
      head, sim, ms(t.scene3d), ms(t.lists), ms(t.shadows),
      ms(t.scene3d - t.lists - t.shadows - t.insets), ms(t.insets), ms(t.interface),
      ms(t.interfaceBuild), ms(t.interfaceSubmit),
      ms(t.interface - t.interfaceBuild - t.interfaceSubmit), ms(t.present), costs, spread);
}

int RunWindowed(Game& game, WindowServices& services, const RunOptions& run,
                const WindowOptions& window, const ScriptActions& actions, std::ostream& out,
                std::ostream& err) {
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if (!DisplayAvailable()) {
    // A picture needs no screen: draw it with SDL's offscreen driver.
    if (window.screenshot.empty())
      return Fallback(game, run, actions, out, err,
                      "there is no display to open a window on (DISPLAY and WAYLAND_DISPLAY are "
                      "unset)");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  } else if (!chosen || !*chosen) {
    // Only the displays the session names: left to itself SDL falls through to its offscreen
    // driver when the display cannot be reached, and the game would run in a window no one sees.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland && *wayland ? "wayland,x11" : "x11");
  }
  std::optional<Frontend> front;
  front.emplace(game, &services);
  std::string error;
  if (!front->Open(window, error)) {
    front.reset();
    return Fallback(game, run, actions, out, err, error);
  }
  RunControl control(run, actions);
  if (!control.OpenScene(game, err)) return 2;

  const double minFrame = window.maxFps > 0 ? 1.0 / window.maxFps : 0;
  int frame = 0;
  Clock::time_point last = Clock::now();
  const Clock::time_point began = last;
  StateFile state(window.stateFile);
  auto report = [&](bool force) {
    state.Update(game, front->screenSize(),
                 std::chrono::duration<double>(Clock::now() - began).count(), force);
  };
  for (;;) {
    if (!front->PumpEvents()) break;
    // A window with nothing to stop it runs until the player closes it.
    if (!control.Continue(game, frame, std::nullopt)) break;
    if (front->minimized()) {
      front->Wait(100);
      last = Clock::now();
      continue;
    }
    Clock::time_point now = Clock::now();
    double dt = frame == 0 ? 1.0 / 60.0 : std::chrono::duration<double>(now - last).count();
    last = now;
    front->Frame(static_cast<float>(dt));
    ++frame;
    if (!control.AfterFrame(game, out, err)) break;
    report(false);
    // Without a display to wait for, the loop keeps its own pace.
    if (!front->vsync() && minFrame > 0) {
      double spent = std::chrono::duration<double>(Clock::now() - last).count();
      if (spent < minFrame)
        std::this_thread::sleep_for(std::chrono::duration<double>(minFrame - spent));
    }
  }
  int exitCode = control.Finish(game, err);
  report(true);
  if (!window.screenshot.empty()) {
    if (front->SaveScreenshot(window.screenshot, error))
      err << "haulyard: wrote " << window.screenshot << '\n';
    else {
      err << "haulyard: " << error << '\n';
      if (exitCode == 0) exitCode = 1;
    }
  }
  if (window.timing)
    err << "haulyard: "
        << TimingReport(front->timing(), front->screenSize(), game.render().qualityLevel)
        << " (video driver " << front->videoDriver()
        << "; the last frame: " << front->lastDraw().drawCalls << " draw calls, "
        << front->lastDraw().lamps << " lamps, shadows "
        << (front->lastDraw().shadows ? "on" : "off") << ")\n";
  if (run.dumpUi) DumpUi(game, out);
  game.Shutdown();
  front.reset();
  return exitCode;
}

}  // namespace hy
