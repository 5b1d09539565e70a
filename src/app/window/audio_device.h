#pragma once

#include <string>
#include <vector>

#include "app/window/audio_mixer.h"

namespace hy {

// The sound card: an SDL audio device whose callback runs the mixer. Without a device it falls
// back to SDL's silent "dummy" driver, so the game runs the same, only without sound.
class AudioDevice {
 public:
  AudioDevice() = default;
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Opens a device; `note` says what happened when the game ends up silent.
  void Open(std::string& note);
  bool audible() const { return audible_; }
  bool open() const { return device_ != 0; }
  void Submit(const std::vector<Sounding>& voices);
  void Close();

 private:
  static void Callback(void* self, unsigned char* stream, int bytes);
  unsigned device_ = 0;
  bool audible_ = false;
  bool dummy_ = false;
  Mixer mixer_;
};

}  // namespace hy
