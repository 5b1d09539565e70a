/*
 * Drives the whole program through scripted headless runs and checks what it shows and stores.
 * Play writes a script file and hands it to Run, which adds the data folder and calls RunProgram;
 * Stored also goes through Run, with the prefs command. The runs of a test share one data folder,
 * so a later run sees what an earlier one saved. The output streams hold only the latest run, so
 * dumps and messages must be read before the next call.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/program.h"
#include "support/picture_files.h"

namespace hy {
namespace {

// The real program on a fresh data folder: registration, the profile and plate, the settings
// and erase-all, each through the screens a player uses.
struct ProfileProgram : ::testing::Test {
  test::TempDir dir{"hy-profile-program"};
  std::ostringstream out, err;
  int Run(std::vector<std::string> args) {
    // Without this reset a search in the text could match a line of an earlier run.
    out.str("");
    err.str("");
    args.push_back("--data-dir");
    args.push_back((dir.path / "data").string());
    return RunProgram(args, out, err);
  }
  int Play(const std::string& script, std::vector<std::string> extra = {}) {
    std::filesystem::path file = dir.path / "script.txt";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // script before the program reads it.
    std::ofstream(file) << script;
    std::vector<std::string> args = {"--headless", "--script", file.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return Run(args);
  }
  // The value keeps the newline the command prints, so callers compare with "25\n"; a nonzero exit
  // code gives "absent".
  std::string Stored(const std::string& key) {
    return Run({"prefs", "get", key}) == 0 ? out.str() : "absent";
  }
};

TEST_F(ProfileProgram, RegisterOnceThenTheProfileShowsOnTheGarageAndThePlates) {
  // Age 0 is refused and StartMenu stays 0; with age 25 the same button lets the player through to
  // the garage. The plate is typed too long on purpose: "34 HY 2026 LONGER" ends as its first ten
  // characters, "34 HY 2026".
  ASSERT_EQ(Play("0.1 click LoadLevelgaraj\n"
                 "0.3 expect-hidden skipButton\n"
                 "0.3 type nameInput Ana\n"
                 "0.3 type ageInput 0\n"
                 "0.35 click SubmitPlayer\n"
                 "0.4 expect-text statusTXT Please fill informations or skip\n"
                 "0.4 expect-pref StartMenu 0\n"
                 "0.45 type ageInput 25\n"
                 "0.45 click SelectAvatar3\n"
                 "0.5 click SubmitPlayer\n"
                 "0.8 click OpenProfile\n"
                 "0.9 type company Korkmaz Lojistik\n"
                 "0.9 type name Ana Korkmaz\n"
                 "0.9 click logouc\n"
                 "0.9 click SaveUsername\n"
                 "1.0 type plateText 34 HY 2026 LONGER\n"
                 "1.0 click SavePlate\n"
                 "1.0 type garageName Depot Seven\n"
                 "1.0 click SaveGarageName\n"
                 "1.2 click CloseProfile\n"
                 "1.3 expect-visible LogoShown3\n",
                 {"--dump-ui"}),
            0)
      << err.str();
  // Copied now because the Stored calls below replace `out`.
  std::string ui = out.str();
  for (const char* line :
       {"PlateTextFront  TextMesh \"34 HY 2026\"", "PlateTextBack  TextMesh \"34 HY 2026\"",
        "GarageSign  TextMesh \"Depot Seven\"", "CompanyLabel  TextMesh \"Korkmaz Lojistik\"",
        "sahip  Text \"Ana Korkmaz\""})
    EXPECT_NE(ui.find(line), std::string::npos) << line << "\n" << ui;
  EXPECT_EQ(Stored("PlayerAge"), "25\n");
  EXPECT_EQ(Stored("AvatarID"), "3\n");
  // The username key holds the plate text, not the typed name.
  EXPECT_EQ(Stored("username"), "34 HY 2026\n");
  EXPECT_EQ(Stored("logouc"), "1\n");
  // A registered player: PLAY opens the garage in one press, and the form never shows again.
  ASSERT_EQ(Play("0.1 click LoadLevelgaraj\n"
                 "0.3 expect-visible OpenProfile\n"
                 "0.3 expect-hidden nameInput\n"),
            0)
      << err.str();
}

TEST_F(ProfileProgram, SettingsAreStoredAndEraseAllAsksFirst) {
  ASSERT_EQ(Play("0.1 click OpenSettings\n"
                 "0.2 toggle amplifyColor on\n"
                 "0.2 toggle AmbientSound off\n"
                 "0.2 select qualityDrop 2\n"
                 "0.2 select resolutionDrop 2\n"
                 "0.2 click SelectControl1\n"
                 "0.3 expect-pref amplifyColor 3\n"
                 "0.3 expect-pref AmbientSound 0\n"
                 "0.3 click CloseSettings\n"),
            0)
      << err.str();
  // Has to come before the first Stored call, which clears `err`.
  EXPECT_NE(err.str().find("resolution 1920x1080"), std::string::npos) << err.str();
  EXPECT_EQ(Stored("Quality"), "2\n");
  // Resolution keeps the height, 1080, whereas Quality keeps the dropdown index, 2.
  EXPECT_EQ(Stored("Resolution"), "1080\n");
  EXPECT_EQ(Stored("ControlType"), "1\n");
  // Reopened, the panel shows what was stored.
  ASSERT_EQ(Play("0.1 click OpenSettings\n0.2 expect-visible qualityDrop\n", {"--dump-ui"}), 0)
      << err.str();
  EXPECT_NE(out.str().find("qualityDrop  Dropdown 2 \"High\""), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("resolutionDrop  Dropdown 2 \"1920 x 1080\""), std::string::npos);
  EXPECT_NE(out.str().find("amplifyColor  Toggle on"), std::string::npos);
  // Cancelling first shows that the coins survive opening the dialog; the second pass presses
  // delete.
  ASSERT_EQ(Play("0.1 click OpenSettings\n"
                 "0.2 click OpenEraseConfirm\n"
                 "0.3 click CloseEraseConfirm\n"
                 "0.3 expect-pref Coins 1400\n"
                 "0.4 click OpenEraseConfirm\n"
                 "0.5 click delete\n"
                 "0.6 expect-pref Coins 0\n"
                 "0.6 expect-pref amplifyColor 0\n"),
            0)
      << err.str();
  // Absent rather than 0: erasing removes the key itself.
  EXPECT_EQ(Stored("Quality"), "absent");
}

}  // namespace
}  // namespace hy
