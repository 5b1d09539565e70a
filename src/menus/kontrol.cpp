/*
 * Button actions that write straight to the preference store or the render settings. The "ads" key
 * links noads to Awake: the button only stores the choice, and Awake reads it once, so the advert
 * object does not change until a component of this type next awakes. Only kayit and noads call
 * Save; the three unlocks just set their values.
 */
#include "menus/kontrol.h"

#include <algorithm>

#include "platform/core/game.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/render_settings.h"
#include "state/store_keys.h"

namespace hy {

void kontrol::Awake() {
  if (prefs().GetInt("ads") == keys::kMenuYes) {
    Log("reklamlar kaldırıldı");
    if (GameObject* o = reklamlar.get()) o->SetActive(false);
  } else {
    if (GameObject* o = reklamlar.get()) o->SetActive(true);
    Log("reklamlar devamediyor");
  }
}

void kontrol::kayit() {
  prefs().SetInt("kayit", 1);
  prefs().Save();
}

void kontrol::skydegis() {
  game().render().skybox = bir;
}
void kontrol::skydegis2() {
  game().render().skybox = iki;
}
void kontrol::skydegis3() {
  game().render().skybox = uc;
}

void kontrol::yuksek() {
  game().render().SetQualityLevel(2, true);
}
void kontrol::orta() {
  game().render().SetQualityLevel(1, true);
}
void kontrol::lows() {
  game().render().SetQualityLevel(0, true);
}

void kontrol::noads() {
  prefs().SetInt("ads", keys::kMenuYes);
  prefs().Save();
}

void kontrol::unlocklevels() {
  // An unlock never locks: a player who has opened more levels keeps them.
  PrefStore& p = prefs();
  // With 30 levels to unlock, a stored 12 becomes 30 and a stored 45 stays 45.
  p.SetInt(keys::kTruckLevelNum, std::max(p.GetInt(keys::kTruckLevelNum), kUnlockedLevels));
}

void kontrol::alltruck() {
  for (int n = 0; n < kUnlockedTrucks; ++n)
    prefs().SetInt(keys::Indexed("Truck", n), keys::kYes);
}

void kontrol::tummodifyeac() {
  struct Kind {
    const char* item;
    int count;
    const char* selection;
  };
  static constexpr Kind kKinds[] = {
      {"Horn", 5, "HornID"},        {"Guard", 10, "GuardID"},
      {"Roof", 10, "RoofID"},       {"Exhaust", 10, "ExhaustID"},
      {"Rings", 10, "RingIDteker"}, {"Ringsticker", 10, "RingIDsticker"}};
  PrefStore& p = prefs();
  for (const Kind& k : kKinds)
    for (int i = 0; i < k.count; ++i) {
      p.SetInt(keys::PerTruck(0, k.item, i), keys::kYes);
      // Written on each pass, so the last index of a kind is the one left selected: 4 for the
      // horn, 9 for the others.
      p.SetInt(keys::PerTruck(0, k.selection), i);
    }
}

}  // namespace hy
