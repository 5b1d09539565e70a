#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace hy {

class AudioClip;
class Scene;

// One sound that should be heard now: a source's clip or one of its one-shots, where its clock
// says it is, at the gains the listener hears it with.
struct Sounding {
  uint64_t key = 0;  // the same sound keeps the same key from frame to frame
  std::shared_ptr<const AudioClip> clip;
  double position = 0;  // seconds into the clip, by the source's own clock
  float pitch = 1;
  bool loop = false;
  float left = 1, right = 1;
};

// Every audible sound of the scene: playing, not paused or muted, on a live source, with volume,
// the listener's master volume, and for placed sources distance fade and stereo position.
std::vector<Sounding> CollectVoices(const Scene& scene);

// Mixes voices into stereo float samples. The game's clocks lead: each frame's voices are handed
// over, and a voice whose playhead has drifted from its clock (a restart, a jump) is moved to it;
// small drifts are left alone so the sound does not stutter. Gains glide over one buffer and a
// voice that goes away fades out, so nothing clicks. Not thread-safe: the device locks around it.
class Mixer {
 public:
  explicit Mixer(int sampleRate = 48000) : rate_(sampleRate) {}

  void Submit(const std::vector<Sounding>& voices);
  // Fills `frames` stereo frames (2 floats each), replacing what is there.
  void Mix(float* out, int frames);

  int sampleRate() const { return rate_; }
  size_t voiceCount() const { return voices_.size(); }
  // Where the mixer's playhead of a voice is, in clip seconds; -1 when it has none.
  double PlayheadOf(uint64_t key) const;

  // Drift beyond this many seconds moves the playhead to the game's clock.
  static constexpr double kResyncSeconds = 0.12;

 private:
  // A sound being played: where the mixer is in it and the gains it plays it at.
  struct Voice {
    Sounding sound;
    double playhead = 0;
    float left = 0, right = 0;  // the gains being played, gliding toward the voice's own
    bool leaving = false;
    bool ended = false;
  };
  std::vector<Voice> voices_;
  int rate_;
};

}  // namespace hy
