#include "state/t_money.h"

#include "platform/audio/audio_source.h"
#include "platform/core/game.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/text.h"
#include "state/counters.h"
#include "state/money_format.h"

namespace hy {

int32_t DrawCoinBonus(Game& game) {
  return game.random().Range(1000, 2000);
}

void T_Money::OnEnable() {
  audioSource = GetComponent<AudioSource>();
  totalMoney = prefs().GetInt(totalMoneyKey);
  UpdateDisplay();
  instance = this;
}

void T_Money::Update() {
  // The balance is the stored one at the start of every frame. The store says when it has
  // changed; until then the balance read last is still the stored one.
  const PrefStore& store = prefs();
  if (store.changes() != readAt_ || totalMoneyKey != readKey_) [[unlikely]]
    ReadStore();
  totalMoney = readBalance_;
  // The developer keys would wipe a player's progress with one key press on a desktop
  // keyboard (H is also the horn), so they only work when the program was started for it.
  if (game().options().devKeys) [[unlikely]]
    DevKeys();
  UpdateDisplay();
}

[[gnu::noinline]] void T_Money::ReadStore() {
  const PrefStore& store = prefs();
  readBalance_ = store.GetInt(totalMoneyKey);
  readAt_ = store.changes();
  readKey_ = totalMoneyKey;
}

[[gnu::noinline]] void T_Money::DevKeys() {
  if (!input().hasKeyboard()) return;
  if (input().GetKeyDown(Key::H)) prefs().DeleteAll();
  if (input().GetKeyDown(Key::E)) AddToStored(prefs(), totalMoneyKey, 1000000);
}

void T_Money::UpdateDisplay() {
  Text* label = totalMoneyText.get();
  if (!label) return;
  if (label == shownLabel_ && totalMoney == shownBalance_ && label->text == shownText_) return;
  ShowBalance(*label);
}

[[gnu::noinline]] void T_Money::ShowBalance(Text& label) {
  label.text = FormatBalance(totalMoney);
  shownLabel_ = &label;
  shownBalance_ = totalMoney;
  shownText_ = label.text;
}

int32_t T_Money::ReadBalance() {
  totalMoney = prefs().GetInt(totalMoneyKey);
  return totalMoney;
}

void T_Money::ChangeMoney(int32_t value) {
  totalMoney = AddToStored(prefs(), totalMoneyKey, value);
  UpdateDisplay();
}

void T_Money::SetMoney(int32_t value) {
  ChangeMoney(value);
}

void T_Money::PlayAudio(int id) {
  AudioSource* source = audioSource.get();
  if (!source) return;
  source->PlayOneShot(id == 0 ? buyClip : errorClip);
}

void T_Money::Grant(int64_t amount) {
  AddToStored(prefs(), totalMoneyKey, amount);
}

void T_Money::Charge(int32_t amount) {
  SpendStored(prefs(), totalMoneyKey, amount);
}

void T_Money::bir() {
  Grant(500);
}
void T_Money::elli() {
  Grant(50000);
}
void T_Money::yuzellik() {
  Grant(150000);
}
void T_Money::ikiyuzelli() {
  Grant(250000);
}
void T_Money::ucyuz() {
  Grant(300000);
}
void T_Money::besyuz() {
  Grant(500000);
}
void T_Money::birmilyon() {
  Grant(1000000);
}
void T_Money::yuzelli() {
  Grant(150000);
}
void T_Money::gunluk() {
  Grant(500);
}
void T_Money::rastgele() {
  Grant(DrawCoinBonus(game()));
}
void T_Money::boya() {
  Charge(50);
}
void T_Money::kazass() {
  Charge(150);
}
void T_Money::hgspara() {
  Charge(150);
}

void rastgele::Start() {
  totalMoney = prefs().GetInt(totalMoneyKey);
  rastgeles();
}

void rastgele::Update() {
  if (Text* label = totalMoneyText.get()) label->text = std::to_string(totalMoney);
}

void rastgele::rastgeles() {
  AddToStored(prefs(), totalMoneyKey, DrawCoinBonus(game()));
}

}  // namespace hy
