/*
 * Holds a camera that eases after a target, a switch that keeps one camera object active, and a
 * timer that destroys its own object. They share no state; each finds or starts what it needs when
 * enabled.
 */
#include "effects/smooth_follow2.h"

#include <algorithm>

#include "platform/core/game.h"
#include "platform/core/scene.h"

namespace hy {

void SmoothFollow2::OnEnable() {
  if (GameObject* player = scene().FindWithTag("Player")) target = player;
}

void SmoothFollow2::Update() {
  // Where the camera stands only shows in a window: without one it leaves the loop for good.
  if (game().options().headless) return Component::Update();
  GameObject* t = target.get();
  if (!t) return;
  float dt = time().deltaTime;
  // The offset is in the target's own axes, so the camera swings round as the target turns.
  Vec3 wanted = t->transform.TransformPoint({0, height, followBehind ? -distance : distance});
  // The share of the gap closed this frame: 0.02 s at damping 5 closes a tenth. The cap at 1 stops
  // a long frame from overshooting.
  float k = std::max(0.0f, std::min(1.0f, dt * damping));
  transform().SetPosition(transform().position() + (wanted - transform().position()) * k);
  // Measured after the move, so the camera aims from where it now stands.
  Vec3 toTarget = t->transform.position() - transform().position();
  Quat look = Quat::LookRotation(toTarget, t->transform.up());
  if (smoothRotation)
    transform().SetRotation(Quat::Slerp(transform().rotation(), look, dt * rotationDamping));
  else
    transform().SetRotation(look);
}

void CameraSwitch::OnEnable() {
  mainCamera = scene().Find("Main Camera");
  if (cameras.empty()) cameras.resize(1);
  cameras[0] = mainCamera;
}

void CameraSwitch::NextCamera() {
  if (cameras.empty()) return;
  currentCamera = currentCamera + 1 >= static_cast<int>(cameras.size()) ? 0 : currentCamera + 1;
  SelectCamera(currentCamera);
}

void CameraSwitch::SelectCamera(int id) {
  // Everything goes off first, so an id outside the list leaves no listed camera active.
  for (auto& c : cameras)
    if (GameObject* o = c.get()) o->SetActive(false);
  if (id >= 0 && id < static_cast<int>(cameras.size()))
    if (GameObject* o = cameras[static_cast<size_t>(id)].get()) o->SetActive(true);
}

void TimedObjectDetroyer::OnEnable() {
  StartCoroutine(DestroyLater());
}

Routine TimedObjectDetroyer::DestroyLater() {
  co_await WaitForSeconds(destroyTime);
  scene().Destroy(&gameObject());
}

}  // namespace hy
