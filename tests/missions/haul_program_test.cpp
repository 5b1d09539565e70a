/*
 * These tests run the whole program in process, headless, with a script of timed commands and a
 * data directory of their own. Each run is judged by its exit code and by what it prints. The
 * first plays a delivery from the entry menu to the score; the second checks how failed and
 * malformed expectations are reported.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/program.h"

namespace hy {
namespace {

// A fresh store, through the game's own menus: entry menu, garage, "Trailers", the third
// cargo, "Haul"; the autopilot couples the third trailer, the bay shows, the rig parks and
// scores. The coins left are the seed less the fuel (200) and the toll (150) plus the
// delivery's reward for no hit (900).
TEST(HaulProgram, FromTheEntryMenuToADeliveredBoxVan) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // files.
  auto dir = std::filesystem::temp_directory_path() /
             ("haulyard_haul_program_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // Placed beside the data directory and not in it, so that clearing the directory leaves the
  // script alone.
  auto script = dir.string() + ".script";
  // The temporary stream closes at the end of the statement, so the script is complete on disk
  // before the program reads it. The expected 1950 coins follow from a seed of 1400: 1400 - 200 -
  // 150 + 900. Fuel below 40 at the start and above 60 at the end shows that the refuelling took
  // place.
  std::ofstream(script) << "0.5 click LoadLevelgaraj\n"
                           "1.5 click SelectCar\n"
                           "2.0 click LoadLevelTrailers\n"
                           "2.5 expect-visible byuk\n"
                           "2.5 expect-hidden tselect\n"
                           "3.0 click next\n"
                           "3.5 expect-visible tselect\n"
                           "3.5 click kargouc\n"
                           "3.6 expect-pref kargo 3\n"
                           "4.0 click LoadLevelHaul\n"
                           "4.5 expect-hidden Trailer3\n"
                           "4.5 expect-fuel-below 40\n"
                           "5.0 autopilot on\n"
                           "6.5 expect-visible Trailer3\n"
                           "6.5 expect-hidden Trailer1\n"
                           "6.5 expect-hidden Delivery3\n"
                           "20 expect-coupled\n"
                           "21 expect-visible TargetBeacon\n"
                           "24 expect-visible Delivery3\n"
                           "40 expect-hitch-below 5\n"
                           "95 expect-visible FinishMenu\n"
                           "95 expect-fuel-above 60\n"
                           "95 expect-pref Coins 1950\n"
                           "95 print-truck\n";
  std::ostringstream out, err;
  // A registered player: PLAY goes straight to the garage, past the registration form.
  std::vector<std::string> registered = {"prefs", "set",        "StartMenu", "int",
                                         "3",     "--data-dir", dir.string()};
  // This run and the next share only the data directory, so the value has to be saved to disk here
  // for the menus to find it.
  ASSERT_EQ(RunProgram(registered, out, err), 0) << err.str();
  std::vector<std::string> args = {"--headless", "--script", script, "--data-dir", dir.string()};
  ASSERT_EQ(RunProgram(args, out, err), 0) << err.str() << out.str();
  std::string log = out.str() + err.str();
  EXPECT_NE(log.find("trailer: axle at"), std::string::npos) << log;
  std::filesystem::remove(script);
  std::filesystem::remove_all(dir);
}

TEST(HaulProgram, TankAndTrailerExpectationsNeedAMissionTruck) {
  auto dir = std::filesystem::temp_directory_path() /
             ("haulyard_haul_expect_" + std::to_string(::getpid()));
  auto script = dir.string() + ".script";
  struct Case {
    const char* line;
    // 1 stands for an expectation that was understood but did not hold, 2 for a line that could
    // not be parsed.
    int exit;
    const char* says;
  } cases[] = {
      {"0.5 expect-fuel-above 1\n", 1, "has no fuel tank"},
      {"0.5 expect-coupled\n", 1, "has no fuel tank"},
      {"0.5 expect-hitch-below\n", 2, "usage: expect-hitch-below DEG"},
      {"0.5 expect-fuel-below lots\n", 2, "usage: expect-fuel-below L"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(dir);
    // Opening the stream empties the file, so each run sees its own line and none of the previous
    // ones.
    std::ofstream(script) << c.line;
    std::ostringstream out, err;
    std::vector<std::string> args = {"--headless", "--scene",    "Yard",      "--script",
                                     script,       "--data-dir", dir.string()};
    EXPECT_EQ(RunProgram(args, out, err), c.exit) << c.line;
    EXPECT_NE((out.str() + err.str()).find(c.says), std::string::npos) << out.str() << err.str();
  }
  // In the Haul, before any coupling.
  std::filesystem::remove_all(dir);
  // In the Yard the same command stopped at the missing tank. The truck here has one, so the check
  // gets as far as the coupling and gives a different message.
  std::ofstream(script) << "1 expect-coupled\n";
  std::ostringstream out, err;
  std::vector<std::string> args = {"--headless", "--scene",    "Haul",      "--script",
                                   script,       "--data-dir", dir.string()};
  EXPECT_EQ(RunProgram(args, out, err), 1);
  EXPECT_NE(err.str().find("no trailer is coupled"), std::string::npos) << err.str();
  std::filesystem::remove(script);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hy
