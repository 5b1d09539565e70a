/*
 * Turns the player's contacts with obstacles into counted hits. Both handlers look up the manager,
 * let CountHit filter and count the contact, play their own effects and then call FinishHit, which
 * starts the cooldown and fails the level from the fourth hit on. The hit count lives in the
 * manager and is shared by all obstacles, while the cooldown flag belongs to each obstacle.
 */
#include "parking/collision_items.h"

#include "parking/parking_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/physics/collision.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/light.h"
#include "platform/ui/text.h"
#include "state/counters.h"
#include "state/t_money.h"

namespace hy {

namespace {
constexpr float kCooldownSeconds = 3;
constexpr int kHitFee = 150;
constexpr int kFailingHit = 4;

ParkingManager* ManagerOfScene(Scene& scene) {
  GameObject* o = scene.FindWithTag("Manager");
  return o ? o->GetComponent<ParkingManager>() : nullptr;
}

bool IsPlayer(const Collision& collision) {
  return collision.gameObject() && collision.gameObject()->tag == "Player";
}
}  // namespace

ParkingManager* CountHit(Component& obstacle, bool& coolingDown, const Collision& collision,
                         Ref<ParkingManager>& manager) {
  if (coolingDown) return nullptr;
  if (!IsPlayer(collision)) return nullptr;
  ParkingManager* m = manager.get();
  if (!m) return nullptr;  // the level has already failed
  m->CollisionCount += 1;
  PrefStore& p = obstacle.prefs();
  AddToStored(p, "TotalCollisions", 1);
  return m;
}

void FinishHit(Component& obstacle, ParkingManager& m, bool& coolingDown, Routine cooldown) {
  // The flag goes up before the routine starts, and the routine lowers it three seconds later.
  // Until then CountHit returns null for this obstacle, while a hit on another one still counts.
  coolingDown = true;
  obstacle.StartCoroutine(std::move(cooldown));
  if (Text* label = m.CollistionCountText.get()) label->text = std::to_string(m.CollisionCount);
  if (m.CollisionCount >= kFailingHit) {
    if (GameObject* failed = m.FailedMenu.get()) failed->SetActive(true);
    if (GameObject* controls = m.Controller.get()) controls->SetActive(false);
    FreezePlayer(obstacle.scene());
    PrefStore& p = obstacle.prefs();
    AddToStored(p, "TotalFailed", 1);
    // This comes last because the lines above still use the manager. With it gone, CountHit finds
    // no manager and later contacts change nothing.
    obstacle.scene().Destroy(&m);
  }
}

void CollisionItem::OnCollisionEnter(const Collision& collision) {
  // The flag is set even when nothing is found, so the scene is searched at most once; contacts by
  // other objects do not use up that search.
  if (!lookedUp_ && IsPlayer(collision)) {
    lookedUp_ = true;
    triggerManager = ManagerOfScene(scene());
    sistem = scene().FindObjectOfType<T_Money>();
  }
  ParkingManager* m = CountHit(*this, CanCollid, collision, triggerManager);
  if (!m) return;
  // Without a wallet in the scene the fee comes from "Coins". It is taken before FinishHit, so the
  // failing hit costs 150 too.
  const std::string& key = sistem ? sistem->totalMoneyKey : std::string("Coins");
  SpendStored(prefs(), key, kHitFee);
  if (AudioSource* alarm = m->AlarmSound.get()) alarm->Play();
  FinishHit(*this, *m, CanCollid, CanCollids());
}

Routine CollisionItem::CanCollids() {
  co_await WaitForSeconds(kCooldownSeconds);
  CanCollid = false;
}

void CollisionItemCar::OnCollisionEnter(const Collision& collision) {
  if (!lookedUp_ && IsPlayer(collision)) {
    lookedUp_ = true;
    triggerManager = ManagerOfScene(scene());
  }
  ParkingManager* m = CountHit(*this, CanCollid, collision, triggerManager);
  if (!m) return;
  if (AudioSource* alarm = m->AlarmSound.get()) alarm->Play();
  StartCoroutine(CarAlarm());
  if (AudioSource* own = GetComponent<AudioSource>()) own->Play();
  FinishHit(*this, *m, CanCollid, CanCollids());
}

Routine CollisionItemCar::CanCollids() {
  co_await WaitForSeconds(kCooldownSeconds);
  CanCollid = false;
}

Routine CollisionItemCar::CarAlarm() {
  for (;;) {
    for (auto& l : AlarmLights)
      if (Light* light = l.get()) light->SetEnabled(!light->enabled());
    co_await WaitForSeconds(AlarmDelay);
  }
}

}  // namespace hy
