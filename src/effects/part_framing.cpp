#include "effects/part_framing.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace hy {

namespace {

float Approach(float from, float to, float t) {
  return from + (to - from) * t;
}

}  // namespace

void PartFraming::Frame(const PartView& view) {
  wanted_ = view;
  moving_ = true;
}

void PartFraming::LateUpdate() {
  CameraMove* cam = orbit.get();
  GameObject* at = point.get();
  GameObject* target = focus.get();
  if (!cam || !at || !target) return;
  // A drag takes over; the next Frame call brings the framing back.
  if (cam->canDrag) {
    moving_ = false;
    return;
  }
  if (!moving_) return;
  float t = 1 - std::exp(-speed * time().deltaTime);
  Vec3 aim = at->transform.position() + at->transform.rotation() * wanted_.aim;
  Vec3 now = target->transform.position();
  target->transform.SetPosition(now + (aim - now) * t);
  // The orbit's yaw is in the world's frame; the view's is in the truck's.
  float yaw = wanted_.yaw + at->transform.rotation().eulerAngles().y;
  float dyaw = std::remainder(yaw - cam->x, 360.0f);
  cam->x += dyaw * t;
  cam->y = Approach(cam->y, wanted_.pitch, t);
  cam->distance = Approach(cam->distance, wanted_.distance, t);
  Quat orbitTurn = Quat::Euler(cam->y, cam->x, 0);
  transform().SetPosition(orbitTurn * Vec3{0, 0, -cam->distance} + target->transform.position() +
                          Vec3{0, cam->yOffset, 0});
  transform().SetRotation(Quat::Euler(cam->y + lift, cam->x, 0));
}

}  // namespace hy
