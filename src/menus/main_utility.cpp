/*
 * Seeds the store on waking, then polls input each frame for the back key and two developer keys.
 * The other methods act at once on the object, scene name or address they are given.
 */
#include "menus/main_utility.h"

#include "platform/core/game.h"
#include "platform/prefs/pref_store.h"
#include "platform/services/services.h"
#include "state/counters.h"
#include "state/first_run_seed.h"
#include "state/store_keys.h"

namespace hy {

void MainUtility::Awake() {
  SeedIfFirstRun();
}

void MainUtility::SeedIfFirstRun() {
  SeedFirstRun(prefs(), startingScore);
}

void MainUtility::Update() {
  if (input().backPressed()) ToggleObject(exitMenu.get());
  // Developer keys: off unless the program was started with them (see T_Money).
  if (game().options().devKeys && input().hasKeyboard()) {
    if (input().GetKeyDown(Key::H)) {
      // The first-run mark goes with the rest, so the next Awake of this component seeds the store
      // again.
      prefs().DeleteAll();
      Log("All saved data deleted");
    }
    // Tested after the erase, so with both keys pressed in one frame the coins land in the emptied
    // store.
    if (input().GetKeyDown(Key::E)) AddToStored(prefs(), keys::kCoins, 14000);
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
  // A refused load leaves this scene running, so the overlay must come down again or it would
  // cover the menu.
  if (!game().LoadSceneAsync(name))
    if (GameObject* overlay = Loading.get()) overlay->SetActive(false);
}

void MainUtility::OpenURL(const std::string& val) {
  game().services().OpenURL(val);
}

}  // namespace hy
