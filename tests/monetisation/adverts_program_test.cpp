#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/program.h"

namespace hy {
namespace {

// The real program, headless, on a fresh data folder, with the local ad and review services.
struct AdvertsProgram : ::testing::Test {
  std::filesystem::path dir;
  std::ostringstream out, err;
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("haulyard_adverts_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    // A registered player: PLAY goes straight to the garage, past the registration form.
    ASSERT_EQ(Run({"prefs", "set", "StartMenu", "int", "3"}), 0) << err.str();
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    std::filesystem::remove(dir.string() + ".script");
  }
  int Run(std::vector<std::string> args, const std::string& script = "") {
    out.str("");
    err.str("");
    if (!script.empty()) {
      std::ofstream(dir.string() + ".script") << script;
      args.push_back("--script");
      args.push_back(dir.string() + ".script");
    }
    args.push_back("--data-dir");
    args.push_back(dir.string());
    return RunProgram(args, out, err);
  }
};

// NEXT on the finish screen brings up the house interstitial over the next level, which waits
// under it with its clock stopped and runs on once the advert is closed.
TEST_F(AdvertsProgram, AnInterstitialFromTheFinishScreenClosesAndTheGameResumes) {
  ASSERT_EQ(Run({"--headless", "--frames", "2"}), 0) << err.str();  // the first-run seed
  ASSERT_EQ(Run({"--headless", "--scene", "Parking"},
                "0.5 autopilot on\n"
                "5 expect-visible AdBanner\n"
                "5 expect-visible Pause\n"
                "45 expect-visible FinishMenu\n"
                "45.1 click Continue\n"
                "45.3 expect-pref TruckLevelID 1\n"
                "45.3 expect-visible AdInterstitial\n"
                "45.3 expect-hidden AdClose\n"
                "48.6 expect-visible AdClose\n"
                "48.7 click AdClose\n"
                "48.8 expect-hidden AdInterstitial\n"
                "49.5 expect-visible startFade\n"
                "54 expect-hidden startFade\n"
                "54 expect-hidden FinishMenu\n"),
            0)
      << err.str();
}

TEST_F(AdvertsProgram, AdvertsBoughtOffWithTheOfferwallAreGoneFromTheNextScene) {
  ASSERT_EQ(Run({"--headless"},
                "2.5 expect-visible AdBanner\n"
                "2.6 click showOfferWallAD\n"
                "2.7 expect-visible AdOfferwall\n"
                "2.8 click AdOffer1\n"
                "2.9 expect-pref ads 1\n"
                "2.9 expect-hidden showOfferWallAD\n"
                "3.0 click AdOfferwallClose\n"
                "3.1 expect-hidden AdOfferwall\n"
                "3.2 click LoadLevelgaraj\n"
                "7 expect-visible hoems\n"
                "7 expect-hidden AdBanner\n"
                "7 expect-hidden showOfferWallAD\n"),
            0)
      << err.str();
  // The service came up in the entry menu only: the garage never initialised it.
  std::string log = err.str();
  ASSERT_NE(log.find("ads ready"), std::string::npos) << log;
  EXPECT_EQ(log.find("ads ready"), log.rfind("ads ready")) << log;
}

// The paint shop's free colour: a skipped video paints nothing, one watched to the end paints
// the offered colour (the last of the palette) on the chosen truck once it closes.
TEST_F(AdvertsProgram, TheFreePaintComesOnlyAfterAVideoWatchedToTheEnd) {
  ASSERT_EQ(Run({"--headless"},
                "0.2 click LoadLevelgaraj\n"
                "1.0 click SelectCar\n"
                "1.1 click OpenPaint\n"
                "2.5 click WatchColorVideo\n"
                "2.6 expect-visible AdVideo\n"
                "4.0 click AdVideoSkip\n"
                "4.1 expect-hidden AdVideo\n"
                "4.1 expect-pref TruckColor0 0\n"
                "6.0 click WatchColorVideo\n"
                "10.0 expect-hidden AdVideoClose\n"
                "11.5 expect-pref TruckColor0 0\n"
                "11.5 click AdVideoClose\n"
                "11.6 expect-pref TruckColor0 8\n"),
            0)
      << err.str();
}

// Three visits to the garage bring the review dialog; a fourth, the same day, does not.
TEST_F(AdvertsProgram, TheReviewDialogComesOnTheThirdGarageVisitOnce) {
  ASSERT_EQ(Run({"--headless"},
                "0.2 click LoadLevelgaraj\n"
                "1.5 click hoems\n"
                "2.5 click LoadLevelgaraj\n"
                "3.8 expect-hidden ReviewDialog\n"
                "3.8 click hoems\n"
                "4.8 click LoadLevelgaraj\n"
                "6.5 expect-visible ReviewDialog\n"
                "6.6 click ReviewStar5\n"
                "6.7 expect-hidden ReviewDialog\n"
                "6.8 click hoems\n"
                "7.8 click LoadLevelgaraj\n"
                "9.5 expect-visible hoems\n"
                "9.5 expect-hidden ReviewDialog\n"
                "9.5 expect-pref TimesLaunched 4\n"),
            0)
      << err.str();
}

}  // namespace
}  // namespace hy
