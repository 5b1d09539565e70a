#pragma once

#include "effects/orbit_camera.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hy {

// Where the garage camera looks from to show one part of the truck on show.
struct PartView {
  Vec3 aim{0, 1.9f, 0};  // the part, from the display point, in the truck's frame
  float yaw = -35;       // the orbit's angles, degrees
  float pitch = 14;
  float distance = 13;
};

// Eases the garage's orbit camera to frame a part of the truck (the wheels while rims are
// chosen, the cab roof for roof items), with the part above the middle of the picture, since
// the shop panels take the foot of the screen. It moves the orbit's target and angles, so a
// drag goes on turning around the part from where the camera stands; while a drag lasts the
// orbit alone moves the camera.
class PartFraming : public Component {
 public:
  Ref<CameraMove> orbit;
  Ref<GameObject> point;  // the display point the truck stands on
  Ref<GameObject> focus;  // what the orbit turns around; moved to the part
  // Degrees the view tips down past the aim, which lifts the aim above the screen's middle.
  float lift = 8;
  float speed = 5;  // how fast the view closes on the wanted one, per second

  void Frame(const PartView& view);
  void LateUpdate() override;

  const PartView& wanted() const { return wanted_; }

 private:
  PartView wanted_;
  bool moving_ = false;
};

// Frames its part whenever its object shows: a shop panel, a tab's item panel.
class FrameOnShow : public Component {
 public:
  Ref<PartFraming> framing;
  PartView view;

  void OnEnable() override {
    if (PartFraming* f = framing.get()) f->Frame(view);
  }
};

}  // namespace hy
