/*
 * Pushes the slider's value into the follow camera's distance on each frame; a value that isn't
 * finite is ignored and the previous distance stays.
 */
#include "menus/camera_distance.h"

#include <cmath>

#include "platform/core/scene.h"
#include "platform/vehicles/follow_camera.h"

namespace hy {

void kameraacisi::OnEnable() {
  if (!kamera) kamera = scene().FindObjectOfType<ThirdPersonCamera>();
}

void kameraacisi::setvolume(float vol) {
  if (std::isfinite(vol)) deger = vol;
}

void kameraacisi::Update() {
  if (ThirdPersonCamera* cam = kamera.get()) cam->distance = deger;
}

}  // namespace hy
