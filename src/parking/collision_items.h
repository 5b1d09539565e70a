#pragma once

#include <vector>

#include "platform/core/component.h"

namespace hy {

class Light;
class ParkingManager;
class T_Money;

// An ordinary obstacle: each hit by the truck counts, costs a fee and starts a cooldown.
class CollisionItem : public Component {
 public:
  Ref<ParkingManager> triggerManager;
  bool CanCollid = false;  // the cooldown runs; hits are ignored
  Ref<T_Money> sistem;

  void Start() override;
  void OnCollisionEnter(const Collision& collision) override;
  Routine CanCollids();
};

// A parked car: hits count like an obstacle's, without a fee, and set off its alarm.
class CollisionItemCar : public Component {
 public:
  Ref<ParkingManager> triggerManager;
  bool CanCollid = false;
  std::vector<Ref<Light>> AlarmLights;
  float AlarmDelay = 1;

  void Start() override;
  void OnCollisionEnter(const Collision& collision) override;
  Routine CanCollids();
  Routine CarAlarm();
};

// The steps every counted hit shares: counting it, the cooldown, the label and the fourth-hit
// failure. Returns the manager, or null when the contact does not count.
ParkingManager* CountHit(Component& obstacle, bool& coolingDown, const Collision& collision,
                         Ref<ParkingManager>& manager);
void FinishHit(Component& obstacle, ParkingManager& manager, bool& coolingDown, Routine cooldown);

}  // namespace hy
