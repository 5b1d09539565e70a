#include "menus/main_utility.h"

#include "platform/core/game.h"
#include "platform/prefs/pref_store.h"
#include "platform/services/services.h"
#include "state/money_format.h"
#include "state/store_keys.h"

namespace hy {

void MainUtility::Awake() {
  SeedIfFirstRun();
}

void MainUtility::SeedIfFirstRun() {
  PrefStore& p = prefs();
  if (p.GetInt(keys::kFirstRun) == keys::kYes) return;
  p.SetInt(keys::kFirstRun, 3);
  p.SetInt("CarLevelNum", 1);
  p.SetInt("BusLevelNum", 1);
  p.SetInt(keys::kTruckLevelNum, 1);
  p.SetInt("TruckColor0", 0);
  p.SetInt("TruckColor1", 1);
  p.SetInt("AmbientSound", 3);
  p.SetInt("Sea", 3);
  p.SetInt("Car0", 3);
  p.SetInt("Bus0", 3);
  p.SetInt("Truck0", 3);
  p.SetInt(keys::kCoins, startingScore);
  p.SetInt(keys::kLevelXP, 1);
  for (int t = 0; t <= 9; ++t)
    for (const char* kind : {"Ring0", "Exhaust0", "Guard0", "Horn0", "Roof0"})
      p.SetInt(keys::PerTruck(t, kind), 3);
  // The store may now hold fewer keys than its last good copy, on purpose (after a wipe).
  p.NoteSeeded();
}

void MainUtility::Update() {
  if (input().backPressed()) ToggleObject(exitMenu.get());
  // Developer keys: off unless the program was started with them (see T_Money).
  if (game().options().devKeys && input().hasKeyboard()) {
    if (input().GetKeyDown(Key::H)) {
      prefs().DeleteAll();
      Log("All saved data deleted");
    }
    if (input().GetKeyDown(Key::E))
      prefs().SetInt(keys::kCoins, SaturatingAdd(prefs().GetInt(keys::kCoins), 14000));
  }
}

void MainUtility::Exit() {
  game().services().Quit();
}

void MainUtility::SetTrue(GameObject* target) {
  if (target) target->SetActive(true);
}

void MainUtility::SetFalse(GameObject* target) {
  if (target) target->SetActive(false);
}

void MainUtility::ToggleObject(GameObject* target) {
  if (target) target->SetActive(!target->activeSelf());
}

void MainUtility::LoadLevel(const std::string& name) {
  if (GameObject* overlay = Loading.get()) overlay->SetActive(true);
  if (!game().LoadSceneAsync(name))
    if (GameObject* overlay = Loading.get()) overlay->SetActive(false);
}

void MainUtility::OpenURL(const std::string& val) {
  game().services().OpenURL(val);
}

}  // namespace hy
