#include "app/window/audio_device.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

namespace hy {

namespace {

// Whether a sound server or a sound card could be there at all; without either, asking ALSA
// only prints a page of errors before failing.
bool SoundCouldExist() {
  if (std::getenv("SDL_AUDIODRIVER")) return true;
  if (std::getenv("PULSE_SERVER")) return true;
  std::error_code ec;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"))
    if (std::filesystem::exists(std::filesystem::path(run) / "pulse", ec) ||
        std::filesystem::exists(std::filesystem::path(run) / "pipewire-0", ec))
      return true;
  return std::filesystem::exists("/dev/snd", ec) && !std::filesystem::is_empty("/dev/snd", ec);
}

}  // namespace

AudioDevice::~AudioDevice() {
  Close();
}

void AudioDevice::Open(std::string& note) {
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  std::string why;
  if (SoundCouldExist() && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_) audible_ = true;
    why = SDL_GetError();
  } else {
    why = "no sound server or sound card found";
  }
  if (!device_) {
    // The dummy driver keeps the audio clock and callback going, in silence.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_AudioInit("dummy") == 0) {
      dummy_ = true;
      device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    }
    note = "no sound device (" + why + "); the game runs silent";
  }
  if (!device_) return;
  mixer_ = Mixer(have.freq > 0 ? have.freq : want.freq);
  SDL_PauseAudioDevice(device_, 0);
}

void AudioDevice::Submit(const std::vector<Sounding>& voices) {
  if (!device_) return;
  SDL_LockAudioDevice(device_);
  mixer_.Submit(voices);
  SDL_UnlockAudioDevice(device_);
}

void AudioDevice::Close() {
  if (device_) SDL_CloseAudioDevice(device_);
  device_ = 0;
  // A driver started by hand is not one SDL_Quit knows to stop.
  if (dummy_) SDL_AudioQuit();
  dummy_ = false;
}

void AudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
  auto* device = static_cast<AudioDevice*>(self);
  device->mixer_.Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace hy
