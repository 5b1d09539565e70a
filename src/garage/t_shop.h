#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene.h"

namespace hy {

class AudioSource;
class T_Money;
class Text;

// The accessory kinds of the garage, with the numbers the shop's pending purchase keeps.
enum class ItemType {
  Ring = 0,
  Horn = 1,
  Guard = 2,
  Roof = 3,
  Exhaust = 4,
  Teker = 5,
  Sticker = 6
};

// The stored-key words of a kind: 2 + ownership word + 4 marks item 4 owned on truck 2, and
// 2 + shown word holds the item truck 2 shows.
const char* OwnershipWord(ItemType kind);
const char* ShownWord(ItemType kind);

// What every accessory display on a truck template shares: the truck it belongs to, and
// showing the stored item of its kind whenever it becomes active.
class AccessoryDisplay : public Component {
 public:
  int carID = 0;

  void OnEnable() override;
  virtual ItemType kind() const = 0;
  // Hides every item of the kind, then shows item `id`.
  virtual void Preview(int id) = 0;

 protected:
  // The items that can be shown, for the fallback of a stored index beyond them.
  virtual int itemCount() = 0;
};

// A display whose items are single scene objects (horns, guards, roof items, exhausts).
class ListDisplay : public AccessoryDisplay {
 public:
  void Preview(int id) override { SetItem(id, true); }
  // Hides every item, then sets item `id`, if it is a live object, to `state`.
  void SetItem(int id, bool state);

 protected:
  virtual std::vector<Ref<GameObject>>& items() = 0;
  int itemCount() override;
};

// The horns on a truck; the one shown is the one its horn button sounds.
class T_Horn : public ListDisplay {
 public:
  std::vector<Ref<GameObject>> Horns;
  ItemType kind() const override { return ItemType::Horn; }
  void SetHorn(int id, bool state) { SetItem(id, state); }

 protected:
  std::vector<Ref<GameObject>>& items() override { return Horns; }
};

// The guards before a truck's grille.
class T_Guard : public ListDisplay {
 public:
  std::vector<Ref<GameObject>> Guards;
  ItemType kind() const override { return ItemType::Guard; }
  void SetGuard(int id, bool state) { SetItem(id, state); }

 protected:
  std::vector<Ref<GameObject>>& items() override { return Guards; }
};

// The roof items on a truck's cab.
class T_Roof : public ListDisplay {
 public:
  std::vector<Ref<GameObject>> Roofs;
  ItemType kind() const override { return ItemType::Roof; }
  void SetRoof(int id, bool state) { SetItem(id, state); }

 protected:
  std::vector<Ref<GameObject>>& items() override { return Roofs; }
};

// The exhaust stacks behind a truck's cab.
class T_Exhaust : public ListDisplay {
 public:
  std::vector<Ref<GameObject>> Exhausts;
  ItemType kind() const override { return ItemType::Exhaust; }
  void SetExhaust(int id, bool state) { SetItem(id, state); }

 protected:
  std::vector<Ref<GameObject>>& items() override { return Exhausts; }
};

// A display whose items are groups of objects shown and hidden together (rims on four wheels,
// tyres, a sticker on both sides): eleven groups, `Ring_0` to `Ring_10`.
class GroupDisplay : public AccessoryDisplay {
 public:
  static constexpr int kGroups = 11;
  std::vector<Ref<GameObject>> Ring_0, Ring_1, Ring_2, Ring_3, Ring_4, Ring_5, Ring_6, Ring_7,
      Ring_8, Ring_9, Ring_10;

  // Sets every object of group `id` (0 to 10) to `state`; other groups are not touched.
  void SetRing(int id, bool state);
  void Preview(int id) override;
  std::vector<Ref<GameObject>>* Group(int id);

 protected:
  // Groups up to the last one with any object in it.
  int itemCount() override;
};

// The rims on a truck's four wheels.
class T_Rings : public GroupDisplay {
 public:
  ItemType kind() const override { return ItemType::Ring; }
};

// The tyres of a truck's four wheels.
class T_Teker : public GroupDisplay {
 public:
  ItemType kind() const override { return ItemType::Teker; }
};

// The stickers on both sides of a truck's load box.
class T_Sticker : public GroupDisplay {
 public:
  ItemType kind() const override { return ItemType::Sticker; }
};

// The garage's accessory shop: every kind's prices, locks and price labels, the purchase
// window and the purchase waiting in it.
class T_Shop : public Component {
 public:
  Ref<GameObject> shopWindow;
  int carID = 0;
  int itemID = 0;
  ItemType itemType = ItemType::Ring;
  std::vector<int> hornPrice;
  std::vector<Ref<GameObject>> hornLocks;
  std::vector<Ref<Text>> hornPriceTexts;
  Ref<AudioSource> boxSound;
  std::vector<int> ringPrice;
  std::vector<Ref<GameObject>> ringLocks;
  std::vector<Ref<Text>> ringPriceTexts;
  std::vector<int> guardPrice;
  std::vector<Ref<GameObject>> guardLocks;
  std::vector<Ref<Text>> guardPriceTexts;
  std::vector<int> roofPrice;
  std::vector<Ref<GameObject>> roofLocks;
  std::vector<Ref<Text>> roofPriceTexts;
  std::vector<int> exhaustPrice;
  std::vector<Ref<GameObject>> exhaustLocks;
  std::vector<Ref<Text>> exhaustPriceTexts;
  std::vector<int> tekerPrice;
  std::vector<Ref<GameObject>> tekerLocks;
  std::vector<Ref<Text>> tekerPriceTexts;
  std::vector<int> stickerPrice;
  std::vector<Ref<GameObject>> stickerLocks;
  std::vector<Ref<Text>> stickerPriceTexts;
  Ref<T_Money> tMoney;
  // The purchase window's question, which names the item and its price; `nameOf` names item
  // I of a kind for it.
  Ref<Text> questionText;
  std::function<std::string(ItemType, int)> nameOf;

  void OnEnable() override;
  void ShowWindow(bool state);
  // Buys the pending item, only for the truck on show: a purchase left pending for a truck the
  // carousel has since stepped away from charges nothing.
  void BuyItem();

  // One kind's three lists, item I being entry I of each.
  struct KindLists {
    std::vector<int>& price;
    std::vector<Ref<GameObject>>& locks;
    std::vector<Ref<Text>>& priceTexts;
  };
  KindLists Lists(ItemType kind);
};

// The part every selection panel shares: price labels, locks, and picking an item of its kind
// on the truck now shown.
class AccessorySelection : public Component {
 public:
  Ref<T_Shop> tShop;

  void OnEnable() override;
  // The purchase window asks about this panel's item: it closes with the panel.
  void OnDisable() override;
  void UpdateLocks();

 protected:
  virtual ItemType kind() const = 0;
  virtual AccessoryDisplay* LookUpDisplay() = 0;
  void Select(int id);
};

// A selection panel bound to one kind and the display that shows it.
template <class Display, ItemType Kind>
class SelectionOf : public AccessorySelection {
 protected:
  ItemType kind() const override { return Kind; }
  AccessoryDisplay* LookUpDisplay() override {
    display = scene().FindObjectOfType<Display>();
    return display.get();
  }
  Ref<Display> display;
};

// The rim panel; its buttons pass the rim's index.
class T_RingSelection : public SelectionOf<T_Rings, ItemType::Ring> {
 public:
  Ref<T_Rings>& rings = display;
  void SelectRing(int id) { Select(id); }
};

// The tyre panel.
class T_TekerSelection : public SelectionOf<T_Teker, ItemType::Teker> {
 public:
  Ref<T_Teker>& tekers = display;
  void SelectRing(int id) { Select(id); }
};

// The sticker panel.
class T_StickerSelection : public SelectionOf<T_Sticker, ItemType::Sticker> {
 public:
  Ref<T_Sticker>& stiker = display;
  void SelectRing(int id) { Select(id); }
};

// The horn panel.
class T_HornSelection : public SelectionOf<T_Horn, ItemType::Horn> {
 public:
  Ref<T_Horn>& horns = display;
  // Also sounds the horn shown, so the player hears what the preview fits.
  void SelectHorn(int id);
};

// The guard panel.
class T_GuardSelection : public SelectionOf<T_Guard, ItemType::Guard> {
 public:
  Ref<T_Guard>& guards = display;
  void SelectGuard(int id) { Select(id); }
};

// The roof-item panel.
class T_RoofSelection : public SelectionOf<T_Roof, ItemType::Roof> {
 public:
  Ref<T_Roof>& roofs = display;
  void SelectRoof(int id) { Select(id); }
};

// The exhaust panel.
class T_ExhaustSelection : public SelectionOf<T_Exhaust, ItemType::Exhaust> {
 public:
  Ref<T_Exhaust>& exhausts = display;
  void SelectExhaust(int id) { Select(id); }
};

}  // namespace hy
