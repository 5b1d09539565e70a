#include <benchmark/benchmark.h>

#include "platform/core/component.h"
#include "platform/core/game.h"
#include "platform/core/scene.h"
#include "platform/prefs/memory_pref_store.h"
#include "platform/services/services.h"

namespace {

// A component doing the kind of per-frame work the game's own do: a store read and a bit of math.
class Busy : public hy::Component {
 public:
  void Update() override {
    value += static_cast<float>(prefs().GetInt("Coins")) * time().deltaTime;
    hy::Vec3 p = transform().localPosition;
    p.x = value;
    transform().localPosition = p;
  }
  float value = 0;
};

void BM_EngineFrame(benchmark::State& state) {
  hy::MemoryPrefStore prefs;
  hy::Services services;
  hy::Game game(prefs, services);
  const int count = static_cast<int>(state.range(0));
  game.scenes().Register("S", [count](hy::Scene& s) {
    for (int i = 0; i < count; ++i)
      s.CreateObject("o")->AddComponent<Busy>();
  });
  game.OpenScene("S");
  for (auto _ : state)
    game.Frame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_EngineFrame)->Arg(100)->Arg(1000);

}  // namespace

#include "platform/core/scene.h"
#include "scenes/probes.h"
#include "scenes/scenes.h"

namespace {

// Building the driving scene with every level in it (each entry into a level does this twice).
void BM_BuildParkingScene(benchmark::State& state) {
  hy::MemoryPrefStore prefs;
  prefs.SetInt("Loaded", 3);
  hy::Services services;
  hy::Game game(prefs, services);
  hy::RegisterScenes(game.scenes());
  for (auto _ : state) {
    game.OpenScene("Parking");
    benchmark::DoNotOptimize(game.activeScene());
  }
}
BENCHMARK(BM_BuildParkingScene)->Unit(benchmark::kMillisecond);

}  // namespace
