/*
 * Turns trigger contacts into an attach message and passes mission progress on through a stored
 * value. Contact with a "joint" collider writes that value; a separate component polls it, shows
 * the target place and clears it, so neither needs a reference to the other.
 */
#include "missions/trailer_coupling.h"

#include "parking/level_setup.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/prefs/pref_store.h"
#include "platform/vehicles/drivable_vehicle.h"
#include "state/store_keys.h"

namespace hy {

namespace {
constexpr const char* kTargets = "hedefs";

GameObject& RootOf(GameObject& o) {
  Transform* t = &o.transform;
  while (t->parent())
    t = t->parent();
  return t->gameObject();
}
}  // namespace

void HookTrailer(Component& attachPoint, Collider& other) {
  GameObject& o = other.gameObject();
  if (!o.GetComponent<TrailerAttachPoint>()) return;
  // An attach point with no vehicle on or above it ends here, without a message.
  DrivableVehicle* vehicle = o.GetComponentInParent<DrivableVehicle>();
  if (!vehicle) return;
  RootOf(attachPoint.gameObject()).SendMessage("AttachTrailer", &vehicle->gameObject());
}

void TrailerAttachPoint::OnEnable() {
  if (!park) park = scene().FindObjectOfType<geciktirpark>();
}

void TrailerAttachPoint::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag("joint")) {
    if (geciktirpark* p = park.get()) p->SetEnabled(true);
    if (GameObject* k = konum.get()) k->SetActive(false);
    if (GameObject* d = demoobje.get()) d->SetActive(false);
    prefs().SetInt(kTargets, keys::kMenuYes);
    prefs().Save();
  }
  Log("Trailer DEgdii");
  // Runs for colliders of any tag, since HookTrailer makes its own checks.
  HookTrailer(*this, other);
}

void baglama::OnTriggerEnter(Collider& other) {
  HookTrailer(*this, other);
}

void sistem::Update() {
  if (prefs().GetInt(kTargets) != keys::kMenuYes) return;
  Log("hedef olustu");
  if (GameObject* h = hedefyeri.get()) h->SetActive(true);
  // Clearing the value makes this a one-time step; otherwise every frame would log and save again.
  prefs().SetInt(kTargets, 0);
  prefs().Save();
}

}  // namespace hy
