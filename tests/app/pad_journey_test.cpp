#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/program.h"

namespace hy {
namespace {

const std::string kJourney =
    std::string(HAULYARD_SOURCE_DIR) + "/tests/app/scripts/pad_journey.txt";

// The whole way from the entry menu through the first-time form and the garage to a finished
// first level, played by the pad alone: the script's only input is `pad`, the rest expects.
TEST(PadJourney, EntryMenuToAFinishedLevelWithThePadAlone) {
  std::ifstream in(kJourney);
  ASSERT_TRUE(in) << kJourney;
  int padLines = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string at, action;
    words >> at >> action;
    EXPECT_TRUE(action == "pad" || action.rfind("expect-", 0) == 0) << line;
    padLines += action == "pad";
  }
  EXPECT_GT(padLines, 50);

  auto dir = std::filesystem::temp_directory_path() /
             ("haulyard_pad_journey_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::ostringstream out, err;
  int code = RunProgram({"--headless", "--script", kJourney, "--data-dir", dir.string()}, out, err);
  EXPECT_EQ(code, 0) << err.str();
  // What the form stored, read back from the save.
  out.str("");
  ASSERT_EQ(RunProgram({"prefs", "list", "--data-dir", dir.string()}, out, err), 0);
  EXPECT_NE(out.str().find("Jo"), std::string::npos) << out.str();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hy
