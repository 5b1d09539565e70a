/*
 * Runs the whole program in-process, first headless with a timed input script, then as short prefs
 * queries on the same data folder. The script's expectations check each step while the game runs.
 * Afterwards the UI dump of the final garage screen is compared with the values the queries read
 * back, so what the player sees and what was stored must agree.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/program.h"
#include "garage/level_select.h"

namespace hy {
namespace {

// The whole loop through the real program on a fresh data folder: the entry menu, the garage,
// a refused truck, an accessory bought, level 0 driven by the autopilot, and the garage again.
TEST(GarageProgram, FromTheEntryMenuThroughALevelAndBackToTheGarage) {
  auto dir = std::filesystem::temp_directory_path() /
             ("haulyard_garage_program_" + std::to_string(::getpid()));
  // A folder left under a reused process id would bring old coins and purchases, and the script
  // counts on the starting balance of 1400.
  std::filesystem::remove_all(dir);
  // The script sits beside the data folder, not in it, so the program starts without that folder.
  auto script = dir.string() + ".script";
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the program reads it. The refused truck at 15,000 leaves the 1400 coins alone; the rim
  // at 800 then leaves 600. Item 3 reads as RIM 4 because the label counts from one.
  std::ofstream(script) << "0.1 click LoadLevelgaraj\n"
                           "0.2 expect-visible nameInput\n"
                           "0.2 type nameInput Ana\n"
                           "0.2 type ageInput 30\n"
                           "0.2 select truckInput 1\n"
                           "0.25 click SubmitPlayer\n"
                           "0.3 expect-pref PlayerTruck 1\n"
                           "0.5 expect-text VehiclePrice OWNED\n"
                           "0.6 click NextCar\n"
                           "0.7 expect-pref TruckID 1\n"
                           "0.7 expect-text VehiclePrice 15,000 $\n"
                           "0.8 click BuyCar\n"
                           "0.9 expect-visible OfferWindow\n"
                           "0.9 expect-pref Truck1 0\n"
                           "0.9 expect-pref Coins 1400\n"
                           "1.0 click CloseOffer\n"
                           "1.1 click PrevCar\n"
                           "1.2 click SelectCar\n"
                           "1.3 click OpenCustomizeMenu\n"
                           "1.4 click SelectRing3\n"
                           "1.5 expect-visible PurchaseWindow\n"
                           "1.5 expect-text PurchaseQuestion Buy RIM 4 for 800 $?\n"
                           "1.6 click BuyItem\n"
                           "1.7 expect-pref 0Ring3 3\n"
                           "1.7 expect-pref 0RingID 3\n"
                           "1.7 expect-pref Coins 600\n"
                           "1.8 click CloseCustomize\n"
                           "1.9 click OpenLevelSelect\n"
                           "2.0 click SelectLevel0\n"
                           "2.1 expect-pref TruckLevelID 0\n"
                           "2.2 click LoadLevelParking\n"
                           "3.0 expect-visible Rim3\n"
                           "3.0 autopilot on\n"
                           "45 expect-visible FinishMenu\n"
                           "45.1 click GARAJ\n"
                           // The way back to the garage is a break: the advert goes first.
                           "45.3 expect-visible AdInterstitial\n"
                           "48.5 click AdClose\n"
                           "49 click SelectCar\n"
                           "49.1 click OpenLevelSelect\n"
                           "49.2 expect-hidden LevelLock0\n"
                           "49.2 expect-hidden LevelLock1\n"
                           "49.2 expect-visible LevelLock2\n"
                           "49.2 expect-visible Star1Level0\n";
  std::ostringstream out, err;
  // Both streams are emptied first, so after a call they hold that run's output alone.
  auto run = [&](std::vector<std::string> args) {
    out.str("");
    err.str("");
    args.push_back("--data-dir");
    args.push_back(dir.string());
    return RunProgram(args, out, err);
  };
  ASSERT_EQ(run({"--headless", "--script", script, "--dump-ui"}), 0) << err.str();
  // Copied now because the next query clears the stream.
  std::string ui = out.str();

  // The best time the level button shows is the one the level stored.
  // An absent key reads as 0, as the game reads it.
  auto stored = [&](const std::string& key) {
    return run({"prefs", "get", key}) == 0 ? std::stof(out.str()) : 0.0f;
  };
  // If the level stored no time, both read 0 and the check below fails.
  float minutes = stored("TruckMinutes0"), seconds = stored("TruckSeconds0");
  EXPECT_GT(minutes * 60 + seconds, 0);
  EXPECT_NE(ui.find("BestTime0  Text \"" + BestTimeText(minutes, seconds) + "\""),
            std::string::npos)
      << ui;
  int stars = static_cast<int>(stored("Star0"));
  EXPECT_GE(stars, 1);
  // The trailing space ends the object's name, so a longer name starting the same way cannot
  // match. With 2 stars stored, the dump must list stars 1 and 2 and not 3.
  for (int s = 1; s <= 3; ++s)
    EXPECT_EQ(ui.find("Star" + std::to_string(s) + "Level0 ") != std::string::npos, s <= stars)
        << s;
  EXPECT_EQ(stored("TruckLevelNum"), 2);
  std::filesystem::remove(script);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hy
