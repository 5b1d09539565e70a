/*
 * Drives a parking manager through whole runs of a level, frame by frame, and reads the outcome
 * from labels, shown menus and stored preferences. The fixture starts with a scene already open; a
 * test that needs other values calls Reset, writes its preferences, and then calls Open, whose
 * callback sets the manager's fields. After one frame, Hold(true) starts the four-second hold that
 * ends in FinisheD, the reward, the star and the unlock. The clock works against that hold:
 * whichever ends first decides between the finish and the failed screen.
 */
#include <gtest/gtest.h>

#include <limits>

#include "parking/collision_items.h"
#include "parking/level_setup.h"
#include "parking/manager_fixture.h"
#include "parking/result_screens.h"
#include "platform/physics/collision.h"

namespace hy {
namespace {

using test::ManagerScene;

// The run has no hits and level 0 is stored, so the reward is 3 and the star goes under "Star0".
// It is also the highest open level, so the open count moves from 1 to 2.
TEST_F(ManagerScene, FourSecondHoldCompletesAndScoresThreeStars) {
  t().prefs.SetInt("TruckLevelNum", 1);
  t().Frames(1);
  EXPECT_EQ(Label("CountDownText"), "3");
  Hold(true);
  std::vector<std::string> shown;
  // The bound of 300 frames, five seconds at 60 a second, ends the loop even if the hold never
  // completes.
  for (int i = 0; i < 60 * 5 && !m->FinisheD(); ++i) {
    t().Frames(1);
    // Only changes of the label are recorded, so the list compares the order of the countdown and
    // not how long each number stays. The empty() test must come first, as back() on an empty
    // vector is undefined.
    if (shown.empty() || shown.back() != Label("CountDownText"))
      shown.push_back(Label("CountDownText"));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0"}));
  EXPECT_TRUE(m->FinisheD());
  EXPECT_TRUE(Shown("FinishMenu"));
  EXPECT_FALSE(Shown("TimerCountMen"));
  EXPECT_FALSE(Shown("Controller"));
  EXPECT_TRUE(Shown("star3"));
  EXPECT_EQ(Label("FinishScoreText"), "3");
  EXPECT_EQ(t().prefs.GetInt("Coins"), 3);
  EXPECT_EQ(t().prefs.GetInt("LevelXP"), 3);
  EXPECT_EQ(t().prefs.GetInt("Star0"), 3);
  EXPECT_EQ(t().prefs.GetInt("TotalPassed"), 1);
  EXPECT_EQ(t().prefs.GetInt("TruckLevelNum"), 2);
  EXPECT_EQ(t().prefs.GetInt("PassedLevels"), 1);
  EXPECT_TRUE(player->GetComponent<Rigidbody>()->isKinematic());
  // The bay is green once the level is complete; a broken hold turns it white again, as the next
  // test checks.
  EXPECT_EQ(m->ParkRenderer->material().color, (Color{0, 1, 0, 1}));
  // Scored once: holding on changes nothing more.
  t().Seconds(5);
  EXPECT_EQ(t().prefs.GetInt("TotalPassed"), 1);
}

TEST_F(ManagerScene, ABrokenHoldStartsAgainFromThree) {
  t().Frames(1);
  Hold(true);
  t().Seconds(3.9f);
  EXPECT_FALSE(m->FinisheD());
  // Dropping this one flag is enough to break the hold: the countdown returns to 3 and its panel
  // hides.
  m->tBack = false;
  t().Frames(1);
  EXPECT_EQ(Label("CountDownText"), "3");
  EXPECT_FALSE(Shown("TimerCountMen"));
  EXPECT_EQ(m->ParkRenderer->material().color, (Color{1, 1, 1, 1}));
  // The "3" is written only over another text, but over any other text.
  t().scene().FindIncludingInactive("CountDownText")->GetComponent<Text>()->text = "?";
  t().Frames(1);
  EXPECT_EQ(Label("CountDownText"), "3");
  Hold(true);
  // Together with the first hold this makes 7.8 s, so a hold that kept its earlier time would
  // already be complete.
  t().Seconds(3.9f);
  EXPECT_FALSE(m->FinisheD());  // not 4 s after the first start
  t().Seconds(0.2f);
  EXPECT_TRUE(m->FinisheD());
}

// The score labels are compared exactly, with the dollar sign and the leading space. Three hits
// still pass the level, but earn no star and no coins.
TEST_F(ManagerScene, RewardRowsByHitCount) {
  struct Case {
    int hits;
    const char* score;
    const char* star;  // nullptr: none
    int stars;         // stored, or the value already there
    int coins;
  } cases[] = {{0, "3", "star3", 3, 3},
               {1, "$2", "star2", 2, 2},
               {2, " 1", "star1", 1, 1},
               {3, "0", nullptr, 7, 0}};
  for (auto c : cases) {
    // A fresh start for each case lets Coins and TotalPassed be checked as absolute values and not
    // as sums over the cases.
    Reset();
    // No reward row stores a 7, so finding it after three hits proves that Star0 was not written.
    // In the other rows it is replaced, even though the new star count is lower.
    t().prefs.SetInt("Star0", 7);
    Open([&](ParkingManager& pm) { pm.CollisionCount = c.hits; });
    t().Frames(1);
    Hold(true);
    t().Seconds(4.2f);
    ASSERT_TRUE(m->FinisheD()) << c.hits;
    EXPECT_EQ(Label("FinishScoreText"), c.score) << c.hits;
    // All three stars are checked, so a second one left showing fails too. The null test in the
    // loop guards the std::string, which must not be built from a null pointer.
    for (const char* s : {"star1", "star2", "star3"})
      EXPECT_EQ(Shown(s), c.star && std::string(c.star) == s) << c.hits << " " << s;
    EXPECT_EQ(t().prefs.GetInt("Star0"), c.stars) << c.hits;
    EXPECT_EQ(t().prefs.GetInt("Coins"), c.coins) << c.hits;
    EXPECT_EQ(t().prefs.GetInt("TotalPassed"), 1);
  }
}

// Minutes decide first and seconds only break a tie. A stored 2:05 beats a run of 1:50 although 50
// is more than 5, while 1:30.4 replaces 1:20 because the minutes are equal.
TEST_F(ManagerScene, BestTimeKeepsTheMostTimeLeftMinutesFirst) {
  struct Case {
    float storedMin, storedSec, runMin, runSec, wantMin, wantSec;
    const char* best;
  } cases[] = {
      {0, 0, 1, 30.4f, 1, 30.4f, " 01:30"},   // first completion
      {1, 20, 1, 30.4f, 1, 30.4f, " 01:30"},  // same minutes, more seconds
      {1, 20, 2, 5, 2, 5, " 02:05"},          // more minutes
      {2, 5, 1, 50, 2, 5, " 02:05"},          // worse: unchanged
      {1, 40, 1, 30, 1, 40, " 01:40"},        // same minutes, fewer seconds: unchanged
  };
  for (auto c : cases) {
    Reset();
    // The level's number is the suffix of the keys, hence TruckMinutes4 and TruckSeconds4 below.
    t().prefs.SetInt("TruckLevelID", 4);
    t().prefs.SetFloat("TruckMinutes4", c.storedMin);
    t().prefs.SetFloat("TruckSeconds4", c.storedSec);
    // No time limit is set, so the clock stands still and these values reach the scoring unchanged
    // by the 4.2 s of holding.
    Open([&](ParkingManager& pm) {
      pm.minutes = c.runMin;
      pm.seconds = c.runSec;
    });
    t().Frames(1);
    Hold(true);
    t().Seconds(4.2f);
    ASSERT_TRUE(m->FinisheD());
    EXPECT_FLOAT_EQ(t().prefs.GetFloat("TruckMinutes4"), c.wantMin)
        << c.storedMin << ":" << c.storedSec;
    EXPECT_FLOAT_EQ(t().prefs.GetFloat("TruckSeconds4"), c.wantSec)
        << c.storedMin << ":" << c.storedSec;
    EXPECT_EQ(Label("bestTime"), c.best);
    EXPECT_EQ(Label("currentTime").front(), '0');  // no leading space
  }
}

// Levels count from 0 but the open count from 1, so level 3 with 4 open is the highest one, and
// finishing it opens a fifth. Level 1 with 5 open is a replay and changes neither number.
TEST_F(ManagerScene, UnlocksOnlyFromTheHighestOpenLevel) {
  struct Case {
    int level, unlocked, wantUnlocked, wantPassed;
  } cases[] = {{3, 4, 5, 1}, {1, 5, 5, 0}};
  for (auto c : cases) {
    Reset();
    t().prefs.SetInt("TruckLevelID", c.level);
    t().prefs.SetInt("TruckLevelNum", c.unlocked);
    Open();
    t().Frames(1);
    Hold(true);
    t().Seconds(4.2f);
    EXPECT_EQ(t().prefs.GetInt("TruckLevelNum"), c.wantUnlocked);
    EXPECT_EQ(t().prefs.GetInt("PassedLevels"), c.wantPassed);
  }
}

// Each counter is stored at or just below 2147483647 and then raised by the call that owns it.
// Coins shows the size of the step: 2147483640 plus 30 would pass the limit by 23, and must stop
// at it.
TEST_F(ManagerScene, EveryCounterStopsAtTheThirtyTwoBitLimit) {
  constexpr int kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    const char* key;
    int stored;
  } cases[] = {{"Coins", 2147483640},      {"LevelXP", kMax - 1},   {"TotalPassed", kMax},
               {"TruckLevelID", kMax - 1}, {"TruckLevelNum", kMax}, {"PassedLevels", kMax},
               {"TotalCollisions", kMax},  {"TotalFailed", kMax}};
  Reset();
  for (const Case& c : cases)
    t().prefs.SetInt(c.key, c.stored);
  // Filled in by the scene callback while Open runs, so it may be used only after that.
  GameObject* car = nullptr;
  Open([](ParkingManager& pm) { pm.CollisionScore1 = 30; },
       [&](Scene& s) -> GameObject* {
         car = s.CreateObject("ParkedCar");
         car->AddComponent<CollisionItemCar>();
         return nullptr;
       });
  t().Frames(1);
  Collision hit;
  hit.collider = player->GetComponent<BoxCollider>();
  car->GetComponent<CollisionItemCar>()->OnCollisionEnter(hit);  // TotalCollisions
  m->TimeFailed();                                               // TotalFailed
  // A failed level does not complete, so the extra time has to be granted before the hold below
  // can score.
  m->surever();
  Hold(true);
  t().Seconds(4.2f);  // the reward of 30 on Coins and LevelXP, TotalPassed and the unlock
  ASSERT_TRUE(m->FinisheD());
  // TruckLevelID, with no level table to stop it: the second press in one frame passes the limit.
  m->levelbasarili();
  m->levelbasarili();
  for (const Case& c : cases)
    EXPECT_EQ(t().prefs.GetInt(c.key), kMax) << c.key;
}

// The scene has three levels, so the valid numbers are 0 to 2, and a stored 9 comes back as 2.
// Continue also raises the open count to cover the level it moves to, from 2 to 3 in the first
// case; levelbasarili moves the level alone, so 0 with 1 open becomes 1 with 1 open.
TEST_F(ManagerScene, LevelStepsStayWithinTheLevelsOfTheScene) {
  enum Action { kNext, kNextFromManager, kBackTen };
  struct Case {
    int storedLevel, unlocked;
    Action action;
    int wantLevel, wantUnlocked;
  } cases[] = {
      {1, 2, kNext, 2, 3},
      {2, 4, kNext, 2, 4},  // the last level replays
      {9, 3, kNext, 2, 3},
      {1, 30, kNext, 2, 30},  // beyond the table; all open
      {0, 1, kNextFromManager, 1, 1},
      {2, 3, kNextFromManager, 2, 3},
      {1, 3, kBackTen, 0, 1},
      {0, 30, kBackTen, 0, 30},  // level 0 stays open
  };
  for (const Case& c : cases) {
    Reset();
    t().prefs.SetInt("TruckLevelID", c.storedLevel);
    t().prefs.SetInt("TruckLevelNum", c.unlocked);
    Success* results = nullptr;
    Open({}, [&](Scene& s) -> GameObject* {
      // This table is what bounds the steps; without it, as in the test before, the level number
      // climbs to the integer limit.
      auto* loader = s.CreateObject("LevelLoader")->AddComponent<LevelLoader>();
      for (int i = 0; i < 3; ++i)
        loader->Levels.push_back(s.CreateObject("Level" + std::to_string(i)));
      results = s.CreateObject("Results")->AddComponent<Success>();
      return nullptr;
    });
    t().Frames(1);
    switch (c.action) {
      case kNext:
        results->Continue();
        break;
      case kNextFromManager:
        m->levelbasarili();
        break;
      case kBackTen:
        results->Continueson();
        break;
    }
    EXPECT_EQ(t().prefs.GetInt("TruckLevelID"), c.wantLevel) << c.storedLevel << " " << c.action;
    EXPECT_EQ(t().prefs.GetInt("TruckLevelNum"), c.wantUnlocked)
        << c.storedLevel << " " << c.action;
  }
}

TEST_F(ManagerScene, TimeLimitFailsOnceAtZeroAndExtraTimeResumesFrom459) {
  Reset();
  Open([](ParkingManager& pm) {
    pm.timeLimit = true;
    pm.minutes = 0;
  });
  t().Frames(1);
  EXPECT_TRUE(Shown("TimeDownMenu"));
  // The seconds start at 59 when a test leaves them alone. After one frame and 30 s a little under
  // 29 are left, and the label cuts off the fraction, so it reads 28.
  t().Seconds(30);
  EXPECT_EQ(Label("ClockText"), "00:28");
  t().Seconds(30);
  EXPECT_TRUE(Shown("FailedMenu"));
  EXPECT_EQ(Label("ClockText"), "00:00");
  t().Seconds(10);
  EXPECT_EQ(t().prefs.GetInt("TotalFailed"), 1);  // once per expiry
  m->surever();
  EXPECT_FALSE(Shown("FailedMenu"));
  EXPECT_TRUE(t().game.log().Contains("sure verildi"));
  // Two frames take the granted 4:59 just below 59 s, which the label shows as 58.
  t().Frames(2);
  EXPECT_EQ(Label("ClockText"), "04:58");
  EXPECT_FLOAT_EQ(m->minutes, 4);
}

// The clock text is made again only when the whole seconds or the minutes change; a label that
// someone wrote over within a second still shows the time from the next frame.
TEST_F(ManagerScene, ClockShowsEachSecondAndComesBackOverAnOverwrittenLabel) {
  Reset();
  Open([](ParkingManager& pm) {
    pm.timeLimit = true;
    pm.minutes = 1;
    // Starting on a half second keeps every reading below away from a change of second, so a frame
    // more or less cannot alter the label.
    pm.seconds = 10.5f;
  });
  t().Frames(1);
  EXPECT_EQ(Label("ClockText"), "01:10");
  t().scene().FindIncludingInactive("ClockText")->GetComponent<Text>()->text = "?";
  t().Frames(1);
  EXPECT_EQ(Label("ClockText"), "01:10");
  t().Seconds(1);
  EXPECT_EQ(Label("ClockText"), "01:09");
  t().Seconds(9);
  EXPECT_EQ(Label("ClockText"), "01:00");
}

TEST_F(ManagerScene, RunningOutOfTimeWhileHoldingFailsTheLevelAndDoesNotComplete) {
  Reset();
  Open([](ParkingManager& pm) {
    pm.timeLimit = true;
    pm.minutes = 0;
    pm.seconds = 2;  // runs out half-way through the four-second hold
  });
  t().Frames(1);
  Hold(true);
  // Six seconds go past both the clock's two and the hold's four, so a hold that outlived the
  // failure would have completed by now.
  t().Seconds(6);
  EXPECT_TRUE(Shown("FailedMenu"));
  EXPECT_FALSE(Shown("FinishMenu"));
  EXPECT_FALSE(m->FinisheD());
  // The wait itself must be gone, not merely kept from scoring, or it could finish the level after
  // extra time is granted.
  EXPECT_FALSE(m->finishWaitPending());
  EXPECT_EQ(t().prefs.GetInt("TotalFailed"), 1);
  EXPECT_EQ(t().prefs.GetInt("TotalPassed"), 0);
  EXPECT_EQ(t().prefs.GetInt("Coins"), 0);
  EXPECT_FALSE(player->GetComponent<Rigidbody>()->isKinematic());
  // Extra time: the hold starts over and completes four seconds later.
  m->surever();
  // Hold is not called again: the truck still counts as parked, so surever alone starts a new
  // count of four seconds.
  t().Seconds(3.9f);
  EXPECT_FALSE(m->FinisheD());
  t().Seconds(0.3f);
  EXPECT_TRUE(m->FinisheD());
  EXPECT_EQ(t().prefs.GetInt("TotalPassed"), 1);

  // The other way round: a completed level is not failed by a clock that runs out later.
  Reset();
  Open([](ParkingManager& pm) { pm.seconds = 6; });
  t().Frames(1);
  Hold(true);
  t().Seconds(4.2f);
  ASSERT_TRUE(m->FinisheD());
  m->TimeFailed();  // as the stand-alone clock on the manager's object would
  EXPECT_FALSE(Shown("FailedMenu"));
  EXPECT_EQ(t().prefs.GetInt("TotalFailed"), 0);
}

TEST_F(ManagerScene, WithoutATimeLimitTheClockNeverRuns) {
  // Longer than the 59 seconds on the clock, so one that ran would have left a different number.
  t().Seconds(70);
  EXPECT_FALSE(Shown("TimeDownMenu"));
  EXPECT_EQ(Label("ClockText"), "");
  EXPECT_FLOAT_EQ(m->seconds, 59);
}

TEST_F(ManagerScene, PauseFreezesTheHoldAndTheClock) {
  Reset();
  Open([](ParkingManager& pm) {
    pm.timeLimit = true;
    pm.minutes = 2;
  });
  t().Frames(1);
  Hold(true);
  t().Seconds(2);
  std::string clock = Label("ClockText");
  t().game.time().timeScale = 0;
  // Ten seconds' worth of frames at 60 a second, far more than the two the hold still needs.
  // Afterwards 2.2 s are enough, which shows that the first two were kept.
  t().Frames(600);
  EXPECT_FALSE(m->FinisheD());
  EXPECT_EQ(Label("ClockText"), clock);
  EXPECT_EQ(Label("CountDownText"), "2");
  t().game.time().timeScale = 1;
  t().Seconds(2.2f);
  EXPECT_TRUE(m->FinisheD());
}

// Showing the finish screen and completing the level are separate: finishx leaves the manager
// unfinished, so a later hold still scores, and once.
TEST_F(ManagerScene, FinishxShowsTheScreenWithoutScoring) {
  t().Frames(1);
  m->finishx();
  EXPECT_TRUE(Shown("FinishMenu"));
  EXPECT_EQ(t().prefs.GetInt("TotalPassed"), 0);
  Hold(true);
  t().Seconds(4.2f);
  EXPECT_EQ(t().prefs.GetInt("TotalPassed"), 1);
}

}  // namespace
}  // namespace hy
