/*
 * Sells and applies paint colours, with purchases and choices kept in the preference store. A
 * slot's bought flag has no truck in its key, so one purchase counts for all trucks, while the
 * chosen colour is stored per truck. Buying and picking both save the choice and recolour the
 * truck on show along with the shared materials; buying also sets the flag and has kontrol refresh
 * the slots. A separate component spends from a stored balance to tint a single material.
 */
#include "garage/paint_shop.h"

#include "garage/vehicle_select.h"
#include "parking/level_setup.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/material.h"
#include "platform/ui/text.h"
#include "state/counters.h"
#include "state/money_format.h"
#include "state/store_keys.h"
#include "state/t_money.h"

namespace hy {

namespace {
void Show(const Ref<GameObject>& o, bool state) {
  if (GameObject* g = o.get()) g->SetActive(state);
}
}  // namespace

const char* ColorPicker::FlagKey(int k) {
  static const char* const flags[] = {"bir",  "iki",  "uc",    "dort", "bes",
                                      "alti", "yedi", "sekiz", "dokuz"};
  return k >= 1 && k <= 9 ? flags[k - 1] : "";
}

void ColorPicker::OnEnable() {
  totalMoney = prefs().GetInt(totalMoneyKey);
  kontrol();
}

void ColorPicker::kontrol() {
  // The three tables and FlagKey must keep the same slot order, since one k indexes them all.
  const Ref<GameObject>* locks[] = {&bir, &iki, &uc, &dort, &bes, &alti, &yedi, &sekiz, &dokuz};
  const Ref<GameObject>* buy[] = {&butonbir,  &butoniki,  &butonuc,    &butondort, &butonbes,
                                  &butonalti, &butonyedi, &butonsekiz, &butondokuz};
  const Ref<GameObject>* bought[] = {&satinbutonbir,  &satinbutoniki,   &satinbutonuc,
                                     &satinbutondort, &satinbutonbes,   &satinbutonalti,
                                     &satinbutonyedi, &satinbutonsekiz, &satinbutondokuz};
  for (int k = 1; k <= 9; ++k) {
    if (prefs().GetInt(FlagKey(k)) == keys::kMenuYes) {
      Show(*bought[k - 1], true);
      Show(*locks[k - 1], false);
      Show(*buy[k - 1], false);
    } else {
      // The buy button keeps whatever state it has.
      Show(*locks[k - 1], true);
    }
  }
}

// An entry outside Colors leaves the materials as they are, and null materials are skipped.
void ColorPicker::Paint(std::initializer_list<Material*> materials, int entry) {
  if (entry < 0 || static_cast<size_t>(entry) >= Colors.size()) return;
  for (Material* m : materials)
    if (m) m->color = Colors[static_cast<size_t>(entry)];
}

void ColorPicker::PaintTruckOnShow(int entry) {
  // The body of the truck on show, and only that one: each truck has its own body material, so
  // a colour never lands on the trucks the carousel steps to next.
  if (ColorLoader* body = scene().FindObjectOfType<ColorLoader>()) Paint({body->mat.get()}, entry);
  Paint({renk.get(), mini.get(), son.get()}, entry);
}

void ColorPicker::BuyColour(int k) {
  if (prefs().GetInt(totalMoneyKey) < kPrice) return;
  // Slots count from 1 but colours from 0, so buying slot 3 stores and paints colour 2.
  const int c = k - 1;
  prefs().SetInt(keys::Indexed("TruckColor", TruckOnShow(*this)), c);
  if (AudioSource* sound = cahs.get()) sound->Play();
  PaintTruckOnShow(c);
  Paint({yenibir.get(), yeniki.get()}, c);
  if (T_Money* wallet = paralar.get()) {
    wallet->boya();
    wallet->UpdateDisplay();
  }
  // The flag has to be stored before kontrol runs, because kontrol reads it back to swap the lock
  // and buy button for the bought mark.
  prefs().SetInt(FlagKey(k), keys::kMenuYes);
  kontrol();
}

// Takes a colour index from 0, not a slot number, and checks neither price nor bought flag.
void ColorPicker::SetColor(int id) {
  prefs().SetInt(keys::Indexed("TruckColor", TruckOnShow(*this)), id);
  PaintTruckOnShow(id);
  Paint({yenibir.get(), yeniki.get()}, id);
}

void ColorPicker::SetColorads(int id) {
  Paint({yenibir.get(), yeniki.get()}, id);
  prefs().SetInt(keys::Indexed("TruckColor", TruckOnShow(*this)), id);
  if (AudioSource* sound = cahs.get()) sound->Play();
  PaintTruckOnShow(id);
}

void tekerboya::OnEnable() {
  totalMoney = prefs().GetInt(totalMoneyKey);
  UpdateDisplay();
}

void tekerboya::Update() {
  // Read again each frame so the label follows changes made to the stored balance elsewhere.
  totalMoney = prefs().GetInt(totalMoneyKey);
  UpdateDisplay();
}

void tekerboya::UpdateDisplay() {
  if (Text* label = totalMoneyText.get()) label->text = FormatBalance(totalMoney);
}

void tekerboya::Tint(Color colour) {
  // A refused spend returns before the tint; after a successful one the balance is read back for
  // the label.
  if (!SpendStored(prefs(), totalMoneyKey, kPrice)) return;
  totalMoney = prefs().GetInt(totalMoneyKey);
  UpdateDisplay();
  if (teker) teker->color = colour;
}

}  // namespace hy
