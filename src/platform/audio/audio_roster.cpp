#include "platform/audio/audio_roster.h"

#include <algorithm>
#include <memory>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"

namespace hy {

AudioRoster& AudioRoster::Of(Scene& scene) {
  if (auto* roster = scene.system<AudioRoster>()) return *roster;
  return scene.AddSystem(std::make_unique<AudioRoster>());
}

void AudioRoster::Add(AudioSource& source) {
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end())
    sources_.push_back(&source);
}

void AudioRoster::Remove(AudioSource& source) {
  std::erase(sources_, &source);
}

AudioListener* AudioRoster::listener(const Scene& scene) {
  // Enabling and disabling are the only ways the answer changes (a listener is disabled before
  // it is destroyed); should one be gone all the same, look again.
  if (!listenerKnown_ || (heard_ && !listener_)) {
    listener_ = ActiveListener(scene);
    heard_ = static_cast<bool>(listener_);
    listenerKnown_ = true;
  }
  return listener_.get();
}

}  // namespace hy
