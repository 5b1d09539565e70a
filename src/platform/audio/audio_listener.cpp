#include "platform/audio/audio_listener.h"

#include "platform/core/scene.h"

namespace hy {

AudioListener* ActiveListener(const Scene& scene) {
  for (AudioListener* l : scene.FindObjectsOfType<AudioListener>())
    if (l->enabled()) return l;
  return nullptr;
}

}  // namespace hy
