#pragma once

#include <vector>

#include "platform/core/component.h"

namespace hy {

// A plain follow camera at a fixed offset from the truck, easing toward it.
class SmoothFollow2 : public Component {
 public:
  Ref<GameObject> target;  // the truck, found by its tag when this becomes active
  float distance = 3;
  float height = 3;
  float damping = 5;
  bool smoothRotation = true;
  bool followBehind = true;
  float rotationDamping = 10;
  float offset = 0;  // set per scene; not used by the camera's steps

  void OnEnable() override;
  void Update() override;
};

// A list of camera objects of which one is active at a time.
class CameraSwitch : public Component {
 public:
  Ref<GameObject> mainCamera;  // found by the name "Main Camera" when this becomes active
  std::vector<Ref<GameObject>> cameras;
  int currentCamera = 0;

  void OnEnable() override;
  void NextCamera();
  void SelectCamera(int id);
};

// Removes its own object a set time after it becomes active (short-lived effects).
class TimedObjectDetroyer : public Component {
 public:
  float destroyTime = 3;
  void OnEnable() override;

 private:
  Routine DestroyLater();
};

}  // namespace hy
