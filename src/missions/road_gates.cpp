/*
 * Reacts to the player at roadside triggers and moves the vehicle back to its spawn point on
 * request. The triggers ignore colliders without the "Player" tag, and references left empty are
 * skipped.
 */
#include "missions/road_gates.h"

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/vehicles/drivable_vehicle.h"
#include "state/t_money.h"

namespace hy {

void sensorhgs::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  // Only an Enter that returns true charges and sounds. OnTriggerExit uses the same tag test, so
  // inside_ is told about the leaving of the same kind of colliders it was told about entering.
  if (!inside_.Enter(other)) return;
  if (T_Money* wallet = para.get()) wallet->hgspara();
  if (AudioSource* s = ses.get()) s->Play();
}

void sensorhgs::OnTriggerExit(Collider& other) {
  if (other.gameObject().CompareTag("Player")) inside_.Exit(other);
}

void sirketsistem::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  if (GameObject* m = sirketalmenu.get()) m->SetActive(true);
}

void Teleporter::OnEnable() {
  if (!carController) carController = scene().FindObjectOfType<DrivableVehicle>();
}

void Teleporter::deneme() {
  if (!carController) carController = scene().FindObjectOfType<DrivableVehicle>();
  DrivableVehicle* v = carController.get();
  GameObject* at = spawnPoint.get();
  if (!v || !at) return;
  v->Transport(at->transform.position(), at->transform.rotation());
}

}  // namespace hy
