#pragma once

#include <vector>

#include "platform/core/component.h"

namespace hy {

class AudioSource;
class Light;

// The turn-signal guidance on the player's truck: the indicator on the side of the target
// blinks, the other stays dark.
class FlashLight : public Component {
 public:
  std::vector<Ref<Light>> flashLights;  // 0 left, 1 right
  float distanceRight = 0;
  float distanceLeft = 0;
  Ref<GameObject> tLeft;
  Ref<GameObject> tRight;
  Ref<GameObject> tTarget;
  float flashTime = 0.47f;
  bool isActive = false;
  bool fRight = false;
  bool fLeft = false;

  void Start() override;
  void Update() override;
  void SetTarget(GameObject* newTarget);

  // The lamps seen on the truck: each side's indicator is the light plus its twin at the
  // other end of the truck, which follows it.
  std::vector<Ref<Light>> leftTwins, rightTwins;
  // Where the relay's tick sounds each time a lamp lights; none keeps the guidance silent.
  Ref<AudioSource> tickSource;

 private:
  Routine StartUp();
  Routine Flashing(int side);
  void StartFlashing(int side);
  void StopFlashing(int side);
  void SetLamp(int side, float intensity);
  RoutineHandle right_, left_;
};

}  // namespace hy
