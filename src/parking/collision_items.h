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

  void OnCollisionEnter(const Collision& collision) override;
  Routine CanCollids();

 private:
  // The manager and the wallet are looked up at the truck's first touch, not at the start: a
  // lot holds hundreds of obstacles, and each look walks the scene.
  bool lookedUp_ = false;
};

// A parked car: hits count like an obstacle's, without a fee, and set off its alarm.
class CollisionItemCar : public Component {
 public:
  Ref<ParkingManager> triggerManager;
  bool CanCollid = false;
  std::vector<Ref<Light>> AlarmLights;
  float AlarmDelay = 1;

  void OnCollisionEnter(const Collision& collision) override;
  Routine CanCollids();
  Routine CarAlarm();

 private:
  bool lookedUp_ = false;  // as an obstacle's
};

// The steps every counted hit shares: counting it, the cooldown, the label and the fourth-hit
// failure. Returns the manager, or null when the contact does not count.
ParkingManager* CountHit(Component& obstacle, bool& coolingDown, const Collision& collision,
                         Ref<ParkingManager>& manager);
void FinishHit(Component& obstacle, ParkingManager& manager, bool& coolingDown, Routine cooldown);

}  // namespace hy
