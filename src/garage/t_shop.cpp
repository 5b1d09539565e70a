/*
 * Lets the player preview, buy and fit truck accessories, with ownership and the fitted item kept
 * per truck in the preference store. A selection panel finds the display of its kind on the truck,
 * previews the picked item and then either stores it as fitted or, if it is not owned, leaves it
 * with the shop as a pending purchase. Confirming that purchase charges the wallet and writes both
 * keys. A display reads the store again whenever it is enabled, so a preview that was not bought
 * does not outlast that.
 */
#include "garage/t_shop.h"

#include <algorithm>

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

// A stored item outside the display's list shows the nearest one; the store keeps its value.
int Nearest(int stored, int count) {
  // An empty list and a negative index both give 0. Otherwise the last item is the limit: a stored
  // 7 with 5 items gives 4.
  if (count <= 0 || stored < 0) return 0;
  return std::min(stored, count - 1);
}

void Show(const Ref<GameObject>& o, bool state) {
  if (GameObject* g = o.get()) g->SetActive(state);
}

}  // namespace

// Wheels and stickers reuse the rim stem: these spellings are the saved format.
const char* OwnershipWord(ItemType kind) {
  switch (kind) {
    case ItemType::Ring:
      return "Ring";
    case ItemType::Horn:
      return "Horn";
    case ItemType::Guard:
      return "Guard";
    case ItemType::Roof:
      return "Roof";
    case ItemType::Exhaust:
      return "Exhaust";
    case ItemType::Teker:
      return "Rings";
    case ItemType::Sticker:
      return "Ringsticker";
  }
  // Reached only by a value outside the enumerators, since each of them returns above.
  return "Ring";
}

const char* ShownWord(ItemType kind) {
  switch (kind) {
    case ItemType::Ring:
      return "RingID";
    case ItemType::Horn:
      return "HornID";
    case ItemType::Guard:
      return "GuardID";
    case ItemType::Roof:
      return "RoofID";
    case ItemType::Exhaust:
      return "ExhaustID";
    case ItemType::Teker:
      return "RingIDteker";
    case ItemType::Sticker:
      return "RingIDsticker";
  }
  return "RingID";
}

void AccessoryDisplay::OnEnable() {
  // kind() and itemCount() come from the derived display, so this one body serves both the list
  // and the group displays.
  int stored = prefs().GetInt(keys::PerTruck(carID, ShownWord(kind())));
  Preview(Nearest(stored, itemCount()));
}

void ListDisplay::SetItem(int id, bool state) {
  auto& list = items();
  // Hiding the whole list first means the caller need not know which item was on. An id outside
  // the list, negative included, leaves them all hidden.
  for (auto& item : list)
    Show(item, false);
  if (id >= 0 && static_cast<size_t>(id) < list.size()) Show(list[static_cast<size_t>(id)], state);
}

int ListDisplay::itemCount() {
  return static_cast<int>(items().size());
}

std::vector<Ref<GameObject>>* GroupDisplay::Group(int id) {
  std::vector<Ref<GameObject>>* groups[kGroups] = {&Ring_0, &Ring_1, &Ring_2, &Ring_3,
                                                   &Ring_4, &Ring_5, &Ring_6, &Ring_7,
                                                   &Ring_8, &Ring_9, &Ring_10};
  // The null for an id out of range is what lets SetRing ignore it, so Preview with such an id
  // ends with all groups hidden.
  return id >= 0 && id < kGroups ? groups[id] : nullptr;
}

void GroupDisplay::SetRing(int id, bool state) {
  if (auto* group = Group(id))
    for (auto& o : *group)
      Show(o, state);
}

void GroupDisplay::Preview(int id) {
  for (int g = 0; g < kGroups; ++g)
    SetRing(g, false);
  SetRing(id, true);
}

int GroupDisplay::itemCount() {
  // Searching from the top counts empty groups below a filled one, so indices keep matching group
  // numbers: with only Ring_0 and Ring_3 filled the count is 4.
  for (int g = kGroups - 1; g >= 0; --g)
    if (!Group(g)->empty()) return g + 1;
  return 0;
}

void T_Shop::OnEnable() {
  tMoney = scene().FindObjectOfType<T_Money>();
}

void T_Shop::ShowWindow(bool state) {
  // The question is rebuilt from itemType and itemID at each opening, so both must be set before
  // the call. An index without a price leaves the text as it was.
  if (state) {
    KindLists lists = Lists(itemType);
    Text* question = questionText.get();
    if (question && itemID >= 0 && static_cast<size_t>(itemID) < lists.price.size())
      question->text = "Buy " + (nameOf ? nameOf(itemType, itemID) : std::string("this item")) +
                       " for " + FormatBalance(lists.price[static_cast<size_t>(itemID)]) + "?";
  }
  Show(shopWindow, state);
}

// The result holds references into this shop's own vectors: nothing is copied, writes through it
// reach the shop, and it must not outlive it.
T_Shop::KindLists T_Shop::Lists(ItemType kind) {
  switch (kind) {
    case ItemType::Horn:
      return {hornPrice, hornLocks, hornPriceTexts};
    case ItemType::Guard:
      return {guardPrice, guardLocks, guardPriceTexts};
    case ItemType::Roof:
      return {roofPrice, roofLocks, roofPriceTexts};
    case ItemType::Exhaust:
      return {exhaustPrice, exhaustLocks, exhaustPriceTexts};
    case ItemType::Teker:
      return {tekerPrice, tekerLocks, tekerPriceTexts};
    case ItemType::Sticker:
      return {stickerPrice, stickerLocks, stickerPriceTexts};
    case ItemType::Ring:
      break;
  }
  return {ringPrice, ringLocks, ringPriceTexts};
}

namespace {

// The display of a kind on the truck now in the scene.
AccessoryDisplay* DisplayOnShow(const Scene& scene, ItemType kind) {
  switch (kind) {
    case ItemType::Ring:
      return scene.FindObjectOfType<T_Rings>();
    case ItemType::Horn:
      return scene.FindObjectOfType<T_Horn>();
    case ItemType::Guard:
      return scene.FindObjectOfType<T_Guard>();
    case ItemType::Roof:
      return scene.FindObjectOfType<T_Roof>();
    case ItemType::Exhaust:
      return scene.FindObjectOfType<T_Exhaust>();
    case ItemType::Teker:
      return scene.FindObjectOfType<T_Teker>();
    case ItemType::Sticker:
      return scene.FindObjectOfType<T_Sticker>();
  }
  return nullptr;
}

}  // namespace

// Carries out the purchase that AccessorySelection::Select left pending. With no wallet, no
// display or an index without a price nothing is charged, and every path ends by closing the
// window. A balance equal to the price is enough: at a price of 500, 500 coins buy and 499 open
// the offer window.
void T_Shop::BuyItem() {
  KindLists lists = Lists(itemType);
  T_Money* wallet = tMoney.get();
  const AccessoryDisplay* shown = DisplayOnShow(scene(), itemType);
  if (wallet && shown && shown->carID == carID && itemID >= 0 &&
      static_cast<size_t>(itemID) < lists.price.size()) {
    int price = lists.price[static_cast<size_t>(itemID)];
    if (wallet->ReadBalance() < price) {
      wallet->PlayAudio(1);
      Show(wallet->showOfferWindow, true);
    } else {
      // Coins first, then ownership and the shown item. No commit falls between them: the
      // store commits only between frames, so a crash keeps all three or none.
      wallet->ChangeMoney(-price);
      prefs().SetInt(keys::PerTruck(carID, OwnershipWord(itemType), itemID), keys::kYes);
      prefs().SetInt(keys::PerTruck(carID, ShownWord(itemType)), itemID);
      // The lock list can be shorter than the price list, so the index is checked again here.
      if (static_cast<size_t>(itemID) < lists.locks.size())
        Show(lists.locks[static_cast<size_t>(itemID)], false);
      wallet->PlayAudio(0);
      if (AudioSource* box = boxSound.get()) box->Play();
    }
  }
  ShowWindow(false);
}

void AccessorySelection::OnEnable() {
  // The shop must be found before UpdateLocks runs, because that reads tShop. Labels are filled as
  // far as both lists reach: 5 prices and 3 labels fill 3.
  tShop = scene().FindObjectOfType<T_Shop>();
  T_Shop* shop = tShop.get();
  if (!shop) return;
  T_Shop::KindLists lists = shop->Lists(kind());
  for (size_t i = 0; i < lists.price.size() && i < lists.priceTexts.size(); ++i)
    if (Text* label = lists.priceTexts[i].get()) label->text = FormatBalance(lists.price[i]);
  UpdateLocks();
}

void AccessorySelection::OnDisable() {
  if (T_Shop* shop = tShop.get()) shop->ShowWindow(false);
}

void AccessorySelection::UpdateLocks() {
  // Looked up before the shop test because the call also refreshes the panel's own display
  // reference.
  AccessoryDisplay* shown = LookUpDisplay();
  T_Shop* shop = tShop.get();
  if (!shop) return;
  T_Shop::KindLists lists = shop->Lists(kind());
  for (size_t i = 0; i < lists.price.size() && i < lists.locks.size(); ++i) {
    Show(lists.locks[i], true);
    int item = static_cast<int>(i);
    // Each lock starts visible and is hidden only on proof of ownership, so without a truck
    // display they all stay on.
    if (shown &&
        prefs().GetInt(keys::PerTruck(shown->carID, OwnershipWord(kind()), item)) == keys::kYes)
      Show(lists.locks[i], false);
  }
}

void AccessorySelection::Select(int id) {
  // The ownership test and the stored choice both go to the truck shown now. Testing with the
  // truck of an earlier look-up would let a carousel step between the two fit an item that
  // only the other truck owns.
  AccessoryDisplay* shown = LookUpDisplay();
  T_Shop* shop = tShop.get();
  if (!shown) return;
  bool owned =
      prefs().GetInt(keys::PerTruck(shown->carID, OwnershipWord(kind()), id)) == keys::kYes;
  // Previewing before the branch lets the player see an item they do not own; only an owned one is
  // written to the store.
  shown->Preview(id);
  if (owned) {
    prefs().SetInt(keys::PerTruck(shown->carID, ShownWord(kind())), id);
    if (shop) shop->ShowWindow(false);
  } else if (shop) {
    // These go in before the window opens, since ShowWindow builds its question from them. BuyItem
    // later compares carID with the truck then on show.
    shop->carID = shown->carID;
    shop->itemID = id;
    shop->itemType = kind();
    shop->ShowWindow(true);
  }
}

void T_HornSelection::SelectHorn(int id) {
  Select(id);
  // Select has just refreshed `horns` through LookUpDisplay, so this is the truck now shown. The
  // horn sounds whether or not it is owned.
  T_Horn* shown = horns.get();
  if (!shown || id < 0 || static_cast<size_t>(id) >= shown->Horns.size()) return;
  if (GameObject* horn = shown->Horns[static_cast<size_t>(id)].get())
    if (AudioSource* sound = horn->GetComponent<AudioSource>()) sound->Play();
}

}  // namespace hy
