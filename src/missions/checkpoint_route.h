#pragma once

#include <vector>

#include "missions/body_presence.h"
#include "platform/core/component.h"

namespace hy {

class CameraManager;
class Collider;
class FlashLight;

// The start zone of a route: while the player is inside, a dedicated camera and no camera
// changes; the first entry removes the help arrow and reveals the route.
class TrailerCamera : public Component {
 public:
  Ref<CameraManager> manager;
  int cameraIndex = 1;
  Ref<GameObject> helpArrow;
  Ref<GameObject> checkPoints;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  BodyPresence inside_;
};

// The route: one checkpoint visible at a time, the truck's indicators steering towards it.
class CheckpointManager : public Component {
 public:
  int currentCheckpoint = 0;
  std::vector<Ref<GameObject>> checkpoints;
  Ref<FlashLight> fLight;

  void OnEnable() override;
  void NextCheckpoint();

 private:
  Routine StartUp();
  void HideAll();
  // The start-up ran to its end. Hidden again before that (the start zone hides the route as
  // the scene opens), it runs afresh when the route is shown.
  bool ready_ = false;
};

// One gate of the route: pulses in height while shown and moves the route on when the player
// drives through it.
class Checkpoint : public Component {
 public:
  float maxSize = 4.0f;
  float minSize = 1.4f;
  float delayTime = 0.3f;
  float speed = 7.0f;
  float sizeTemp = 0;
  bool state = false;
  Ref<GameObject> trans;  // its own object
  Ref<CheckpointManager> man;

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void Ease();
  Routine Pulse();
  bool stopped_ = false;
};

}  // namespace hy
