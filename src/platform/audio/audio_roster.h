#pragma once

#include <vector>

#include "platform/core/ref.h"
#include "platform/core/scene.h"

namespace hy {

class AudioListener;
class AudioSource;

// The scene's enabled sound sources, in the order they were enabled, and the listener they are
// heard through. Sources and listeners keep it up to date themselves as they are enabled and
// disabled, so the front end finds what plays without walking every component each frame.
class AudioRoster : public SceneSystem {
 public:
  // The scene's roster, made on first use.
  static AudioRoster& Of(Scene& scene);

  void FixedStep(float) override {}  // it only keeps lists; nothing to step
  bool steps() const override { return false; }

  void Add(AudioSource& source);
  void Remove(AudioSource& source);
  const std::vector<AudioSource*>& sources() const { return sources_; }

  // A listener was enabled or disabled: the one heard through is looked up again when asked.
  void ListenersChanged() { listenerKnown_ = false; }
  // The listener the scene is heard through (as ActiveListener finds it), or null.
  AudioListener* listener(const Scene& scene);

 private:
  std::vector<AudioSource*> sources_;
  Ref<AudioListener> listener_;
  bool listenerKnown_ = false;
  bool heard_ = false;  // the listener found was not null
};

}  // namespace hy
