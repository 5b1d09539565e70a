#pragma once

#include "platform/core/component.h"
#include "platform/input/input.h"

namespace hy {

// The garage's orbit camera: one finger turns it around the target, two fingers pinch its
// distance, the mouse wheel zooms; it moves only while dragging is allowed.
class CameraMove : public Component {
 public:
  Ref<GameObject> target;  // the point orbited; outside the garage, the truck tagged "Player"
  float distance = 1.5f;
  int cameraSpeed = 5;  // used clamped to 0..1: 1 and above sit on the wanted position
  float xSpeed = 175;
  float ySpeed = 75;
  float pinchSpeed = 0;
  float lastDist = 0;
  float curDist = 0;
  int yMinLimit = 10;
  int yMaxLimit = 80;
  int xLimMin = -90;  // set per scene; the orbit does not limit the horizontal angle
  int xLimMax = 140;
  float minDistance = 0.5f;
  float maxDistance = 1.5f;
  float x = 0;
  float y = 0;
  Touch touch;
  bool canDrag = false;
  bool isGarage = false;
  float newXValue = -15;
  float yOffset = 0;

  void Start() override;
  void LateUpdate() override;

 private:
  Routine StartUp();
};

// The switch interface elements use to allow or forbid the orbit camera's dragging.
class DragCamera : public Component {
 public:
  Ref<CameraMove> cm;

  void Start() override;
  void EnableDrag(bool state);

 private:
  Routine FindCamera();
};

}  // namespace hy
