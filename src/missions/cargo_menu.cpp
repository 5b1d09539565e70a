/*
 * Stores the chosen trailer number and uses the "oyun" flag to pick which object of a pair is
 * shown. Calling next only sets the flag; trailersistem and leveltrailer read it when they are
 * enabled, so a panel already open stays as it is until then.
 */
#include "missions/cargo_menu.h"

#include "platform/core/game_object.h"
#include "platform/prefs/pref_store.h"
#include "state/store_keys.h"

namespace hy {

namespace {
constexpr const char* kCargo = "kargo";
constexpr const char* kGame = "oyun";

// A reference that is not set is skipped, so a scene may leave out either object.
void Show(Ref<GameObject>& o, bool shown) {
  if (GameObject* g = o.get()) g->SetActive(shown);
}
}  // namespace

void trailersec::kargobir() {
  prefs().SetInt(kCargo, 1);
}
void trailersec::kargoiki() {
  prefs().SetInt(kCargo, 2);
}
void trailersec::kargouc() {
  prefs().SetInt(kCargo, 3);
}
void trailersec::kargodort() {
  prefs().SetInt(kCargo, 4);
}

void trailersistem::OnEnable() {
  bool known = prefs().GetInt(kGame) == keys::kMenuYes;
  Show(byuk, !known);
  Show(tselect, known);
}

void trailersistem::next() {
  prefs().SetInt(kGame, keys::kMenuYes);
}

void leveltrailer::OnEnable() {
  bool known = prefs().GetInt(kGame) == keys::kMenuYes;
  Show(bilgi, known);
  Show(trailer, !known);
}

void kapat::OnEnable() {
  Show(hedef, false);
}

}  // namespace hy
