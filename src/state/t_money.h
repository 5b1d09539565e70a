#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/component.h"

namespace hy {

class AudioClip;
class AudioSource;
class Text;

// The scene's wallet: shows the coin balance, grants and charges coins, and carries the
// purchase and refusal sounds and the coin-offer window the shops use.
class T_Money : public Component {
 public:
  int32_t totalMoney = 0;
  std::string totalMoneyKey = "Coins";
  Ref<Text> totalMoneyText;
  Ref<GameObject> showOfferWindow;
  Ref<AudioSource> audioSource;
  std::shared_ptr<AudioClip> buyClip;
  std::shared_ptr<AudioClip> errorClip;

  // The wallet that became active last.
  inline static Ref<T_Money> instance;

  void OnEnable() override;
  void Update() override;

  void UpdateDisplay();
  int32_t GetMoney() const { return totalMoney; }
  // Reads the stored balance into totalMoney and returns it: the price test of a purchase
  // uses this, since another component may have spent coins earlier in the same frame.
  int32_t ReadBalance();
  // Adds `value` (negative to deduct) to the stored balance, not to the copy of the frame's
  // start, so a charge made earlier in the frame stays charged; callers test the balance
  // before they deduct.
  void ChangeMoney(int32_t value);
  // The same as ChangeMoney: it adds, it does not replace.
  void SetMoney(int32_t value);
  void PlayAudio(int id);

  // Grants and charges bound to buttons (hgspara: the toll sensor). Each works on the stored
  // balance; the label follows in the next frame.
  void bir();
  void elli();
  void yuzellik();
  void ikiyuzelli();
  void ucyuz();
  void besyuz();
  void birmilyon();
  void yuzelli();
  void gunluk();
  void rastgele();
  void boya();
  void kazass();
  void hgspara();

 private:
  void Grant(int64_t amount);
  void Charge(int32_t amount);
  // Out of the frame's way: most frames find the store, the keys and the label as they were.
  void ReadStore();
  void DevKeys();
  void ShowBalance(Text& label);

  // What the label was last given, so that a balance that did not change is not formatted
  // again every frame; the label's own text is compared too, as others may write it.
  const Text* shownLabel_ = nullptr;
  int32_t shownBalance_ = 0;
  std::string shownText_;
  // The stored balance under `readKey_` as read when the store's change count was `readAt_`.
  uint64_t readAt_ = ~uint64_t{0};
  std::string readKey_;
  int32_t readBalance_ = 0;
};

// A random coin bonus: one on every activation, and one per press of its button.
class rastgele : public Component {
 public:
  int32_t totalMoney = 0;
  std::string totalMoneyKey = "Coins";
  Ref<Text> totalMoneyText;

  void Start() override;
  void Update() override;
  void rastgeles();
};

// The random bonus both wallets grant: a whole number from 1000 to 1999.
int32_t DrawCoinBonus(Game& game);

}  // namespace hy
