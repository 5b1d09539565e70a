/*
 * Pins down how T_Money shows the stored coin balance and how grants, charges and developer keys
 * change it. The fixture stores a balance, opens a scene with a label, an audio source and the
 * wallet, and keeps raw pointers to them. Tests then act on the wallet or the store, run frames
 * where the label needs them to catch up, and check the result. FormatBalance and the rastgele
 * component are tested without the fixture.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "platform/ui/text.h"
#include "state/money_format.h"
#include "state/t_money.h"
#include "support/test_game.h"

namespace hy {
namespace {

// The first separator comes at 1000: 51 and 999 pass through without one, 1000 becomes 1,000 and
// the largest 32-bit value gets three.
TEST(BalanceText, PlainUpToFiftyGroupedAbove) {
  struct Case {
    int32_t balance;
    const char* text;
  } cases[] = {{0, "0 $"},
               {50, "50 $"},
               {51, "51 $"},
               {-7, "-7 $"},
               {999, "999 $"},
               {1000, "1,000 $"},
               {1234, "1,234 $"},
               {1500, "1,500 $"},
               {1000000, "1,000,000 $"},
               {INT_MAX, "2,147,483,647 $"}};
  for (auto c : cases)
    EXPECT_EQ(FormatBalance(c.balance), c.text) << c.balance;
}

struct WalletTest : ::testing::Test {
  std::unique_ptr<test::TestGame> game;
  T_Money* wallet = nullptr;
  Text* label = nullptr;
  AudioSource* audio = nullptr;

  // The balance is stored before the scene opens so that activation finds it. A second call
  // replaces the whole game, so pointers kept from the first one no longer hold; label, audio and
  // wallet are set anew by the builder.
  void Open(int32_t coins, GameOptions options = {}) {
    game = std::make_unique<test::TestGame>(options);
    test::TestGame& t = *game;
    t.prefs.SetInt("Coins", coins);
    t.Open("S", [&](Scene& s) {
      label = s.CreateObject("CoinsText")->AddComponent<Text>();
      GameObject* o = s.CreateObject("Wallet");
      audio = o->AddComponent<AudioSource>();
      wallet = o->AddComponent<T_Money>();
      wallet->totalMoneyText = label;
      wallet->buyClip = synth::CoinsChime();
      wallet->errorClip = synth::ErrorBuzz();
    });
  }
  int32_t Coins() { return game->prefs.GetInt("Coins"); }
  test::TestGame& g() { return *game; }
};

TEST_F(WalletTest, ActivationReadsTheBalanceAndBecomesTheInstance) {
  Open(1400);
  EXPECT_EQ(wallet->GetMoney(), 1400);
  EXPECT_EQ(label->text, "1,400 $");
  EXPECT_EQ(T_Money::instance.get(), wallet);
}

TEST_F(WalletTest, GrantsShowOnTheLabelFromTheNextFrame) {
  Open(1400);
  g().Frames(1);
  wallet->bir();
  EXPECT_EQ(Coins(), 1900);
  EXPECT_EQ(label->text, "1,400 $");
  g().Frames(1);
  EXPECT_EQ(label->text, "1,900 $");
}

// The label is only formatted again when the balance changes: a label that someone else wrote
// over, or a new label, still shows the unchanged balance from the next frame.
TEST_F(WalletTest, AnUnchangedBalanceStillReachesAnOverwrittenOrNewLabel) {
  Open(1400);
  g().Frames(2);
  label->text = "?";
  g().Frames(1);
  EXPECT_EQ(label->text, "1,400 $");
  Text* other = g().scene().CreateObject("OtherCoinsText")->AddComponent<Text>();
  wallet->totalMoneyText = other;
  g().Frames(1);
  EXPECT_EQ(other->text, "1,400 $");
  g().prefs.SetInt("Coins", 1401);
  g().Frames(1);
  EXPECT_EQ(other->text, "1,401 $");
}

// The wallet reads the store again only once it has changed: every way the stored balance
// can change, and a new key to read it under, reaches the label by the next frame.
TEST_F(WalletTest, EveryChangeOfTheStoredBalanceReachesTheLabel) {
  Open(1400);
  g().Frames(2);
  // The steps share one game and their order matters: the 9 written under Spare in the second step
  // is what the sixth shows once the key changes, and the wipe then takes it to 0. The text "12"
  // shows as 0, because the balance is read as an integer.
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* shown;
  } steps[] = {
      {"a write", [&] { g().prefs.SetInt("Coins", 1500); }, "1,500 $"},
      {"a write of another key", [&] { g().prefs.SetInt("Spare", 9); }, "1,500 $"},
      {"a delete", [&] { g().prefs.DeleteKey("Coins"); }, "0 $"},
      {"a write as a text", [&] { g().prefs.SetString("Coins", "12"); }, "0 $"},
      {"a write back", [&] { g().prefs.SetInt("Coins", 2500); }, "2,500 $"},
      {"another key", [&] { wallet->totalMoneyKey = "Spare"; }, "9 $"},
      {"a wipe", [&] { g().prefs.DeleteAll(); }, "0 $"},
  };
  for (const Step& step : steps) {
    step.act();
    g().Frames(1);
    EXPECT_EQ(label->text, step.shown) << step.what;
    EXPECT_EQ(wallet->GetMoney(), g().prefs.GetInt(wallet->totalMoneyKey)) << step.what;
  }
}

TEST_F(WalletTest, GrantTable) {
  struct Case {
    void (T_Money::*action)();
    int32_t gain;
  } cases[] = {
      {&T_Money::bir, 500},           {&T_Money::elli, 50000},     {&T_Money::yuzellik, 150000},
      {&T_Money::ikiyuzelli, 250000}, {&T_Money::ucyuz, 300000},   {&T_Money::besyuz, 500000},
      {&T_Money::birmilyon, 1000000}, {&T_Money::yuzelli, 150000}, {&T_Money::gunluk, 500}};
  Open(10);
  T_Money& w = *wallet;
  // Grants pile up on one balance: 10, 510, 50510 and so on up to 2401010, well under the 32-bit
  // limit.
  int32_t expected = 10;
  for (auto c : cases) {
    (w.*c.action)();
    expected += c.gain;
    EXPECT_EQ(Coins(), expected);
  }
}

TEST_F(WalletTest, ChargesNeedTheWholeAmount) {
  // Each price is tried one coin short and at the exact amount: boya costs 50, so 49 stays 49 and
  // 50 drops to 0. kazass and hgspara cost 150.
  struct Case {
    void (T_Money::*action)();
    int32_t before, after;
  } cases[] = {{&T_Money::boya, 49, 49},      {&T_Money::boya, 50, 0},
               {&T_Money::kazass, 149, 149},  {&T_Money::kazass, 150, 0},
               {&T_Money::hgspara, 149, 149}, {&T_Money::hgspara, 150, 0},
               {&T_Money::hgspara, 1000, 850}};
  Open(0);
  T_Money& w = *wallet;
  for (auto c : cases) {
    g().prefs.SetInt("Coins", c.before);
    (w.*c.action)();
    EXPECT_EQ(Coins(), c.after) << c.before;
  }
}

TEST_F(WalletTest, SetMoneyAddsLikeChangeMoneyAndWritesAtOnce) {
  Open(500);
  g().Frames(1);
  wallet->SetMoney(100);
  EXPECT_EQ(Coins(), 600);
  // No frame runs in between, so SetMoney has to refresh the label itself.
  EXPECT_EQ(label->text, "600 $");
  wallet->ChangeMoney(-600);
  EXPECT_EQ(Coins(), 0);
}

TEST_F(WalletTest, GrantsStopAtTheThirtyTwoBitLimit) {
  // Adding a million to a balance 100 below INT_MAX would overflow; the sum must stop at the
  // limit, and a further grant must leave it there.
  Open(INT_MAX - 100);
  wallet->birmilyon();
  EXPECT_EQ(Coins(), INT_MAX);
  g().Frames(1);
  wallet->ChangeMoney(5000);
  EXPECT_EQ(Coins(), INT_MAX);
  EXPECT_EQ(label->text, "2,147,483,647 $");
}

TEST_F(WalletTest, RandomBonusIsBetween1000And1999) {
  Open(0);
  // lo starts high and hi at 0, so the first gain sets both. At 1999 a turn, 3000 turns reach only
  // 5997000, so the 32-bit limit cannot cut a gain short.
  int32_t lo = INT_MAX, hi = 0, before = 0;
  for (int i = 0; i < 3000; ++i) {
    wallet->rastgele();
    int32_t gain = Coins() - before;
    before = Coins();
    lo = std::min(lo, gain);
    hi = std::max(hi, gain);
  }
  EXPECT_EQ(lo, 1000);
  EXPECT_EQ(hi, 1999);
}

TEST_F(WalletTest, PlayAudioPicksBuyForZeroAndRefusalOtherwise) {
  Open(0);
  for (int id : {0, 1, 2}) {
    wallet->PlayAudio(id);
    ASSERT_FALSE(audio->oneShotsStarted().empty());
    EXPECT_EQ(audio->oneShotsStarted().back(),
              id == 0 ? wallet->buyClip->name : wallet->errorClip->name);
  }
}

TEST_F(WalletTest, DeveloperKeysNeedTheSwitch) {
  Open(1400);
  g().game.input().PressKey(Key::E);
  g().game.input().PressKey(Key::H);
  g().Frames(2);
  EXPECT_EQ(Coins(), 1400);

  GameOptions dev;
  dev.devKeys = true;
  Open(1400, dev);
  g().game.input().PressKey(Key::E);
  g().Frames(1);
  // E adds a million to the 1400.
  EXPECT_EQ(Coins(), 1001400);
  g().game.input().ReleaseKey(Key::E);
  g().game.input().PressKey(Key::H);
  g().Frames(1);
  // H removes the key itself rather than storing a 0.
  EXPECT_FALSE(g().prefs.HasKey("Coins"));
  g().Frames(1);
  EXPECT_EQ(label->text, "0 $");  // the wipe reaches the label at the latest the frame after
}

TEST(RandomBonus, EveryActivationGrantsAndTheLabelShowsTheBalanceBefore) {
  test::TestGame t;
  t.prefs.SetInt("Coins", 100);
  Text* label = nullptr;
  // The builder runs again on the reload, so label then points at the new scene's text and not at
  // the old one.
  t.game.scenes().Register("S", [&](Scene& s) {
    label = s.CreateObject("BonusText")->AddComponent<Text>();
    s.CreateObject("Bonus")->AddComponent<rastgele>()->totalMoneyText = label;
  });
  t.game.OpenScene("S");
  t.Frames(1);
  int32_t afterFirst = t.prefs.GetInt("Coins");
  // The bonus of 1000 to 1999 lands on 100, hence 1100 to 2099; the label still shows the 100 from
  // before it, with no currency sign.
  EXPECT_GE(afterFirst, 1100);
  EXPECT_LE(afterFirst, 2099);
  EXPECT_EQ(label->text, "100");
  t.game.LoadScene("S");
  t.Frames(2);
  EXPECT_GE(t.prefs.GetInt("Coins") - afterFirst, 1000);
  EXPECT_EQ(label->text, std::to_string(afterFirst));
}

}  // namespace
}  // namespace hy
