/*
 * Copies the manager's combined bay checks onto one object late in each frame; no manager means
 * hidden.
 */
#include "parking/bay_hold_gate.h"

#include "parking/parking_manager.h"
#include "platform/core/game_object.h"

namespace hy {

void BayHoldGate::LateUpdate() {
  GameObject* o = shown.get();
  if (!o) return;
  ParkingManager* m = manager.get();
  bool on = m && m->allChecks();
  if (o->activeSelf() != on) o->SetActive(on);
}

}  // namespace hy
