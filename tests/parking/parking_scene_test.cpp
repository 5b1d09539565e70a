/*
 * Plays the driving scene frame by frame and checks what is on screen and what ends up in the
 * store, then tests level files and the shipped levels without the fixture. The store is the way
 * in: level, truck, upgrades and paint must be written before the scene is opened or loaded, since
 * the scene picks them up while it is set up. After that a test steps frames, clicks widgets by
 * name, and reads the result from the probe, from look-ups by name or tag, and from the store.
 * Autopilot runs need both the option and an engaged driver in the scene already open; scenes
 * loaded later with the option on drive themselves.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>

#include "app/levels_check.h"
#include "app/ui_access.h"
#include "parking/level_setup.h"
#include "parking/parking_manager.h"
#include "parking/vehicle_horn.h"
#include "platform/audio/audio_source.h"
#include "platform/render/material.h"
#include "platform/ui/button.h"
#include "scenes/accessory_kit.h"
#include "scenes/data_file.h"
#include "scenes/driving_kit.h"
#include "scenes/garage_data.h"
#include "scenes/level_data.h"
#include "scenes/probes.h"
#include "scenes/scenes.h"
#include "state/first_run_seed.h"
#include "support/test_game.h"
#include "vehicle/vehicle_controller.h"

namespace hy {
namespace {

// The driving scene as the game ships it, opened at a stored level.
struct ParkingScene : ::testing::Test {
  // GoogleTest builds a new fixture for each test, so the store and the game start fresh; what is
  // stored carries over only between scene loads within one test.
  test::TestGame t;
  // Has to return void, because ASSERT_TRUE leaves the function it stands in. That leaves Open
  // only: the calling test carries on after a failed open.
  void Open(int level, int truck = 0) {
    SeedFirstRun(t.prefs);  // a player's store: seeded before anything else is stored
    t.prefs.SetInt("TruckLevelID", level);
    // Kept one above the level's index, the state of a player who has just reached it. Open(0)
    // stores 1; finishing level 0 raises it to 2 and NEXT to 3.
    t.prefs.SetInt("TruckLevelNum", level + 1);
    t.prefs.SetInt("TruckID", truck);
    t.prefs.SetInt("Coins", 1000);
    // Adverts off: an interstitial at NEXT would hold the game clock these runs count on.
    t.prefs.SetInt("ads", 1);
    // OpenScene finds a scene by its registered name, so registration has to come first.
    RegisterScenes(t.game.scenes());
    ASSERT_TRUE(t.game.OpenScene("Parking"));
    t.Frames(2);  // the chase camera's second load
  }
  // Needs the parking scene to be up: the probe's result can be empty and is dereferenced here
  // without a look. RunUntilDone does the checking version.
  ParkingProbe Probe() { return *ProbeParking(t.scene()); }
  // The limit is in seconds of the game's clock, not of the wall clock, so a slow build gets the
  // same number of frames. True means the run ended, by failure as well as by success, so callers
  // still have to look at completed.
  bool RunUntilDone(float maxSeconds = 120) {
    double until = t.game.time().timeD + maxSeconds;
    while (t.game.time().timeD < until) {
      t.Frames(1);
      auto p = ProbeParking(t.scene());
      if (p && (p->completed || p->failed)) return true;
    }
    return false;
  }
};

// Look-ups by name and tag see active objects only, so a null answer means that a level is absent
// or hidden. The manager must hang directly under the level shown, be the only one, and be the one
// the class-wide instance points to.
TEST_F(ParkingScene, OnlyTheStoredLevelIsShownWithItsOwnManager) {
  Open(3);
  EXPECT_NE(t.scene().Find("Level3"), nullptr);
  // A sample of the other levels: the first two, both neighbours of level 3, and one further on.
  for (int i : {0, 1, 2, 4, 11})
    EXPECT_EQ(t.scene().Find("Level" + std::to_string(i)), nullptr) << i;
  GameObject* manager = t.scene().FindWithTag("Manager");
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->transform.parent(), &t.scene().Find("Level3")->transform);
  EXPECT_EQ(ParkingManager::instance.get(), manager->GetComponent<ParkingManager>());
  EXPECT_EQ(t.scene().FindGameObjectsWithTag("Manager").size(), 1u);
  EXPECT_NE(t.scene().FindWithTag("Player"), nullptr);
}

TEST_F(ParkingScene, TheAutopilotParksCleanlyForThreeStarsThenNextLoadsTheNextLevel) {
  Open(0);
  t.game.options().autopilot = true;
  // The option alone came too late for this scene, which is already open, so the driver is engaged
  // by hand.
  ASSERT_TRUE(EngageAutopilot(t.scene()));
  ASSERT_TRUE(RunUntilDone());
  ParkingProbe p = Probe();
  EXPECT_TRUE(p.completed);
  EXPECT_EQ(p.hits, 0);
  EXPECT_NE(t.scene().Find("star3"), nullptr);
  // Keys carry the level's index, counted from 0, and a run without a hit earns three stars.
  EXPECT_EQ(t.prefs.GetInt("Star0"), 3);
  // 1000 is what Open stored; a three-star finish pays the first entry of the level's rewards.
  EXPECT_EQ(t.prefs.GetInt("Coins"), 1000 + ShippedLevels()[0].rewards[0]);
  EXPECT_EQ(t.prefs.GetInt("TruckLevelNum"), 2);

  // NEXT: one level on; the finish wait's unlock and the button's own raise both count.
  ASSERT_EQ(ClickByName(t.scene(), "Continue"), ClickResult::Clicked);
  // The click only asks for the next scene; the frames let the load happen before Level1 is looked
  // up.
  t.Frames(2);
  EXPECT_EQ(t.prefs.GetInt("TruckLevelID"), 1);
  EXPECT_EQ(t.prefs.GetInt("TruckLevelNum"), 3);
  EXPECT_NE(t.scene().Find("Level1"), nullptr);
  // Titles count from 1 while the table counts from 0, so entry 1 reads "LEVEL 2".
  EXPECT_EQ(Probe().level, "LEVEL 2  " + ShippedLevels()[1].name);
  EXPECT_FALSE(Probe().completed);
}

// Drives the last level three times: as stored, again through NEXT, and from a stored number far
// past the table. Each time the score must land on the keys of the level actually played.
TEST_F(ParkingScene, AfterTheLastLevelNextReplaysItAndScoresGoToTheLevelShown) {
  const int last = static_cast<int>(ShippedLevels().size()) - 1;
  // The index NEXT would reach if it did not stop at the end of the table; no key may ever be
  // written for it.
  const std::string L = std::to_string(last), beyond = std::to_string(last + 1);
  Open(last);
  t.game.options().autopilot = true;
  ASSERT_TRUE(EngageAutopilot(t.scene()));
  ASSERT_TRUE(RunUntilDone());
  ASSERT_TRUE(Probe().completed);
  EXPECT_EQ(t.prefs.GetInt("TruckLevelNum"), last + 2);  // the last level passed
  EXPECT_EQ(t.prefs.GetInt("PassedLevels"), 1);
  ASSERT_EQ(ClickByName(t.scene(), "Continue"), ClickResult::Clicked);
  t.Frames(2);
  EXPECT_EQ(t.prefs.GetInt("TruckLevelID"), last);
  // Unlike on earlier levels, NEXT adds nothing here: Open stored last + 1, the finish made it
  // last + 2, and there it stays.
  EXPECT_EQ(t.prefs.GetInt("TruckLevelNum"), last + 2);
  EXPECT_NE(t.scene().Find("Level" + L), nullptr);
  t.prefs.SetFloat("TruckMinutes" + L, 0);  // so that the replay's time is the better one
  // Lowered so that the 3 checked below can only come from the replay.
  t.prefs.SetInt("Star" + L, 1);
  // No new call to EngageAutopilot: the option is still on, and the reloaded scene starts its own
  // driver.
  ASSERT_TRUE(RunUntilDone());
  ASSERT_TRUE(Probe().completed);
  EXPECT_EQ(t.prefs.GetInt("Star" + L), 3);
  EXPECT_FLOAT_EQ(t.prefs.GetFloat("TruckMinutes" + L), Probe().minutes);
  // Replaying a level does not count it as passed twice, while TotalPassed counts each finished
  // run.
  EXPECT_EQ(t.prefs.GetInt("PassedLevels"), 1);
  EXPECT_EQ(t.prefs.GetInt("TotalPassed"), 2);

  // A stored level beyond the table (an older save) plays and scores the last level.
  t.prefs.SetInt("TruckLevelID", 57);
  t.prefs.SetInt("Star" + L, 1);
  // Loaded directly, since Open would write the level keys again.
  t.game.LoadScene("Parking");
  t.Frames(2);
  ASSERT_TRUE(RunUntilDone());
  EXPECT_EQ(t.prefs.GetInt("Star" + L), 3);
  for (const std::string& key :
       {"Star" + beyond, "TruckMinutes" + beyond, "TruckSeconds" + beyond, std::string("Star57")})
    EXPECT_FALSE(t.prefs.HasKey(key)) << key;
  ASSERT_EQ(ClickByName(t.scene(), "Continue"), ClickResult::Clicked);
  // Read without stepping a frame: the click itself stores the corrected number, so 57 is replaced
  // by the last index at once.
  EXPECT_EQ(t.prefs.GetInt("TruckLevelID"), last);
  EXPECT_EQ(t.prefs.GetInt("TruckLevelNum"), last + 2);
}

TEST_F(ParkingScene, RetryFromThePauseMenuReloadsTheSameLevel) {
  Open(2);
  // Escape is ignored while the fade runs, as PauseWaitsForTheStartFade checks, so the fade has to
  // be waited out first.
  t.Seconds(3.5f);  // the start fade is over
  t.game.input().PressKey(Key::Escape);
  t.Frames(1);
  EXPECT_NE(t.scene().Find("PauseMenu"), nullptr);
  EXPECT_EQ(t.game.time().timeScale, 0);
  ASSERT_EQ(ClickByName(t.scene(), "PauseRetry"), ClickResult::Clicked);
  // The loading text appears within the click, before any frame. A widget without text becomes ""
  // and fails the comparison instead of throwing.
  EXPECT_EQ(WidgetText(*t.scene().FindIncludingInactive("LoadingText")).value_or(""),
            "Please Wait...");
  t.Frames(2);
  // The pause had set the time scale to 0; without a reset on reload the level would come up
  // frozen.
  EXPECT_EQ(t.game.time().timeScale, 1);
  EXPECT_NE(t.scene().Find("Level2"), nullptr);
  EXPECT_EQ(t.prefs.GetInt("TruckLevelID"), 2);
}

// Escape opens the pause menu over the finish and failure screens too, so a script clicking a
// button by its name must not find one of theirs.
TEST_F(ParkingScene, PauseMenuButtonsHaveNamesOfTheirOwn) {
  Open(0);
  auto buttonsUnder = [&](const char* menu) {
    std::set<std::string> names;
    // A std::function rather than a plain lambda, because the walk calls itself for each child.
    std::function<void(Transform&)> walk = [&](Transform& at) {
      if (at.gameObject().GetComponent<Button>()) names.insert(at.gameObject().name);
      for (Transform* child : at.children())
        walk(*child);
    };
    // The menus are hidden until they are opened, so the ordinary look-up would return null here.
    walk(t.scene().FindIncludingInactive(menu)->transform);
    return names;
  };
  // Compared as a whole set below: adding a button anywhere under the pause menu means extending
  // the list.
  std::set<std::string> pause = buttonsUnder("PauseMenu");
  // The pause menu's own buttons, and the settings it opens.
  EXPECT_EQ(pause, (std::set<std::string>{"Resume", "PauseRetry", "Exit", "OpenSettings",
                                          "CloseSettings", "OpenEraseConfirm", "CloseEraseConfirm",
                                          "delete", "low", "med", "yuksek", "SelectControl0",
                                          "SelectControl1", "SelectControl3"}));
  for (const char* screen : {"FinishMenu", "FailedMenu"})
    for (const std::string& name : buttonsUnder(screen))
      EXPECT_EQ(pause.count(name), 0u) << name << " is on the pause menu and on " << screen;
}

// Only the two frames of Open have passed when Escape is pressed, so the fade is still on screen
// and must swallow the key.
TEST_F(ParkingScene, PauseWaitsForTheStartFade) {
  Open(0);
  t.game.input().PressKey(Key::Escape);
  t.Frames(1);
  EXPECT_EQ(t.scene().Find("PauseMenu"), nullptr);
  EXPECT_NE(t.scene().Find("startFade"), nullptr);
}

// Out-of-range numbers are clamped when read and never written back: 57 shows the last level, -10
// shows Level0, and the store keeps 57 and -10.
TEST_F(ParkingScene, StoredNumbersOutsideTheTablesUseTheNearestAndStayStored) {
  Open(57, 9);
  const std::string last = "Level" + std::to_string(ShippedLevels().size() - 1);
  EXPECT_NE(t.scene().Find(last), nullptr);
  EXPECT_NE(t.scene().FindWithTag("Player"), nullptr);
  EXPECT_EQ(t.prefs.GetInt("TruckLevelID"), 57);
  EXPECT_EQ(t.prefs.GetInt("TruckID"), 9);
  t.prefs.SetInt("TruckLevelID", -10);  // Continueson() below level 10
  t.game.LoadScene("Parking");
  t.Frames(2);
  EXPECT_NE(t.scene().Find("Level0"), nullptr);
  EXPECT_EQ(t.prefs.GetInt("TruckLevelID"), -10);
}

TEST_F(ParkingScene, UpgradesApplyAndALevelBeyondItsTableUsesTheLast) {
  // Stored ahead of Open because the truck is set up during loading; the seeding inside Open
  // leaves these keys as they are. The 1 in each key is the truck's index.
  t.prefs.SetInt("Engine1", 3);
  t.prefs.SetInt("Speed1", 99);
  t.prefs.SetInt("Brake1", -4);
  Open(0, 1);
  auto* truck = t.scene().FindWithTag("Player")->GetComponent<VehicleController2017>();
  const TruckSpec& spec = ShippedTrucks()[1];
  // Step 3 lies inside the table and is used as it is; 99 falls back to the last entry and -4 to
  // the first.
  EXPECT_FLOAT_EQ(truck->enginePower, spec.enginePower[3]);
  EXPECT_FLOAT_EQ(truck->maxSpeed, spec.maxSpeed.back());
  EXPECT_FLOAT_EQ(truck->brakePower, spec.brakePower.front());
  EXPECT_EQ(t.prefs.GetInt("Speed1"), 99);
}

// Truck 9 is replaced by the last truck, and the upgrades and horn must then come from that
// truck's keys. The keys for 9 are decoys with other values, so reading the wrong set shows up in
// each check.
TEST_F(ParkingScene, AStoredTruckBeyondTheGarageDrivesTheNearestTruckWithItsOwnKeys) {
  const int last = static_cast<int>(ShippedTrucks().size()) - 1;
  const std::string T = std::to_string(last);
  struct Key {
    std::string key;
    int value;
  } keys[] = {{"Engine" + T, 3}, {"Speed" + T, 2}, {"Brake" + T, 1}, {T + "HornID", 2},
              {"Engine9", 7},    {"Speed9", 8},    {"Brake9", 9},    {"9HornID", 1}};
  for (const Key& k : keys)
    t.prefs.SetInt(k.key, k.value);
  Open(0, 9);
  GameObject* player = t.scene().FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  auto* truck = player->GetComponent<VehicleController2017>();
  const TruckSpec& spec = ShippedTrucks()[static_cast<size_t>(last)];
  EXPECT_FLOAT_EQ(truck->enginePower, spec.enginePower[3]);
  EXPECT_FLOAT_EQ(truck->maxSpeed, spec.maxSpeed[2]);
  EXPECT_FLOAT_EQ(truck->brakePower, spec.brakePower[1]);
  auto* horn = t.scene().FindObjectOfType<VehicleHorn>();
  ASSERT_NE(horn, nullptr);
  horn->HornOn();
  ASSERT_NE(horn->hornSource.get(), nullptr);
  // The last truck's key holds 2 and the decoy holds 1, so clip 1 here would mean the horn was
  // looked up under the raw stored number.
  EXPECT_EQ(horn->hornSource->clip(), HornClips()[2]);
  EXPECT_EQ(t.prefs.GetInt("TruckID"), 9);  // the fallback does not rewrite the store
}

TEST_F(ParkingScene, EveryColourOfThePaintShopIsDriven) {
  const auto& paint = ShippedGarage().paint;
  // Each colour indexes the paint list without a check, so the list needs at least nine entries.
  for (int colour : {0, 7, 8}) {
    // Done before the colour is written, so that the seeding inside Open is a repeat and does not
    // put the default back.
    SeedFirstRun(t.prefs);  // seeds TruckColor1 itself on the first pass
    t.prefs.SetInt("TruckColor1", colour);
    Open(0, 1);
    GameObject* player = t.scene().FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetComponent<ColorLoader>()->mat->color, paint[static_cast<size_t>(colour)])
        << colour;
  }
}

TEST(LevelFiles, AMissingOrWrongFieldNamesTheFileAndTheField) {
  // The process id keeps test processes running side by side from sharing a directory.
  auto dir =
      std::filesystem::temp_directory_path() / ("haulyard_levels_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string good = R"({"name": "T", "rewards": [3,2,1,0], "spawns": [{"at": [0,0]}],
    "bay": {"at": [0,30], "width": 4}, "props": [], "path": [{"points": [[0,30]]}]})";
  // Each text is the good level with one thing spoiled, or a short one of its own; an empty
  // fragment means the file must load. The count given to replace has to equal the length of the
  // text searched for: "width": 4 with its quotes is 10 characters.
  struct Case {
    std::string text;
    std::string fragment;
  } cases[] = {
      {good, ""},
      {R"({"name": "T"})", "field 'rewards' is missing"},
      {R"({"name": "T", "rewards": [3,2,1], "spawns": [], "bay": {}, "props": [], "path": []})",
       "field 'rewards'"},
      {std::string(good).replace(good.find("\"width\": 4"), 10, "\"width\": \"4\""),
       "field 'bay.width' must be a number"},
      {std::string(good).replace(good.find("\"props\": []"), 11,
                                 R"("props": [{"kind": "tree", "at": [1,1]}])"),
       "field 'props[0].kind'"},
      {std::string(good).replace(good.find("[[0,30]]"), 8, "[[0]]"), "field 'path[0].points[0]'"},
      {"{not json", "not valid JSON"},
  };
  for (auto& c : cases) {
    auto file = dir / "level.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadLevel reads it. Opening it again truncates the previous case.
    std::ofstream(file) << c.text;
    try {
      LoadLevel(file);
      EXPECT_TRUE(c.fragment.empty()) << "accepted: " << c.text;
    } catch (const DataError& e) {
      // The message must name both the file and the field; any other exception type is not caught
      // here and fails the test.
      std::string what = e.what();
      EXPECT_FALSE(c.fragment.empty()) << what;
      EXPECT_NE(what.find(file.string()), std::string::npos) << what;
      EXPECT_NE(what.find(c.fragment), std::string::npos) << what;
    }
  }
  std::filesystem::remove_all(dir);
}

// Every shipped level, with every truck of the garage, driven by the autopilot: completed,
// no hit, and within the time limit where there is one. One test per truck, so that each fits
// the test timeout on a sanitizer build.
class ShippedLevelsWithTruck : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevelsWithTruck, EveryLevelIsCompletedWithoutAHit) {
  const int truck = GetParam();
  // Stops a garage with fewer trucks than the range below from being indexed past its end.
  ASSERT_LT(static_cast<size_t>(truck), ShippedTrucks().size());
  // The checks inside are EXPECT, so one failing level does not hide the levels after it.
  for (size_t level = 0; level < ShippedLevels().size(); ++level) {
    LevelRun run = DriveLevel(static_cast<int>(level), truck);
    EXPECT_TRUE(run.completed) << "level " << level << " truck " << truck << ": " << run.problem;
    EXPECT_EQ(run.hits, 0) << "level " << level << " truck " << truck;
  }
}

// The end is exclusive, so this gives trucks 0 to 4; a sixth truck is driven only once the range
// is widened.
INSTANTIATE_TEST_SUITE_P(EveryTruck, ShippedLevelsWithTruck, ::testing::Range(0, 5));

}  // namespace
}  // namespace hy
