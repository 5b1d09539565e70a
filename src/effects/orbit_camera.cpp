/*
 * Turns touch, wheel and mouse input into a yaw, a pitch and a distance, then places the camera
 * from those three around its target. LateUpdate does both in one pass, and only while canDrag is
 * set; with it off, other code can write x, y and distance without being overridden here.
 * DragCamera is the switch for that flag.
 */
#include "effects/orbit_camera.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"

namespace hy {

void CameraMove::Start() {
  StartCoroutine(StartUp());
}

Routine CameraMove::StartUp() {
  Vec3 angles = transform().eulerAngles();
  x = angles.y;
  y = angles.x;
  if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetFreezeRotation({true, true, true});
  co_await WaitForSeconds(0.3f);
  if (!isGarage)
    if (GameObject* player = scene().FindWithTag("Player")) target = player;
  // Replaces the yaw read before the wait, while the pitch taken from the scene stays.
  x = newXValue;
}

void CameraMove::LateUpdate() {
  GameObject* orbited = target.get();
  if (!canDrag || !orbited || !GetComponent<Camera>()) return;
  const Input& in = input();

  // The wheel step scales with the distance: at 1.2 an axis value of 0.1 adds 0.12, giving 1.32.
  distance =
      mathf::Clamp(distance + in.GetAxis("Mouse ScrollWheel") * distance, minDistance, maxDistance);

  if (in.touchCount() == 1 && in.GetTouch(0).phase == TouchPhase::Moved) {
    touch = in.GetTouch(0);
    x += touch.deltaPosition.x * xSpeed * 0.02f;
    y -= touch.deltaPosition.y * ySpeed * 0.02f;
  }
  if (in.touchCount() >= 2 &&
      (in.GetTouch(0).phase == TouchPhase::Moved || in.GetTouch(1).phase == TouchPhase::Moved)) {
    Touch a = in.GetTouch(0), b = in.GetTouch(1);
    curDist = (a.position - b.position).magnitude();
    // Fingers sliding together have equal deltas, so d is 0 and the distance holds.
    float d = (a.deltaPosition - b.deltaPosition).magnitude();
    // Clamped by the zoom step of the next frame, not here.
    if (curDist > lastDist)
      distance += d * pinchSpeed / 10;
    else
      distance -= d * pinchSpeed / 10;
    lastDist = curDist;
  }
  if (in.touchCount() == 2) {
    x += in.GetAxis("Mouse X") * xSpeed * 0.02f;
    y -= in.GetAxis("Mouse Y") * ySpeed * 0.02f;
  }

  if (y < -360) y += 360;
  if (y > 360) y -= 360;
  y = mathf::Clamp(y, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));

  Quat rotation = Quat::Euler(y, x, 0);
  Vec3 wanted =
      rotation * Vec3{0, 0, -distance} + orbited->transform.position() + Vec3{0, yOffset, 0};
  Vec3 current = transform().position();
  // At a cameraSpeed of 0 or less the position holds, yet the rotation still follows the angles.
  transform().SetPosition(current +
                          (wanted - current) * mathf::Clamp01(static_cast<float>(cameraSpeed)));
  transform().SetRotation(rotation);
}

void DragCamera::Start() {
  StartCoroutine(FindCamera());
}

// A cm already set is kept; the search by name is only the fallback.
Routine DragCamera::FindCamera() {
  co_await WaitForEndOfFrame();
  if (!cm)
    if (GameObject* o = scene().Find("Camera-4-Orbit")) cm = o->GetComponent<CameraMove>();
  if (!cm) SetEnabled(false);
}

void DragCamera::EnableDrag(bool state) {
  if (CameraMove* camera = cm.get()) camera->canDrag = state;
}

}  // namespace hy
