#include "garage/vehicle_select.h"

#include <algorithm>

#include "platform/core/game.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "state/first_run_seed.h"
#include "state/money_format.h"
#include "state/store_keys.h"
#include "state/t_money.h"

namespace hy {

namespace {

void Show(const Ref<GameObject>& o, bool state) {
  if (GameObject* g = o.get()) g->SetActive(state);
}

// A stored index outside the table shows the nearest truck; the stored value stays as it is.
int Nearest(int stored, size_t count) {
  if (count == 0 || stored < 0) return 0;
  return std::min(stored, static_cast<int>(count) - 1);
}

}  // namespace

void VehicleSelect::Start() {
  tMoney = scene().FindObjectOfType<T_Money>();
  // Every scene is seeded before it is built; a store wiped after that gets the whole seed
  // here, never only the first truck and the marker, which would leave it unseeded for good.
  SeedFirstRun(prefs());
  ID = Nearest(prefs().GetInt(keys::kTruckID), vehicles.size());
  ShowTruck();
  if (T_Money* m = tMoney.get()) m->UpdateDisplay();
  RefreshLockAndPrice();
}

bool VehicleSelect::Owned() const {
  return prefs().GetInt(keys::Indexed("Truck", ID)) == keys::kYes;
}

void VehicleSelect::ShowTruck() {
  if (vehicles.empty()) return;
  const Template& tpl = vehicles[static_cast<size_t>(Nearest(ID, vehicles.size()))];
  GameObject* at = point.get();
  Vec3 position = at ? at->transform.position() : Vec3{};
  Quat rotation = at ? at->transform.rotation() : Quat{};
  shown_ = scene().Instantiate(tpl, position, rotation);
}

void VehicleSelect::RefreshLockAndPrice() {
  bool owned = Owned();
  Show(Lock, !owned);
  Show(Buy, !owned);
  if (Button* b = selectButton.get()) b->interactable = owned;
  if (Text* label = vehiclePriceText.get()) {
    int price = Values.empty() ? 0 : Values[static_cast<size_t>(Nearest(ID, Values.size()))];
    label->text = owned ? "OWNED" : FormatBalance(price);
  }
  if (aracsec* pages = scene().FindObjectOfType<aracsec>()) pages->Follow(ID);
}

void VehicleSelect::NextCar() {
  if (ID < static_cast<int>(vehicles.size()) - 1) ++ID;
  StepTo(ID);
}

void VehicleSelect::PrevCar() {
  if (ID > 0) --ID;
  StepTo(ID);
}

void VehicleSelect::StepTo(int id) {
  prefs().SetInt(keys::kTruckID, id);
  // Hidden at once as well as destroyed: the shops look the shown truck up in this same frame,
  // and a truck waiting for the end of the frame must not answer for the new one.
  if (GameObject* old = scene().FindWithTag("Player")) {
    old->SetActive(false);
    scene().Destroy(old);
  }
  ID = Nearest(prefs().GetInt(keys::kTruckID), vehicles.size());
  ShowTruck();
  RefreshLockAndPrice();
}

void VehicleSelect::SelectCar() {
  if (!Owned()) return;
  prefs().SetInt(keys::kTruckID, ID);
  Show(modsec, true);
  Show(bir, false);
  Show(iki, false);
  Show(uc, false);
  Show(dort, false);
  Show(bes, true);
  Show(alti, false);
}

void VehicleSelect::BuyCar() {
  T_Money* wallet = tMoney.get();
  if (!wallet || Values.empty()) return;
  int price = Values[static_cast<size_t>(Nearest(ID, Values.size()))];
  if (price > wallet->ReadBalance()) {
    Show(Shop, true);
    return;
  }
  // Ownership, then the coins: both land in the same commit, since the store only commits
  // between frames.
  prefs().SetInt(keys::Indexed("Truck", ID), keys::kYes);
  wallet->ChangeMoney(-price);
  RefreshLockAndPrice();
  wallet->UpdateDisplay();
}

void VehicleSelect::buyFromShop() {
  Show(Loading, true);
  game().LoadSceneAsync("Shop");
}

void VehicleSelect::OpenCustomizeMenu() {
  if (!Owned()) return;
  Show(mainMenu, false);
  Show(customizeMenu, true);
  Show(selectButtons, false);
}

void VehicleSelect::GoToCustomize(GameObject* target) {
  if (Owned() && target) target->SetActive(false);
}

void VehicleSelect::hoems() {
  game().LoadScene("giris");
}

int TruckOnShow(const Component& from) {
  if (const VehicleSelect* carousel = from.scene().FindObjectOfType<VehicleSelect>())
    return carousel->ID;
  return from.prefs().GetInt(keys::kTruckID);
}

void aracsec::Start() {
  // Beside a carousel the pages show its truck, whichever of the two starts first.
  if (const VehicleSelect* carousel = scene().FindObjectOfType<VehicleSelect>()) {
    Follow(carousel->ID);
    return;
  }
  // A stored position outside the five panels shows the nearest one; the store keeps its value
  // until the next forward step.
  sayi = Nearest(prefs().GetInt("TruckBilgi"), 5);
  Ref<GameObject>* panels[] = {&bir, &iki, &uc, &dort, &bes};
  Show(*panels[sayi], true);
}

void aracsec::Follow(int id) {
  sayi = Nearest(id, 5);
  ShowOnly(sayi);
}

void aracsec::ShowOnly(int position) {
  Ref<GameObject>* panels[] = {&bir, &iki, &uc, &dort, &bes};
  for (int p = 0; p < 5; ++p)
    Show(*panels[p], p == position);
}

void aracsec::aracdegisileri() {
  if (sayi < 4) ++sayi;
  prefs().SetInt("TruckBilgi", sayi);
  ShowOnly(sayi);
  Log(std::to_string(sayi));
}

void aracsec::aracdegisgeri() {
  if (sayi > 0) --sayi;
  ShowOnly(sayi);
}

void MenuCamera::Start() {
  if (scene().name().find("Garage") != std::string::npos) gameObject().SetActive(false);
}

}  // namespace hy
