/*
 * Opens scenes on a preference store and checks the starting values they leave there. One test
 * gives each of six scenes an empty store; the other wipes a used store from Shop, then follows
 * the button to garaj. Both compare the result through ExpectSeeded, whose label says which step
 * failed.
 */
#include <gtest/gtest.h>

#include "app/ui_access.h"
#include "platform/core/game.h"
#include "platform/input/input.h"
#include "scenes/scenes.h"
#include "support/test_game.h"

namespace hy {
namespace {

// What a new player owns, whichever scene opened first.
void ExpectSeeded(const PrefStore& prefs, const std::string& where) {
  struct Case {
    const char* key;
    int value;
  } cases[] = {{"FirstRun", 3}, {"Coins", 1400},     {"TruckLevelNum", 1}, {"LevelXP", 1},
               {"Truck0", 3},   {"AmbientSound", 3}, {"0Ring0", 3},        {"9Roof0", 3},
               {"5Horn0", 3},   {"TruckColor1", 1}};
  // EXPECT lets the loop go on after a mismatch, so one run reports every wrong key.
  for (const Case& c : cases)
    EXPECT_EQ(prefs.GetInt(c.key), c.value) << c.key << " after " << where;
}

TEST(FirstScene, AnySceneOpenedFirstOnAFreshStoreSeedsTheWholeStartingState) {
  for (const char* scene : {"giris", "garaj", "Garage", "Shop", "Parking", "Yard"}) {
    // A new game and store per scene, so no scene passes on values an earlier one seeded.
    test::TestGame t;
    RegisterScenes(t.game.scenes());
    ASSERT_TRUE(t.game.OpenScene(scene));
    t.Frames(3);
    ExpectSeeded(t.prefs, scene);
  }
}

TEST(FirstScene, TheCoinShopsWipeIsSeededAgainByTheGarageItLeadsTo) {
  GameOptions dev;
  dev.devKeys = true;
  test::TestGame t(dev);
  RegisterScenes(t.game.scenes());
  t.game.OpenScene("giris");
  t.Frames(1);
  // Truck2 is not among the seeded keys checked above, so reading 0 at the end shows the old value
  // went, not just that the seed was written over it.
  t.prefs.SetInt("Truck2", 3);
  t.game.OpenScene("Shop");
  t.Frames(1);
  t.game.input().PressKey(Key::H);
  t.Frames(1);
  t.game.input().ReleaseKey(Key::H);
  t.Frames(1);
  EXPECT_FALSE(t.prefs.HasKey("FirstRun"));  // a wipe does not reseed at once
  ASSERT_EQ(ClickByName(t.scene(), "LoadLevelgaraj"), ClickResult::Clicked);
  t.Frames(4);
  ASSERT_EQ(t.game.activeSceneName(), "garaj");
  ExpectSeeded(t.prefs, "the wipe");
  EXPECT_EQ(t.prefs.GetInt("Truck2"), 0);
  // Seeded once: the next scene keeps what the player does with the starting coins.
  t.prefs.SetInt("Coins", 7);
  t.game.OpenScene("giris");
  t.Frames(1);
  // A second seeding would put back 1400.
  EXPECT_EQ(t.prefs.GetInt("Coins"), 7);
}

}  // namespace
}  // namespace hy
