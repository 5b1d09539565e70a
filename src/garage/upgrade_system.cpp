/*
 * Sells engine, speed and brake levels for the truck on show, keeping each level in the preference
 * store under a per-truck key. LoadUpgrade fills the level fields and labels, and a purchase then
 * works from those fields, so it must have run for the current truck first. The three upgrades
 * share one purchase path and differ only in the Track handed to it.
 */
#include "garage/upgrade_system.h"

#include <algorithm>

#include "garage/vehicle_select.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/text.h"
#include "state/money_format.h"
#include "state/store_keys.h"
#include "state/t_money.h"

namespace hy {

namespace {

// The price of the next level; a stored level outside the price list takes the nearest entry.
int PriceAt(const std::vector<int>& prices, int level) {
  if (prices.empty()) return 0;
  // With 3 prices, level 1 takes entry 1, level 5 takes entry 2 and level -1 takes entry 0.
  size_t i = level < 0 ? 0 : std::min(static_cast<size_t>(level), prices.size() - 1);
  return prices[i];
}

void Flip(GameObject* o) {
  if (o) o->SetActive(!o->activeSelf());
}

}  // namespace

void UpgradeSystem::Start() {
  tMoney = scene().FindObjectOfType<T_Money>();
  LoadUpgrade();
}

void UpgradeSystem::ShowPrice(const Track& track) {
  if (Text* label = track.priceText.get())
    label->text = track.level < 10 ? FormatBalance(PriceAt(track.price, track.level)) : "Completed";
}

void UpgradeSystem::LoadUpgrade() {
  for (Track track : {Engine(), Speed(), Brake()}) {
    int truck = TruckOnShow(*this);
    // The Track is a copy, but its level is a reference, so this assignment lands in tEngine,
    // tSpeed or tBrake.
    track.level = prefs().GetInt(keys::Indexed(track.prefix, truck));
    if (Text* label = track.levelText.get())
      label->text = std::to_string(track.level) + " /" + std::to_string(maxUpgradeLevel);
  }
  if (T_Money* wallet = tMoney.get()) wallet->UpdateDisplay();
  // Runs after the loop above because the price shown depends on the level just loaded.
  for (const Track& track : {Engine(), Speed(), Brake()})
    ShowPrice(track);
}

void UpgradeSystem::Buy(Track track) {
  if (track.level >= maxUpgradeLevel) return;
  int balance = prefs().GetInt(keys::kCoins);
  int price = PriceAt(track.price, track.level);
  // The upgrade shop wants more than the price: a balance equal to it is refused.
  if (balance <= price) {
    if (GameObject* shop = Shop.get()) shop->SetActive(true);
    return;
  }
  T_Money* wallet = tMoney.get();
  // Checked before anything is written, so without a wallet no level is given away.
  if (!wallet) return;
  // Coins first, then the level; the store commits only between frames, so both land together.
  wallet->ChangeMoney(-price);
  ++track.level;
  prefs().SetInt(keys::Indexed(track.prefix, TruckOnShow(*this)), track.level);
  wallet->UpdateDisplay();
  if (Text* label = track.levelText.get()) label->text = std::to_string(track.level) + " /10";
  ShowPrice(track);
  if (AudioSource* box = boxSound.get()) box->Play();
}

void UpgradeSystem::EngineUpgrade() {
  Buy(Engine());
}
void UpgradeSystem::SpeedUpgrade() {
  Buy(Speed());
}
void UpgradeSystem::BrakeUpgrade() {
  Buy(Brake());
}

void UpgradeSystem::ToggleUpgradeMenu(GameObject* target) {
  if (prefs().GetInt(keys::Indexed("Truck", TruckOnShow(*this))) == keys::kYes) Flip(target);
}

void UpgradeSystem::OpenUpgrade() {
  VehicleSelect* carousel = scene().FindObjectOfType<VehicleSelect>();
  // Opening needs a carousel and an owned truck; otherwise neither object is flipped. A second
  // call flips both back.
  if (!carousel || prefs().GetInt(keys::Indexed("Truck", carousel->ID)) != keys::kYes) return;
  Flip(upgradeMenu.get());
  Flip(controlls.get());
  LoadUpgrade();
}

}  // namespace hy
