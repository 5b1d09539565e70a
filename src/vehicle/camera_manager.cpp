/*
 * Looks up the listed cameras by object name at the end of a frame, then switches between them by
 * index, turning all of them off before enabling one.
 */
#include "vehicle/camera_manager.h"

#include "platform/core/scene.h"
#include "platform/render/camera.h"

namespace hy {

void CameraManager::Start() {
  StartCoroutine(StartUp());
}

Routine CameraManager::StartUp() {
  Cams.assign(camerasName.size(), Ref<Camera>());
  canChangeCamera = true;
  // Cams already has its full size, so a NextCam during this wait moves CameraID, and the
  // activation below uses the new index.
  co_await WaitForEndOfFrame();
  for (size_t i = 0; i < camerasName.size(); ++i)
    if (GameObject* o = scene().Find(camerasName[i])) Cams[i] = o->GetComponent<Camera>();
  ActivateCam(CameraID);
}

void CameraManager::NextCam() {
  if (!canChangeCamera || Cams.empty()) return;
  // With three cameras, index 2 wraps to 0.
  CameraID = CameraID + 1 >= static_cast<int>(Cams.size()) ? 0 : CameraID + 1;
  ActivateCam(CameraID);
}

void CameraManager::ActivateCam(int index) {
  for (auto& c : Cams)
    if (Camera* cam = c.get()) cam->SetEnabled(false);
  // An empty slot (a name no object answers to) leaves every camera off rather than crash.
  if (index >= 0 && index < static_cast<int>(Cams.size()))
    if (Camera* cam = Cams[static_cast<size_t>(index)].get()) cam->SetEnabled(true);
}

}  // namespace hy
