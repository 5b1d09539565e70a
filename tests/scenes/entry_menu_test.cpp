/*
 * Plays the entry menu by pressing its buttons by name and checks where each press leads: store
 * links, shared text, the garage, the registration form or the end of the game. The fixture opens
 * the menu from the game's own scene registry, and results are read from the preferences, the
 * recorded services and the active scene. A press acts at once, but a scene change needs further
 * frames, so the tests run some before they look at the new scene.
 */
#include <gtest/gtest.h>

#include "app/ui_access.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "scenes/entry_menu_scene.h"
#include "scenes/scenes.h"
#include "support/test_game.h"

namespace hy {
namespace {

// The entry menu as the player gets it, with the game's own scene registry.
struct EntryMenuTest : ::testing::Test {
  test::TestGame t;
  void SetUp() override {
    // Made-up values that return word for word in the links StoreLinksAndShareText expects.
    t.services.settings().packageIdentifier = "a.b.c";
    t.services.settings().storeHost = "store.test";
    RegisterScenes(t.game.scenes());
    // A fatal failure in SetUp keeps the test body from running on a menu that never opened.
    ASSERT_TRUE(t.game.OpenScene("giris"));
    t.Frames(1);
  }
  // The ASSERT leaves only this helper: after a failed click the calling test is marked failed but
  // carries on.
  void Click(const std::string& name) {
    ASSERT_EQ(ClickByName(t.scene(), name), ClickResult::Clicked) << name;
  }
  // Goes by what Find returns, which changes as a panel opens and closes: exitMenu is found after
  // the back key and no longer after its SetFalse button.
  bool Shown(const std::string& name) { return t.scene().Find(name) != nullptr; }
};

// No coins are set by the fixture, so 1,400 is the amount a new player starts with.
TEST_F(EntryMenuTest, ShowsTheSeededWallet) {
  t.Frames(1);
  GameObject* label = t.scene().Find("CoinsText");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetComponent<Text>()->text, "1,400 $");
}

TEST_F(EntryMenuTest, StoreLinksAndShareText) {
  Click("rate");
  Click("more");
  Click("Share");
  ASSERT_EQ(t.services.openedUrls().size(), 2u);
  EXPECT_EQ(t.services.openedUrls()[0], "https://store.test/store/apps/details?id=a.b.c");
  EXPECT_EQ(t.services.openedUrls()[1], "https://store.test/store/apps/developer?id=Brindlecast");
  ASSERT_EQ(t.services.sharedTexts().size(), 1u);
  EXPECT_EQ(t.services.sharedTexts()[0],
            "Install this amazing game! https://store.test/store/apps/details?id=a.b.c");
}

TEST_F(EntryMenuTest, HomeReloadsTheEntryMenu) {
  GameObject* before = t.scene().Find("LoadLevelgaraj");
  // The Ref turns false once its object is gone, whereas the raw pointer would go on looking
  // valid.
  Ref<GameObject> old(before);
  Click("AC");
  t.Frames(1);
  EXPECT_EQ(t.game.activeSceneName(), "giris");
  EXPECT_FALSE(old);  // a new scene, not the same objects
  EXPECT_TRUE(Shown("LoadLevelgaraj"));
}

TEST_F(EntryMenuTest, PlayShowsTheOverlayFirstAndLoadsWhenTheSceneExists) {
  t.prefs.SetInt("StartMenu", 3);  // registered: PLAY goes straight to the garage
  bool built = false;
  // Takes the place of the real garage that SetUp registered, so the test can see when the scene
  // is built.
  t.game.scenes().Register("garaj", [&](Scene& s) {
    built = true;
    s.CreateObject("Garage");
  });
  EXPECT_FALSE(Shown("Loading"));
  Click("LoadLevelgaraj");
  EXPECT_TRUE(Shown("Loading"));
  // No frame has run since the press: the overlay is already up while the old scene is still
  // active.
  EXPECT_EQ(t.game.activeSceneName(), "giris");
  t.Frames(3);
  EXPECT_TRUE(built);
  EXPECT_EQ(t.game.activeSceneName(), "garaj");
}

TEST_F(EntryMenuTest, AFirstTimePlayerRegistersOnTheWayAndThenNeverAgain) {
  Click("LoadLevelgaraj");
  t.Frames(3);
  ASSERT_EQ(t.game.activeSceneName(), "Register");
  t.Frames(1);
  EXPECT_EQ(t.scene().Find("skipButton"), nullptr) << "no way past the form but filling or skip";
  auto field = [&](const char* n) { return t.scene().Find(n)->GetComponent<InputField>(); };
  field("nameInput")->SetText("Ana");
  field("ageInput")->SetText("abc");
  Click("SubmitPlayer");
  EXPECT_EQ(WidgetText(*t.scene().Find("statusTXT")), "Please fill informations or skip");
  // The name typed before the refused attempt is still in its field, so correcting the age
  // completes the form.
  field("ageInput")->SetText("25");
  Click("SubmitPlayer");
  t.Frames(3);
  ASSERT_EQ(t.game.activeSceneName(), "garaj");
  EXPECT_EQ(t.prefs.GetString("PlayerName"), "Ana");
  // Back in the entry menu, PLAY opens the garage at once.
  t.game.OpenScene("giris");
  t.Frames(1);
  Click("LoadLevelgaraj");
  t.Frames(3);
  EXPECT_EQ(t.game.activeSceneName(), "garaj");
}

TEST(EntryMenu, PlayWithoutAGarageLogsOnceAndStays) {
  // A build whose registry lacks the garage.
  test::TestGame t;
  // Only the menu is registered, so PLAY has no scene to go to.
  t.game.scenes().Register("giris", BuildEntryMenu);
  ASSERT_TRUE(t.game.OpenScene("giris"));
  t.Frames(1);
  ASSERT_EQ(ClickByName(t.scene(), "LoadLevelgaraj"), ClickResult::Clicked);
  t.Frames(3);
  EXPECT_EQ(t.game.activeSceneName(), "giris");
  // An overlay left up would cover the menu that the player stays on.
  EXPECT_EQ(t.scene().Find("Loading"), nullptr);
  EXPECT_EQ(std::count_if(t.game.log().lines().begin(), t.game.log().lines().end(),
                          [](const Log::Line& l) { return l.level == Log::Level::Error; }),
            1);
}

TEST_F(EntryMenuTest, QuitConfirmationFromTheBackKey) {
  EXPECT_FALSE(Shown("exitMenu"));
  t.game.input().PressKey(Key::Escape);
  t.Frames(1);
  EXPECT_TRUE(Shown("exitMenu"));
  Click("SetFalseexitMenu");
  EXPECT_FALSE(Shown("exitMenu"));
  // Escape was held down until now; the frame after its release lets the next press count as a new
  // one.
  t.game.input().ReleaseKey(Key::Escape);
  t.Frames(1);
  t.game.input().PressKey(Key::Escape);
  t.Frames(1);
  Click("Exit");
  EXPECT_TRUE(t.services.quitRequested());
}

// Unlike the back key, this button asks no question: the quit request is there right after the
// click.
TEST_F(EntryMenuTest, QuitButtonQuits) {
  Click("exitt");
  EXPECT_TRUE(t.game.quitRequested());
}

}  // namespace
}  // namespace hy
