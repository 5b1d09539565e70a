/*
 * Tells the scene's roster when a listener is enabled or disabled, so its remembered answer is
 * dropped, and searches for the first enabled one.
 */
#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_roster.h"
#include "platform/core/scene.h"

namespace hy {

void AudioListener::OnEnable() {
  AudioRoster::Of(scene()).ListenersChanged();
}
void AudioListener::OnDisable() {
  AudioRoster::Of(scene()).ListenersChanged();
}

AudioListener* ActiveListener(const Scene& scene) {
  for (AudioListener* l : scene.FindObjectsOfType<AudioListener>())
    if (l->enabled()) return l;
  return nullptr;
}

}  // namespace hy
