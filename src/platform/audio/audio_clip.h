#pragma once

#include <string>
#include <utility>
#include <vector>

namespace hy {

// A sound in memory: interleaved float samples in [-1, 1]. Shared by every source that plays it.
class AudioClip {
 public:
  AudioClip() = default;
  AudioClip(std::string n, std::vector<float> s, int rate = 22050, int channelCount = 1)
      : name(std::move(n)), sampleRate(rate), channels(channelCount), samples(std::move(s)) {}

  std::string name;
  int sampleRate = 22050;
  int channels = 1;
  std::vector<float> samples;

  // Samples per channel.
  int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
  // Seconds; 0 for a clip that cannot play.
  float length() const {
    return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0.0f;
  }
};

}  // namespace hy
