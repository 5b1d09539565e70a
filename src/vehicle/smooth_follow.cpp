#include "vehicle/smooth_follow.h"

#include <cmath>

#include "platform/core/game.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"

namespace hy {

void SmoothFollow::Start() {
  StartCoroutine(StartUp());
}

Routine SmoothFollow::StartUp() {
  co_await WaitForEndOfFrame();
  cameraMode = CameraMode::NonTrailer;
  distance = nonTrailerDistance;
  height = nonTrailerHeight;
  if (GameObject* player = scene().FindWithTag("Player")) {
    target = player;
    CarRigidBody = player->GetComponent<Rigidbody>();
  }
  int resolution = prefs().GetInt("Resolution");
  struct Mode {
    int height, width;
  } modes[] = {{506, 900}, {720, 1280}, {1080, 1920}};
  for (auto m : modes)
    if (resolution == m.height) {
      game().render().SetResolution(m.width, m.height, true);
      if (Camera* cam = GetComponent<Camera>()) cam->SetAspect(16.0f / 9.0f);
    }
  // Every entry into a driving scene loads it twice; the second load finds the mark and
  // goes on.
  if (prefs().GetInt("Loaded") == 3) {
    prefs().SetInt("Loaded", 7);
  } else {
    game().LoadScene(scene().name());
    prefs().SetInt("Loaded", 3);
  }
}

void SmoothFollow::UpdateCameraMode(int mode) {
  cameraMode = static_cast<CameraMode>(mode);
  if (mode == static_cast<int>(CameraMode::WithTrailer)) {
    height = withTrailerHeight;
    distance = withTrailerDistance;
  } else if (mode == static_cast<int>(CameraMode::NonTrailer)) {
    height = nonTrailerHeight;
    distance = nonTrailerDistance;
  }
}

void SmoothFollow::LateUpdate() {
  // Where the camera stands only shows in a window: without one it leaves the loop for good.
  if (game().options().headless) return Component::LateUpdate();
  GameObject* t = target.get();
  Rigidbody* body = CarRigidBody.get();
  if (!t || !body) return;
  float dt = time().deltaTime;
  float wantedAngle = t->transform.eulerAngles().y;
  if (followTravel) {
    // Along the truck's own axis; the margins keep a truck that rocks at rest from flipping it.
    float along = Dot(body->velocity(), t->transform.forward());
    bool was = backing_;
    if (along < -0.4f) backing_ = true;
    if (along > 0.4f) backing_ = false;
    if (backing_ != was) swinging_ = true;
    if (backing_) wantedAngle += 180;
  } else {
    backing_ = swinging_ = false;
  }
  Vec3 lookPoint = t->transform.position() + Quat::Euler(0, wantedAngle, 0) * offset;
  float wantedHeight = lookPoint.y + height;
  float speed = body->velocity().magnitude();
  rotationDamping = 3 * std::min(1.0f, speed * 3 / 40);
  float currentAngle = transform().eulerAngles().y;
  // A truck backs at walking pace, at which the speed-led damping would take half a minute to
  // turn the camera round: the half turn after a change of direction goes at a brisk rate.
  if (swinging_) {
    if (std::fabs(mathf::DeltaAngle(currentAngle, wantedAngle)) < 5)
      swinging_ = false;
    else
      rotationDamping = std::max(rotationDamping, kSwingDamping);
  }
  float newAngle = currentAngle + mathf::DeltaAngle(currentAngle, wantedAngle) *
                                      std::min(1.0f, rotationDamping * dt);
  float previousHeight = transform().position().y;
  Vec3 pos = lookPoint - Quat::Euler(0, newAngle, 0) * Vec3::forward() * distance;
  pos.y = previousHeight + (wantedHeight - previousHeight) * std::min(1.0f, heightDamping * dt);
  Vec3 jolt;
  if (shakeLeft_ > 0 && shakeLength_ > 0) {
    // The view moves, it does not turn: the camera's heading is the state its follow carries
    // from frame to frame (and at a standstill nothing turns it back). Sideways and along only,
    // as the height follow reads the previous frame's height.
    float k = shakeLeft_ / shakeLength_ * shakeSize_;
    float phase = (shakeLength_ - shakeLeft_) * 60;
    jolt = Quat::Euler(0, newAngle, 0) * Vec3{std::sin(phase) * k, 0, std::cos(phase * 1.3f) * k};
    shakeLeft_ -= dt;
  }
  transform().SetPosition(pos + jolt);
  transform().LookAt(lookPoint + jolt);
}

void SmoothFollow::Shake(float seconds, float metres) {
  shakeLeft_ = shakeLength_ = seconds;
  shakeSize_ = metres;
}

}  // namespace hy
