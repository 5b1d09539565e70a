#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hy {

class DrivableVehicle;

// The vehicle package's third-person camera: behind the vehicle at the follow distance, a closer
// set-up for the vehicle alone and a farther, higher one while a trailer is coupled, swinging
// after the vehicle faster the faster it drives.
class ThirdPersonCamera : public Component {
 public:
  Ref<DrivableVehicle> target;  // found in the scene when left empty
  float distance = 8;           // the follow distance the camera setting moves
  float nonTrailerHeight = 3.2f;
  float withTrailerHeight = 7.25f;
  // With a trailer the camera stands this many times the follow distance back (the farther
  // set-up is to the closer one as 25.71 is to 10.76).
  float withTrailerDistanceFactor = 25.71f / 10.76f;
  float heightDamping = 2;
  Vec3 offset{0, 1.2f, 2.0f};  // the look point, in the vehicle's heading

  bool withTrailer() const;
  float wantedDistance() const;
  float wantedHeight() const;

  void LateUpdate() override;

 private:
  bool placed_ = false;
};

}  // namespace hy
