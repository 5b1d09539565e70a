#include <benchmark/benchmark.h>

#include <string>

#include "app/window/audio_mixer.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game.h"
#include "platform/core/scene.h"
#include "platform/prefs/memory_pref_store.h"
#include "platform/services/services.h"
#include "scenes/scenes.h"

namespace {

// A shipped scene, live and a second in, so its engine and menu sounds play.
struct LiveScene {
  hy::MemoryPrefStore prefs;
  hy::Services services;
  hy::Game game{prefs, services};
  explicit LiveScene(const std::string& name) {
    prefs.SetInt("Loaded", 3);  // the driving scene's one reload is done
    prefs.SetInt("FirstRun", 3);
    hy::RegisterScenes(game.scenes());
    game.OpenScene(name);
    game.RunFrames(60);
  }
  const hy::Scene& scene() const { return *game.activeScene(); }
};

const char* const kScenes[] = {"Parking", "garaj"};

void Label(benchmark::State& state, const LiveScene& live) {
  state.SetLabel(std::string(kScenes[state.range(0)]) + ", " +
                 std::to_string(live.scene().objects().size()) + " objects, " +
                 std::to_string(hy::CollectVoices(live.scene()).size()) + " voices");
}

// What the window's mixer does each frame: the scene's voices from the sources it keeps.
void BM_MixerVoices(benchmark::State& state) {
  LiveScene live(kScenes[state.range(0)]);
  for (auto _ : state)
    benchmark::DoNotOptimize(hy::CollectVoices(live.scene()));
  Label(state, live);
}
BENCHMARK(BM_MixerVoices)->Arg(0)->Arg(1);

// The baseline: the same voices after the two walks over every component that the mixer made
// before it kept its list (all the audio sources, then the listener).
void BM_MixerVoicesByWalk(benchmark::State& state) {
  LiveScene live(kScenes[state.range(0)]);
  for (auto _ : state) {
    benchmark::DoNotOptimize(live.scene().FindObjectsOfType<hy::AudioSource>());
    benchmark::DoNotOptimize(hy::ActiveListener(live.scene()));
    benchmark::DoNotOptimize(hy::CollectVoices(live.scene()));
  }
  Label(state, live);
}
BENCHMARK(BM_MixerVoicesByWalk)->Arg(0)->Arg(1);

}  // namespace
