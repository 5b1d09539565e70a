#pragma once

#include "platform/core/component.h"

namespace hy {

class ParkingManager;

// Shows `shown` while all six bay checks of `manager` hold and hides it otherwise. The bay's
// "parked" signs hang below it, so no sign can tell the player the truck is parked while the
// checks that count do not see it.
class BayHoldGate : public Component {
 public:
  Ref<ParkingManager> manager;
  Ref<GameObject> shown;

  void LateUpdate() override;
};

}  // namespace hy
