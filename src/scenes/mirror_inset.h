#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hy {

class Camera;
class GameObject;

// Keeps the rear-view mirror's inset just under a line of the HUD (the level's objective), on any
// screen shape, so no text lies over the mirror's picture. The mirror rides on the truck, which
// the garage's choice or a respawn can replace, so it is looked up by its tag when it is gone.
class MirrorUnderLine : public Component {
 public:
  Ref<GameObject> line;
  float gapPixels = 6;

  void LateUpdate() override;

 private:
  Ref<Camera> mirror_;
  float nextLookUp_ = 0;
  struct Placed {
    int width = 0, height = 0;
    float bannerTop = 0;
    friend bool operator==(const Placed&, const Placed&) = default;
  } placed_;
  bool settled_ = false;
};

}  // namespace hy
