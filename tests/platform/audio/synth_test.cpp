#include "platform/audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "platform/audio/audio_clip.h"

namespace hy {
namespace {

TEST(Synth, EverySoundIsShortMonoBoundedAudibleAndTheSameEachTime) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<AudioClip>()> make;
    bool loops;
  };
  const Case cases[] = {
      {"engine", synth::EngineLoop, true},      {"horn", synth::Horn, false},
      {"airbrake", synth::AirBrake, false},     {"beeper", synth::ReversingBeeper, true},
      {"alarm", synth::CarAlarm, true},         {"coins", synth::CoinsChime, false},
      {"crash", synth::CrashThump, false},      {"ambience", synth::Ambience, true},
      {"click", synth::UiClick, false},         {"error", synth::ErrorBuzz, false},
      {"success", synth::SuccessJingle, false}, {"indicator", synth::IndicatorTick, false},
  };
  for (const Case& c : cases) {
    auto clip = c.make();
    ASSERT_TRUE(clip) << c.name;
    const auto& s = clip->samples;
    EXPECT_EQ(clip->name, c.name);
    EXPECT_EQ(clip->sampleRate, 22050) << c.name;
    EXPECT_EQ(clip->channels, 1) << c.name;
    EXPECT_GE(clip->length(), 0.1f - 1e-4f) << c.name;
    EXPECT_LE(clip->length(), 2.0f) << c.name;

    double energy = 0;
    bool bounded = true;
    for (float v : s) {
      bounded = bounded && std::isfinite(v) && std::fabs(v) <= 1;
      energy += double(v) * v;
    }
    EXPECT_TRUE(bounded) << c.name;
    EXPECT_GT(std::sqrt(energy / s.size()), 0.01) << c.name << " is too quiet";
    EXPECT_EQ(c.make()->samples, s) << c.name << " differs between runs";

    if (c.loops) {
      // Played in a loop, the jump from the last sample to the first looks like the steps on
      // either side of it: the waveform carries on, no click.
      size_t n = s.size();
      float seam = std::fabs(s[0] - s[n - 1]);
      float around = std::max(std::fabs(s[1] - s[0]), std::fabs(s[n - 1] - s[n - 2]));
      EXPECT_LE(seam, around * 1.5f + 1e-4f) << c.name;
    } else {
      // A one-off sound starts and ends at rest, or it clicks.
      EXPECT_LT(std::fabs(s.front()), 0.02f) << c.name;
      EXPECT_LT(std::fabs(s.back()), 0.02f) << c.name;
    }
  }
}

}  // namespace
}  // namespace hy
