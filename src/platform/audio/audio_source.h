#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hy {

class AudioClip;
class AudioListener;
class AudioRoster;

// A sound emitter at its object's Transform: one clip played, paused and stopped, plus any
// number of fire-and-forget one-shots. The front end mixes what it holds; headless mode runs
// the same clocks, so isPlaying() and time() tell the truth without a sound device.
//
// The clocks run on real (unscaled) time, so a time scale of 0 does not silence the game, and
// advance by |pitch| seconds of clip per second. A sound starts counting from the frame after
// it was started. A source that is disabled or deactivated stops all it plays.
class AudioSource : public Component {
 public:
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool mute = false;                 // silent, but the clock runs on
  float spatialBlend = 0;            // 0: flat, everywhere alike; 1: fully placed in the world
  float minDistance = 1;             // metres within which the volume is full
  float maxDistance = 500;           // metres beyond which it fades no further
  bool playOnAwake = true;           // play the clip each time the source becomes enabled
  bool ignoreListenerPause = false;  // for the sounds of a pause menu

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // A different clip stops the current one; Play starts the new one from its beginning.
  void SetClip(std::shared_ptr<AudioClip> clip);

  // Starts the clip from the beginning. A missing or empty clip, or a source that is not enabled
  // and active, plays nothing.
  void Play();
  // Stops the clip and every one-shot.
  void Stop();
  // Freezes the clip and the one-shots where they are, until UnPause or Play.
  void Pause();
  void UnPause();
  // Plays `clip` over whatever else plays, once, at `volumeScale` of the source's volume.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);

  // True while the clip or a one-shot sounds and the source is not paused.
  bool isPlaying() const { return !paused_ && (playing_ || !oneShots_.empty()); }
  bool isPaused() const { return paused_; }
  // The clip's playback position in seconds; 0 when it is stopped.
  float time() const { return static_cast<float>(position_); }
  void SetTime(float seconds);

  // A one-shot that is still sounding, and where it is.
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    float volumeScale = 1;
    double position = 0;
    uint64_t startFrame = 0;
  };
  const std::vector<Voice>& oneShots() const { return oneShots_; }
  int activeOneShots() const { return static_cast<int>(oneShots_.size()); }
  // The clip names of every one-shot this source has started, in order.
  const std::vector<std::string>& oneShotsStarted() const { return started_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void AdvanceOneShots(double seconds, uint64_t frame);

  std::shared_ptr<AudioClip> clip_;
  bool playing_ = false;
  bool paused_ = false;
  double position_ = 0;
  uint64_t startFrame_ = 0;
  std::vector<Voice> oneShots_;
  std::vector<std::string> started_;
  AudioRoster& Roster();
  AudioRoster* roster_ = nullptr;  // the scene's, once asked for (it lives as long)
};

}  // namespace hy
