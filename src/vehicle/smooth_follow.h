#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hy {

class Rigidbody;

enum class CameraMode { NonTrailer = 0, WithTrailer = 1 };

// The chase camera behind the player's truck: trails it at a distance and height, and swings
// after it faster the faster it drives.
class SmoothFollow : public Component {
 public:
  CameraMode cameraMode = CameraMode::NonTrailer;
  Ref<GameObject> target;  // the truck, found by its tag
  float distance = 10;
  float height = 5;
  float heightDamping = 2;
  float rotationDamping = 3;
  Vec3 offset;
  Ref<Rigidbody> CarRigidBody;
  float nonTrailerHeight = 3.2f;
  float withTrailerHeight = 7.25f;
  float nonTrailerDistance = 10.76f;
  float withTrailerDistance = 25.71f;
  // Swings round behind the direction of travel while the truck drives backward, so reversing
  // into a bay shows the bay; off, the camera always trails the truck's heading.
  bool followTravel = false;

  // A short jolt (a hit): the camera trembles sideways for `seconds`, fading out.
  void Shake(float seconds, float metres = 0.35f);
  bool backing() const { return backing_; }
  static constexpr float kSwingDamping = 2.5f;

  void Start() override;
  void LateUpdate() override;
  void UpdateCameraMode(int mode);

 private:
  Routine StartUp();
  bool backing_ = false;
  bool swinging_ = false;  // turning round after the truck changed its direction of travel
  float shakeLeft_ = 0, shakeLength_ = 0, shakeSize_ = 0;
};

}  // namespace hy
