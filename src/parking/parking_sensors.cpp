/*
 * Turns trigger-volume contacts into the check flags of a ParkingManager and shows or hides the
 * sign and finish objects. The area volumes write t0 to t3 for the truck or trailer, while the
 * front and back volumes write tFront or tBack when the collider's tag matches their type. Both
 * kinds do nothing to the flags when the manager reference is empty.
 */
#include "parking/parking_sensors.h"

#include "parking/parking_manager.h"
#include "platform/physics/collider.h"

namespace hy {

namespace {
bool IsVehicleBody(const Collider& c) {
  const std::string& tag = c.gameObject().tag;
  return tag == "Player" || tag == "Trailer";
}
}  // namespace

void ParkingTrigger::SetCheck(bool value) {
  ParkingManager* m = tManager.get();
  if (!m) return;
  switch (tNum) {
    case 1:
      m->t0 = value;
      break;
    case 2:
      m->t1 = value;
      break;
    case 3:
      m->t2 = value;
      break;
    case 4:
      m->t3 = value;
      break;
    default:
      break;
  }
}

// Setting the flag on every stay call lets it recover: if the trailer leaves while the truck is
// still inside, the truck's next call raises it again.
void ParkingTrigger::OnTriggerStay(Collider& other) {
  if (IsVehicleBody(other)) SetCheck(true);
}

void ParkingTrigger::OnTriggerExit(Collider& other) {
  if (IsVehicleBody(other)) SetCheck(false);
}

void TriggerFrontBack::SetCheck(const std::string& tag, bool value) {
  ParkingManager* m = manager.get();
  if (!m) return;
  if (triggerType == TriggerType::Front && tag == "Front") m->tFront = value;
  if (triggerType == TriggerType::Back && tag == "Back") m->tBack = value;
}

void TriggerFrontBack::OnTriggerEnter(Collider& other) {
  const std::string& tag = other.gameObject().tag;
  if (tag == "Player") {
    if (GameObject* sign = bilgi.get()) sign->SetActive(true);
    StartCoroutine(parkgeciktir());
  }
  SetCheck(tag, true);
}

void TriggerFrontBack::OnTriggerExit(Collider& other) {
  if (GameObject* sign = bilgi.get()) sign->SetActive(false);
  // Cancels a pending parkgeciktir, so leaving before its 3 seconds are up keeps finish from being
  // activated.
  StopAllCoroutines();
  SetCheck(other.gameObject().tag, false);
}

Routine TriggerFrontBack::parkgeciktir() {
  co_await WaitForSeconds(3);
  if (GameObject* f = finish.get()) f->SetActive(true);
  if (GameObject* sign = bilgi.get()) sign->SetActive(false);
}

}  // namespace hy
