/*
 * Runs whole command lines through RunProgram and judges them by exit code and by the text left in
 * two streams. The fixture adds a data folder to the arguments, so successive runs within a test
 * work on the same saved state, while another test starts from nothing. Scripts are written beside
 * that folder and passed by path. The codes checked are 0 for a good run, 1 for a script that
 * failed or did not finish, and 2 for a refused command line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/program.h"

namespace hy {
namespace {

// The program as the command line runs it, on a data folder of its own.
struct ProgramTest : ::testing::Test {
  std::filesystem::path dir;
  std::ostringstream out, err;
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time out of each other's
    // folder.
    dir = std::filesystem::temp_directory_path() /
          ("haulyard_program_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a crashed run with the same process id may have left. The folder is not created
    // here; that falls to the program.
    std::filesystem::remove_all(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  int Run(std::vector<std::string> args) {
    // Both streams are emptied first, so output from an earlier run must be checked before the
    // next one starts.
    out.str("");
    err.str("");
    args.push_back("--data-dir");
    args.push_back(dir.string());
    return RunProgram(args, out, err);
  }
  // The file sits beside the data folder, which may not exist yet, and an ofstream creates no
  // folders. The temporary stream closes at the end of its statement, so the text is written
  // before the path is used. A second call in the same test overwrites the first script.
  std::string Script(const std::string& text) {
    auto path = dir.string() + ".script";
    std::ofstream(path) << text;
    return path;
  }
};

TEST_F(ProgramTest, FirstRunSeedsTheSaveThatThePrefsToolReads) {
  ASSERT_EQ(Run({"--headless", "--scene", "giris", "--frames", "3"}), 0) << err.str();
  ASSERT_EQ(Run({"prefs", "get", "Coins"}), 0) << err.str();
  EXPECT_EQ(out.str(), "1400\n");
}

// A wiped store keeps its last good copy until the next start seeds it; then the copy follows.
TEST_F(ProgramTest, AfterAWipeTheGoodCopyFollowsTheStoreOnlyOnceTheSeedRan) {
  ASSERT_EQ(Run({"--headless", "--scene", "giris", "--frames", "3"}), 0) << err.str();
  // A marker that exists only before the wipe: finding it later in the copy would show that the
  // copy is stale.
  ASSERT_EQ(Run({"prefs", "set", "Extra", "int", "1"}), 0) << err.str();
  ASSERT_EQ(Run({"prefs", "delete-all"}), 0) << err.str();
  EXPECT_NE(err.str().find("kept the last good copy"), std::string::npos) << err.str();
  ASSERT_EQ(Run({"--headless", "--scene", "giris", "--frames", "3"}), 0) << err.str();
  EXPECT_EQ(err.str().find("kept the last good copy"), std::string::npos) << err.str();

  // The copy now holds the seeded store, without the key from before the wipe.
  std::filesystem::path elsewhere = dir.string() + ".copy";
  std::filesystem::remove_all(elsewhere);
  std::filesystem::create_directories(elsewhere);
  // The copy becomes prefs.db in a folder of its own, so the prefs command can open it as an
  // ordinary store.
  std::filesystem::copy_file(dir / "prefs.db.bak", elsewhere / "prefs.db");
  std::ostringstream copyOut, copyErr;
  EXPECT_EQ(
      RunProgram({"prefs", "get", "Coins", "--data-dir", elsewhere.string()}, copyOut, copyErr), 0)
      << copyErr.str();
  EXPECT_EQ(copyOut.str(), "1400\n");
  // Comes after the check of copyOut, as these streams are not cleared between calls.
  EXPECT_NE(
      RunProgram({"prefs", "get", "Extra", "--data-dir", elsewhere.string()}, copyOut, copyErr), 0);
  std::filesystem::remove_all(elsewhere);
}

TEST_F(ProgramTest, ScriptPressesMenuButtonsAndChecksTheResult) {
  // The text on screen is formatted, 1,400 $, while the stored value is plain 1400.
  std::string script = Script(
      "0.1 expect-text CoinsText 1,400 $\n"
      "0.2 key down Escape\n"
      "0.3 expect-visible exitMenu\n"
      "0.4 click SetFalseexitMenu\n"
      "0.5 expect-hidden exitMenu\n"
      "0.6 click Share\n"
      "0.7 expect-pref Coins 1400\n");
  EXPECT_EQ(Run({"--headless", "--script", script, "--dump-ui"}), 0) << err.str();
  EXPECT_NE(out.str().find("LoadLevelgaraj"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("1,400 $"), std::string::npos);
  std::filesystem::remove(script);
}

TEST_F(ProgramTest, FailedExpectationExitsNonZeroAndNamesTheLine) {
  std::string script = Script("0.1 expect-pref Coins 5\n");
  EXPECT_EQ(Run({"--headless", "--script", script}), 1);
  EXPECT_NE(err.str().find("line 1"), std::string::npos) << err.str();
  std::filesystem::remove(script);
}

TEST_F(ProgramTest, LinesPastTheEndOfARunFail) {
  // Due at 5 s, long after ten frames are over. An expectation that was never tried counts as a
  // failure, not as a pass.
  std::string script = Script("5 expect-visible Title\n");
  EXPECT_EQ(Run({"--headless", "--frames", "10", "--script", script}), 1);
  EXPECT_NE(err.str().find("never ran"), std::string::npos) << err.str();
  std::filesystem::remove(script);
}

TEST_F(ProgramTest, BadCommandLinesGetOneClearMessage) {
  // The rows on seconds use nan, inf and 0x10 because strtod reads them as numbers, so a plain
  // conversion would let them through.
  struct Case {
    std::vector<std::string> args;
    const char* fragment;
  } cases[] = {
      {{"--headless", "--frames", "abc"}, "--frames"},
      {{"--headless", "--frames", "-3"}, "--frames"},
      {{"--headless", "--frames", "3", "--seconds", "2"}, "excludes"},
      {{"--headless", "--bogus"}, "bogus"},
      {{"--headless", "--scene", "Nowhere", "--frames", "1"}, "no scene named 'Nowhere'"},
      {{"--headless", "--script", "/nonexistent/script.txt"}, "cannot read script"},
      {{"--headless", "--script", std::filesystem::temp_directory_path().string()}, "is a folder"},
      {{"--headless", "--seconds", "nan"}, "'nan' is not a number of seconds"},
      {{"--headless", "--seconds", "inf"}, "'inf' is not a number of seconds"},
      {{"--headless", "--seconds", "0x10"}, "'0x10' is not a number of seconds"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(Run(c.args), 2) << c.fragment;
    EXPECT_NE(err.str().find(c.fragment), std::string::npos) << err.str();
  }
}

TEST_F(ProgramTest, AutopilotPlaysTheStoredLevelToItsFinish) {
  ASSERT_EQ(Run({"--headless", "--frames", "2"}), 0) << err.str();  // the first-run seed
  ASSERT_EQ(Run({"--headless", "--scene", "Parking", "--autopilot"}), 0) << err.str();
  EXPECT_NE(out.str().find("completed LEVEL 1"), std::string::npos) << out.str();
  // This get is a run of its own, so the result must have been saved to the data folder by the run
  // before.
  ASSERT_EQ(Run({"prefs", "get", "Star0"}), 0);
  EXPECT_EQ(out.str(), "3\n");
  ASSERT_EQ(Run({"prefs", "get", "TruckLevelNum"}), 0);
  EXPECT_EQ(out.str(), "2\n");
}

TEST_F(ProgramTest, DrivingScriptHoldsKeysAndChecksTheTruck) {
  // Up stays held from 0.5 to 6 s, as a key keeps its state until a later line changes it. At 6 s
  // the speed is checked before the key is released, so lines due at the same time have to run in
  // file order. Space then has four seconds to bring the speed below 1.
  std::string script = Script(
      "0.5 key down Up\n"
      "6 expect-speed-above 6\n"
      "6 key up Up\n"
      "6 key down Space\n"
      "10 expect-speed-below 1\n"
      "10 expect-gear 0\n");
  EXPECT_EQ(Run({"--headless", "--scene", "Yard", "--script", script}), 0) << err.str();
  std::string failing = Script("0.5 expect-speed-above 30\n");
  EXPECT_EQ(Run({"--headless", "--scene", "Yard", "--script", failing}), 1);
  EXPECT_NE(err.str().find("is not above 30"), std::string::npos) << err.str();
}

// QUIT ends the run at once; the lines after it never ran, which fails the run, unless the
// quit was the script's last action.
TEST_F(ProgramTest, QuitButtonEndsTheRunAndTheLinesAfterItFail) {
  struct Case {
    const char* script;
    int code;
    const char* message;  // a fragment of the error output
  } cases[] = {
      {"0.1 expect-pref Coins 1400\n0.2 click exitt\n", 0, ""},
      {"0.1 click exitt\n100 expect-visible Title\n", 1,
       "script line 2 (100 expect-visible Title) never ran: the game quit at 0.1"},
      // Due in the same frame as the quit, yet after it.
      {"0.1 click exitt\n0.1 expect-pref Coins 1400\n", 1, "script line 2 "},
  };
  for (auto& c : cases) {
    std::string script = Script(c.script);
    EXPECT_EQ(Run({"--headless", "--script", script}), c.code) << c.script << err.str();
    EXPECT_NE(err.str().find(c.message), std::string::npos) << c.script << err.str();
    std::filesystem::remove(script);
  }
}

// The autopilot's run ends with its level; where there is none, it must not run forever.
TEST_F(ProgramTest, AutopilotWithoutALevelIsRefusedUnlessSomethingElseEndsTheRun) {
  for (const char* scene : {"giris", "Yard", "garaj"}) {
    EXPECT_EQ(Run({"--headless", "--autopilot", "--scene", scene}), 2) << scene;
    EXPECT_NE(err.str().find("scene '" + std::string(scene) + "' has none"), std::string::npos)
        << err.str();
  }
  EXPECT_EQ(Run({"--headless", "--autopilot", "--frames", "5"}), 0) << err.str();
  std::string script = Script("0.2 expect-visible Title\n");
  EXPECT_EQ(Run({"--headless", "--autopilot", "--script", script}), 0) << err.str();
  std::filesystem::remove(script);
}

}  // namespace
}  // namespace hy
