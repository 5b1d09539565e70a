/*
 * Moves a camera behind a vehicle once per frame. LateUpdate finds a target if it has none, works
 * out a look point and the wanted height, eases the camera's heading and height towards them, then
 * places the camera and turns it to the look point. The heading and height it eases from are read
 * back from its own transform, so other code that moves the camera changes where the next frame
 * starts.
 */
#include "platform/vehicles/follow_camera.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/vehicles/drivable_vehicle.h"
#include "platform/vehicles/trailer.h"

namespace hy {

bool ThirdPersonCamera::withTrailer() const {
  DrivableVehicle* v = target.get();
  return v && v->trailer() && v->trailer()->coupled();
}

float ThirdPersonCamera::wantedDistance() const {
  float d = std::max(0.5f, distance);
  return withTrailer() ? d * withTrailerDistanceFactor : d;
}

float ThirdPersonCamera::wantedHeight() const {
  return withTrailer() ? withTrailerHeight : nonTrailerHeight;
}

void ThirdPersonCamera::LateUpdate() {
  if (!target) target = scene().FindObjectOfType<DrivableVehicle>();
  DrivableVehicle* v = target.get();
  if (!v) return;
  const Transform& t = v->transform();
  float dt = time().deltaTime;
  float wantedAngle = HeadingOf(t);
  // Only the heading turns the offset, so the vehicle's pitch and roll do not swing the look
  // point.
  Vec3 look = t.position() + Quat::Euler(0, wantedAngle, 0) * offset;
  float height = look.y + wantedHeight();
  float angle = HeadingOf(transform());
  float previousHeight = transform().position().y;
  if (!placed_) {  // the first frame puts the camera where it belongs
    placed_ = true;
    angle = wantedAngle;
    previousHeight = height;
  }
  // The turning rate grows from 0 at standstill to 3 at 40/3, about 13.3 m/s; at 5 m/s it is
  // 1.125.
  float damping = 3 * std::min(1.0f, v->speed() * 3 / 40);
  // Capping the step at 1 keeps a long frame from swinging past the wanted angle.
  angle += mathf::DeltaAngle(angle, wantedAngle) * std::min(1.0f, damping * dt);
  Vec3 pos = look - Quat::Euler(0, angle, 0) * Vec3::forward() * wantedDistance();
  pos.y = previousHeight + (height - previousHeight) * std::min(1.0f, heightDamping * dt);
  transform().SetPosition(pos);
  transform().LookAt(look);
}

}  // namespace hy
