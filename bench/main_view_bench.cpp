// The windowed frame of a driving scene held still (the game steps 0 s a frame, so every frame
// draws the same picture), at 1280x720 and quality 1 on whatever GL the machine has (SDL's
// offscreen driver unless SDL_VIDEODRIVER says otherwise). The benchmark's time is the main 3D
// view's alone, up to glFinish, as --timing splits it; the counters say what the rest of the
// frame cost and how much processor time all threads (the software renderer's among them) spent.
// The entry menu is the baseline of the same run: no 3D view, the interface only.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "app/window/frontend.h"
#include "app/window/window_services.h"
#include "platform/core/game.h"
#include "platform/prefs/memory_pref_store.h"
#include "scenes/scenes.h"
#include "state/first_run_seed.h"

namespace {

double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void MainView(benchmark::State& state, const std::string& scene, int level) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  hy::MemoryPrefStore prefs;
  hy::SeedFirstRun(prefs);
  prefs.SetInt("StartMenu", 3);
  prefs.SetInt("TruckLevelID", level);
  prefs.SetInt("kargo", 1);
  hy::WindowServices services;
  hy::Game game(prefs, services);
  hy::Frontend front(game, &services);
  hy::WindowOptions o;
  o.width = 1280;
  o.height = 720;
  o.quality = 1;
  o.timing = true;
  std::string error;
  if (!front.Open(o, error)) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  hy::RegisterScenes(game.scenes());
  if (!game.OpenScene(scene)) {
    state.SkipWithError(("no scene " + scene).c_str());
    return;
  }
  // Past the reload, the fade-in and the truck settling on its springs.
  for (int i = 0; i < 180; ++i) {
    front.PumpEvents();
    front.Frame(1.0f / 60.0f);
  }
  double rest = 0, cpu = 0;
  for (auto _ : state) {
    const hy::FrameTiming before = front.timing();
    const double cpuBefore = ProcessSeconds();
    front.Frame(0);
    cpu += ProcessSeconds() - cpuBefore;
    const hy::FrameTiming& after = front.timing();
    auto view = [](const hy::FrameTiming& t) { return t.scene3d - t.lists - t.shadows - t.insets; };
    state.SetIterationTime(view(after) - view(before));
    rest += (after.total() - after.simulation) - (before.total() - before.simulation) -
            (view(after) - view(before));
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["rest_ms"] = rest / n * 1000;
  state.counters["cpu_ms"] = cpu / n * 1000;
  state.counters["draws"] = front.lastDraw().drawCalls;
}

void BM_MainView(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  if (level > 0)
    MainView(state, "Parking", level - 1);
  else if (level == 0)
    MainView(state, "Haul", 0);
  else
    MainView(state, "giris", 0);
}
// Level numbers from 1; 0 the Haul road, -1 the entry menu.
BENCHMARK(BM_MainView)
    ->Arg(-1)
    ->Arg(1)
    ->Arg(12)
    ->Arg(24)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

}  // namespace
