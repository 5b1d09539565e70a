/*
 * Counts the tagged pieces entering the zone and tells the parking manager when the level's count
 * is reached.
 */
#include "missions/cargo_drop.h"

#include <string>

#include "parking/parking_manager.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace hy {

void kargo::OnEnable() {
  if (!level) level = scene().FindObjectOfType<ParkingManager>();
}

void kargo::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("kaya")) return;
  // Stops the count at the target, so finishx is not called again: with 3 wanted, the third piece
  // finishes the level and a fourth is left as it is.
  if (sayi >= kargosayisi) return;
  ++sayi;
  Rigidbody* body = other.attachedRigidbody();
  other.SetEnabled(false);
  if (body) body->SetKinematic(true);
  Log(std::to_string(sayi));
  if (sayi >= kargosayisi)
    if (ParkingManager* m = level.get()) m->finishx();
}

}  // namespace hy
