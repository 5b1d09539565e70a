/*
 * Sells fuel to whatever vehicle stands in a pump's trigger. Entering colliders set the served
 * vehicle, Update rewrites the option labels from it, and the three menu callbacks all end in one
 * purchase routine that works on the coin balance in the preference store. The two pump classes
 * differ in their price table and in whether the trigger also opens and closes a menu.
 */
#include "missions/fuel_station.h"

#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/text.h"
#include "platform/vehicles/drivable_vehicle.h"

namespace hy {

namespace {
constexpr FuelOption kStationOptions[] = {{100, 20}, {200, 100}, {400, 100}};
constexpr FuelOption kPumpOptions[] = {{100, 20}, {200, 50}, {400, 100}};

FuelOption Pick(const FuelOption (&table)[3], int index) {
  // Clamps instead of failing: -1 gives the first option and 7 the last.
  return table[index < 0 ? 0 : (index > 2 ? 2 : index)];
}

void Play(Ref<AudioSource>& s) {
  if (AudioSource* a = s.get()) a->Play();
}
}  // namespace

void FuelPump::OnEnable() {
  totalMoney = prefs().GetInt(totalMoneyKey);
}

void FuelPump::Register(Collider& other) {
  // The vehicle already being served keeps the pump until an exit clears it.
  if (targetVehicle) return;
  if (DrivableVehicle* v = other.gameObject().GetComponentInParent<DrivableVehicle>())
    targetVehicle = v;
}

void FuelPump::Unregister(Collider& other) {
  if (other.gameObject().GetComponentInParent<DrivableVehicle>()) targetVehicle.reset();
}

std::string FuelPump::Label(int index) const {
  FuelOption o = Option(index);
  std::string text = std::to_string(o.price) + " $";
  DrivableVehicle* v = targetVehicle.get();
  if (!v) return text + "  (no truck at the pump)";
  // Adding 0.5 before the floor rounds to the nearest litre, so 37.6 reads as 38.
  int litres = static_cast<int>(std::floor(v->LitresThatFit(o.litres) + 0.5f));
  return text + "  +" + std::to_string(litres) + " L";
}

void FuelPump::Update() {
  for (size_t i = 0; i < optionLabels.size() && i < 3; ++i)
    if (Text* t = optionLabels[i].get()) t->text = Label(static_cast<int>(i));
}

void FuelPump::Purchase(int index) {
  FuelOption o = Option(index);
  // Reads the stored balance, not totalMoney, which is loaded only on enable. A balance equal to
  // the price is enough; a smaller one returns without a sound.
  if (prefs().GetInt(totalMoneyKey) < o.price) return;
  DrivableVehicle* v = targetVehicle.get();
  // Coins for fuel that goes nowhere would be a failure sold as a success: without a vehicle at
  // the pump nothing is taken and the refusal sounds.
  if (!v) {
    Play(errorSound);
    return;
  }
  prefs().SetInt(totalMoneyKey, prefs().GetInt(totalMoneyKey) - o.price);
  v->AddFuel(o.litres);
  Play(cash);
  // Comes after AddFuel, so the engine starts with the new fuel already in the tank.
  v->StartEngine();
}

void FuelPump::bir() {
  Purchase(0);
}
void FuelPump::iki() {
  Purchase(1);
}
void FuelPump::uc() {
  Purchase(2);
}

FuelOption FuelStation::Option(int index) const {
  return Pick(kStationOptions, index);
}

void FuelStation::OnTriggerEnter(Collider& other) {
  if (GameObject* m = fuelmenu.get()) m->SetActive(true);
  Register(other);
}

void FuelStation::OnTriggerExit(Collider& other) {
  Unregister(other);
  if (GameObject* m = fuelmenu.get()) m->SetActive(false);
}

FuelOption fueloyun::Option(int index) const {
  return Pick(kPumpOptions, index);
}

void fueloyun::OnTriggerEnter(Collider& other) {
  Register(other);
}

void fueloyun::OnTriggerExit(Collider& other) {
  Unregister(other);
}

void testotuz::acbenzin() {
  if (GameObject* o = testtt.get()) o->SetActive(true);
}

}  // namespace hy
