/*
 * Covers what MainUtility does when a scene opens and when keys are pressed. On an empty store it
 * writes the starting state, and it does so early enough for the Start of other components to read
 * it. Later openings leave the player's values alone until the store is wiped. The tests also
 * cover the quit menu on the back key and the developer keys.
 */
#include <gtest/gtest.h>

#include "menus/main_utility.h"
#include "support/test_game.h"

namespace hy {
namespace {

struct SeedTest : ::testing::Test {
  test::TestGame t;
  GameObject* exitMenu = nullptr;
  // Only registers the scene, so a test can look at or change the store before the first opening
  // runs the seed. The builder runs again at each opening and renews exitMenu.
  void SetUp() override {
    t.game.scenes().Register("menu", [&](Scene& s) {
      exitMenu = s.CreateObject("exitMenu");
      exitMenu->SetActive(false);
      s.CreateObject("MainUtility")->AddComponent<MainUtility>()->exitMenu = exitMenu;
    });
  }
  void OpenMenu() {
    t.game.OpenScene("menu");
    t.Frames(1);
  }
};

TEST_F(SeedTest, FreshStoreGetsTheStartingState) {
  EXPECT_EQ(t.prefs.GetInt("Coins"), 0);
  OpenMenu();
  struct Case {
    const char* key;
    int value;
  } cases[] = {{"FirstRun", 3},    {"Coins", 1400},    {"Truck0", 3},        {"TruckLevelNum", 1},
               {"LevelXP", 1},     {"TruckColor0", 0}, {"TruckColor1", 1},   {"AmbientSound", 3},
               {"CarLevelNum", 1}, {"BusLevelNum", 1}, {"Sea", 3},           {"Car0", 3},
               {"Bus0", 3},        {"0Ring0", 3},      {"9Roof0", 3},        {"5Horn0", 3},
               {"5Horn1", 0},      {"0Rings0", 0},     {"0Ringsticker0", 0}, {"10Ring0", 0},
               {"Truck1", 0}};
  // Rows with 0 mix keys written as 0 with keys never written, which read alike. The two HasKey
  // checks after the loop tell them apart.
  for (auto c : cases)
    EXPECT_EQ(t.prefs.GetInt(c.key), c.value) << c.key;
  EXPECT_TRUE(t.prefs.HasKey("TruckColor0"));  // written, even though it is 0
  EXPECT_FALSE(t.prefs.HasKey("5Horn1"));
  // Ten trucks, five kinds each: every seeded accessory key and nothing else of that shape.
  int accessories = 0;
  // Accessory keys start with the truck's digit, so 10 trucks with 5 kinds give 50. The cast is
  // needed because isdigit is undefined for negative char values.
  for (auto& [key, value] : t.prefs.Entries())
    if (!key.empty() && std::isdigit(static_cast<unsigned char>(key[0]))) ++accessories;
  EXPECT_EQ(accessories, 50);
}

// A balance of 3 is far below the starting 1400 and still is not topped up.
TEST_F(SeedTest, SecondOpeningChangesNothing) {
  OpenMenu();
  t.prefs.SetInt("Coins", 3);
  t.prefs.SetInt("Truck2", 3);
  OpenMenu();
  EXPECT_EQ(t.prefs.GetInt("Coins"), 3);
  EXPECT_EQ(t.prefs.GetInt("Truck2"), 3);
}

// The wipe also clears the mark of the first run, so the next opening seeds again. Truck 3 was the
// player's own gain and stays gone.
TEST_F(SeedTest, AfterAWipeTheNextMenuSeedsAgain) {
  OpenMenu();
  t.prefs.SetInt("Truck3", 3);
  t.prefs.SetInt("Coins", 99);
  t.prefs.DeleteAll();
  EXPECT_EQ(t.prefs.GetInt("Truck0"), 0);
  OpenMenu();
  EXPECT_EQ(t.prefs.GetInt("Coins"), 1400);
  EXPECT_EQ(t.prefs.GetInt("Truck0"), 3);
  EXPECT_EQ(t.prefs.GetInt("Truck3"), 0);
}

TEST_F(SeedTest, SeedRunsBeforeAnyStartOfTheScene) {
  // A component that reads the balance in Start (as the garage carousel does) sees the seed.
  struct Reader : Component {
    // Tells a Start that never ran, -1, from one that ran on an unseeded store, 0.
    int seen = -1;
    void Start() override { seen = prefs().GetInt("Coins"); }
  };
  Reader* reader = nullptr;
  t.game.scenes().Register("both", [&](Scene& s) {
    // The reader is created first on purpose, so the order of creation cannot be what lets it see
    // the seed.
    reader = s.CreateObject("reader")->AddComponent<Reader>();
    s.CreateObject("MainUtility")->AddComponent<MainUtility>();
  });
  t.game.OpenScene("both");
  t.Frames(1);
  EXPECT_EQ(reader->seen, 1400);
}

// The menu flips on the press and not while the key is held, so the key has to be released before
// it can flip the menu back.
TEST_F(SeedTest, BackKeyTogglesTheQuitMenu) {
  OpenMenu();
  t.game.input().PressKey(Key::Escape);
  t.Frames(1);
  EXPECT_TRUE(exitMenu->activeSelf());
  t.game.input().ReleaseKey(Key::Escape);
  t.Frames(1);
  EXPECT_TRUE(exitMenu->activeSelf());  // held, not pressed again
  t.game.input().PressKey(Key::Escape);
  t.Frames(1);
  EXPECT_FALSE(exitMenu->activeSelf());
}

TEST_F(SeedTest, DeveloperKeysOnlyWithTheSwitch) {
  OpenMenu();
  t.game.input().PressKey(Key::H);
  t.Frames(1);
  EXPECT_EQ(t.prefs.GetInt("Coins"), 1400);

  // The switch is an option given when the game is built, so this half needs a second game with
  // its own store.
  GameOptions dev;
  dev.devKeys = true;
  test::TestGame d(dev);
  d.Open("menu", [](Scene& s) { s.CreateObject("MainUtility")->AddComponent<MainUtility>(); });
  d.game.input().PressKey(Key::E);
  d.Frames(1);
  // The seed gives 1400 and the key adds 14000.
  EXPECT_EQ(d.prefs.GetInt("Coins"), 15400);
  // E is let go so that the next frame brings only the wipe.
  d.game.input().ReleaseKey(Key::E);
  d.game.input().PressKey(Key::H);
  d.Frames(1);
  EXPECT_FALSE(d.prefs.HasKey("Coins"));
  EXPECT_TRUE(d.game.log().Contains("deleted"));
}

}  // namespace
}  // namespace hy
