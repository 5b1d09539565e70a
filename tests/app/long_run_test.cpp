#include <gtest/gtest.h>

#include <string>

#include "app/run_control.h"
#include "support/test_game.h"

namespace hy {
namespace {

// A game left running for days must keep its clock moving: the autosave and the --seconds
// limit both count unscaled seconds. The clock is set forward instead of stepping millions of
// frames; every frame after that is a real one.
TEST(LongRun, AutosaveAndTheSecondsLimitKeepWorkingAfterHundredsOfHours) {
  constexpr int kGuardFrames = 2000;  // a stopped clock would otherwise run forever
  for (double hours : {0.0, 146.0, 250.0, 20000.0}) {
    SCOPED_TRACE(std::to_string(hours) + " hours in");
    test::TestGame t;
    t.Open("S", [](Scene&) {});
    const double start = hours * 3600.0;
    t.game.time().unscaledTime = start;
    t.game.time().timeD = start;

    t.prefs.SetInt("Coins", 5);
    int framesToSave = 0;
    while (t.prefs.HasUnsavedChanges() && framesToSave < kGuardFrames) {
      t.Frames(1);
      ++framesToSave;
    }
    // Two seconds at 60 frames a second, give or take the frame that notices the write.
    EXPECT_GE(framesToSave, 119);
    EXPECT_LE(framesToSave, 122);

    RunOptions options;
    options.seconds = t.game.time().unscaledTime + 3.0;
    ScriptActions actions;
    RunControl control(options, actions);
    int frames = 0;
    while (frames < kGuardFrames && control.Continue(t.game, frames, std::nullopt)) {
      t.Frames(1);
      ++frames;
    }
    EXPECT_NEAR(frames, 180, 1);
    EXPECT_GE(t.game.time().unscaledTime - start, 5.0 - 0.05);
  }
}

}  // namespace
}  // namespace hy
