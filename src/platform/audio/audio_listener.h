#pragma once

#include "platform/core/component.h"

namespace hy {

class Scene;

// The ears of the game, usually on the main camera, with the master controls of all sound.
class AudioListener : public Component {
 public:
  float volume = 1;    // master volume over every source
  bool pause = false;  // halts every source's clock, except those that ignore the pause

  void OnEnable() override;
  void OnDisable() override;
};

// The listener the game hears through: the first enabled one on an active object, or null.
AudioListener* ActiveListener(const Scene& scene);

}  // namespace hy
