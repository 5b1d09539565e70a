#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"

namespace hy {
namespace {

// A walk through one screen with the pad alone, written as the steps a player takes:
//   A B X Y Start Up Down Left Right   press and let go of that button (d-pad for the arrows)
//   LS RS RB                           the sticks' buttons and the right shoulder
//   RT:V LT:V LX:V                     hold a trigger or the left stick at V until set again
//   wait:S                             let S seconds pass (a scene loading)
//   focus:NAME  shown:NAME  hidden:NAME  text:NAME=TEXT  pref:KEY=VALUE  faster:MPH   the checks
// ('~' in a TEXT or VALUE stands for a blank). It becomes a run script of `pad` and `expect-`
// lines only, played headless from `scene` on a save that went through its first run and then
// got `prefs` ("KEY int|text VALUE").
struct Walk {
  const char* name;
  const char* scene;
  std::vector<std::string> prefs;
  std::string steps;
};

std::string Blanks(std::string s) {
  for (char& c : s)
    if (c == '~') c = ' ';
  return s;
}

// The run script of a walk, or an empty text with `error` set for a step it does not know.
std::string ScriptOf(const Walk& w, std::string& error) {
  const std::vector<std::pair<std::string, std::string>> buttons = {{"A", "A"},
                                                                    {"B", "B"},
                                                                    {"X", "X"},
                                                                    {"Y", "Y"},
                                                                    {"Start", "Start"},
                                                                    {"Back", "Back"},
                                                                    {"Up", "DpadUp"},
                                                                    {"Down", "DpadDown"},
                                                                    {"Left", "DpadLeft"},
                                                                    {"Right", "DpadRight"},
                                                                    {"LS", "LeftStick"},
                                                                    {"RS", "RightStick"},
                                                                    {"RB", "RightShoulder"}};
  const std::vector<std::pair<std::string, std::string>> axes = {
      {"RT:", "TriggerRight"}, {"LT:", "TriggerLeft"}, {"LX:", "LeftX"}};
  const std::vector<std::pair<std::string, std::string>> checks = {
      {"focus:", "expect-focus"}, {"shown:", "expect-visible"}, {"hidden:", "expect-hidden"},
      {"text:", "expect-text"},   {"pref:", "expect-pref"},     {"faster:", "expect-speed-above"}};
  std::ostringstream out;
  out.setf(std::ios::fixed);
  out.precision(2);
  // A press every 0.15 s: down for three frames, so each is one push, never a held repeat.
  double t = 0.5;
  std::istringstream words(w.steps);
  for (std::string step; words >> step;) {
    bool known = false;
    for (const auto& [name, button] : buttons)
      if (step == name) {
        out << t << " pad down " << button << '\n' << t + 0.05 << " pad up " << button << '\n';
        t += 0.15;
        known = true;
      }
    for (const auto& [prefix, axis] : axes)
      if (step.rfind(prefix, 0) == 0) {
        out << t << " pad axis " << axis << ' ' << step.substr(prefix.size()) << '\n';
        known = true;
      }
    if (step.rfind("wait:", 0) == 0) {
      t += std::stod(step.substr(5));
      known = true;
    }
    for (const auto& [prefix, action] : checks)
      if (step.rfind(prefix, 0) == 0) {
        std::string what = step.substr(prefix.size());
        if (size_t eq = what.find('='); eq != std::string::npos && prefix != "focus:")
          what = what.substr(0, eq) + ' ' + Blanks(what.substr(eq + 1));
        out << t << ' ' << action << ' ' << what << '\n';
        known = true;
      }
    if (!known) {
      error = "unknown step '" + step + "'";
      return "";
    }
  }
  return out.str();
}

std::filesystem::path FreshDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() /
             ("haulyard_pad_walk_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

void Play(const Walk& w) {
  SCOPED_TRACE(w.name);
  std::string error;
  std::string script = ScriptOf(w, error);
  ASSERT_TRUE(error.empty()) << error;
  auto dir = FreshDir(w.name);
  std::ostringstream out, err;
  // The first run stores a new player's state; what the walk needs goes over it.
  ASSERT_EQ(RunProgram({"--headless", "--frames", "1", "--data-dir", dir.string()}, out, err), 0)
      << err.str();
  for (const std::string& p : w.prefs) {
    std::istringstream words(p);
    std::string key, type, value;
    words >> key >> type >> value;
    ASSERT_EQ(RunProgram({"prefs", "set", key, type, value, "--data-dir", dir.string()}, out, err),
              0)
        << err.str();
  }
  std::ofstream(dir / "walk.txt") << script;
  err.str("");
  int code = RunProgram({"--headless", "--scene", w.scene, "--script", (dir / "walk.txt").string(),
                         "--data-dir", dir.string()},
                        out, err);
  EXPECT_EQ(code, 0) << err.str();
  std::filesystem::remove_all(dir);
}

const std::vector<std::string> kRegistered = {"StartMenu int 3"};

// Every control of the settings, from the entry menu: toggles, the lists, the slider, the
// graphics and control buttons, the erase dialog (its focus starts on KEEP MY DATA; B closes
// it, the focus goes back to its button), B closes the panel and the focus is back on SETTINGS.
TEST(PadWalks, Settings) {
  Play({"settings",
        "giris",
        {"StartMenu int 3", "Quality int 0"},
        "A focus:LoadLevelgaraj Down Down Down focus:OpenSettings A shown:SettingsPanel "
        "focus:sesdeger Left Left text:sesdeger=0.8 "
        "Up Up Up focus:AmbientSound A pref:AmbientSound=0 text:AmbientSound=off "
        "Down focus:Shaft A text:Shaft=on Down focus:amplifyColor A text:amplifyColor=on "
        "Up Up Right focus:qualityDrop Right pref:Quality=1 A pref:Quality=2 "
        "Down focus:resolutionDrop Right pref:Resolution=720 "
        "Down focus:low Right focus:med Right focus:yuksek "
        "Down focus:CloseSettings Up focus:SelectControl0 Right focus:SelectControl1 A "
        "pref:ControlType=1 "
        "Down focus:CloseSettings Left focus:OpenEraseConfirm A focus:CloseEraseConfirm Left "
        "focus:delete Right focus:CloseEraseConfirm B hidden:CloseEraseConfirm "
        "focus:OpenEraseConfirm shown:SettingsPanel "
        "B hidden:SettingsPanel focus:OpenSettings pref:Quality=2"});
}

// Each shop of the garage menu, opened from the menu of a chosen truck: the focus goes into
// it, its items are reached and bought with A and charged, B closes it and the focus is back
// on the menu button that opened it.
TEST(PadWalks, GarageShops) {
  const std::string toMenu = "wait:1 A focus:SelectCar A wait:0.5 focus:LoadLevelTrailers ";
  const std::vector<std::string> rich = {"StartMenu int 3", "Coins int 100000"};
  const Walk walks[] = {
      {"accessories", "garaj", rich,
       toMenu + "Up Up Up Up Up focus:OpenCustomizeMenu A wait:0.5 focus:ShowExhausts "
                "Down focus:SelectRing8 Left focus:SelectRing7 A shown:PurchaseQuestion "
                "focus:ShowWindowFalse Up Down Right focus:ShowWindowFalse "
                "B hidden:PurchaseQuestion focus:SelectRing7 "
                "A Left focus:BuyItem A hidden:PurchaseQuestion text:CoinsText=98,200~$ "
                "Up focus:ShowRoofs Left Left Left focus:ShowStickers A shown:SelectRing2 "
                "Left focus:ShowWheels Left focus:ShowRims Right Right Right focus:ShowHorns A "
                "shown:SelectHorn1 B hidden:CloseCustomize focus:OpenCustomizeMenu"},
      {"paint", "garaj", rich,
       toMenu +
           "Up Up Up Up focus:OpenPaint A wait:0.3 focus:dokuzboya A focus:SetColor8 "
           "Left focus:sekizboya Up focus:WatchColorVideo Down focus:besboya Down focus:kirmzi "
           "Right Right focus:siyah Right focus:mavi A text:CoinsText=99,650~$ "
           "text:TintCoinsText=99,650~$ "
           "B hidden:ClosePaint focus:OpenPaint"},
      {"upgrades", "garaj", rich,
       toMenu + "Up Up Up focus:OpenUpgrade A wait:0.3 shown:UpgradePanel Down "
                "focus:BrakeUpgrade A text:CoinsText=99,700~$ text:BrakeTXT=1~/10 "
                "Up focus:SpeedUpgrade A text:CoinsText=99,300~$ Up focus:EngineUpgrade "
                "B hidden:UpgradePanel focus:OpenUpgrade shown:OpenLevelSelect"},
      {"level pages",
       "garaj",
       {"StartMenu int 3", "TruckLevelNum int 30"},
       toMenu +
           "Up Up Up Up Up Up focus:OpenLevelSelect A wait:0.3 focus:SelectLevel5 "
           "Down focus:SelectLevel11 Down focus:LevelPageNext A shown:SelectLevel23 "
           "focus:SelectLevel23 Up focus:SelectLevel17 A pref:TruckLevelID=17 "
           "Down Down focus:LoadLevelParking Left Left focus:LevelPagePrev A shown:SelectLevel0 "
           "B hidden:LevelSelectPanel focus:OpenLevelSelect"},
      {"statistics", "garaj", kRegistered,
       "wait:1 A Up Left Left focus:OpenStatistics A focus:LoadState Left Up Down "
       "focus:LoadState Right focus:CloseStatistics B hidden:StatisticsPanel "
       "focus:OpenStatistics"},
      // Name entry with the on-screen keyboard: "Al" typed, B closes the keyboard, SAVE stores.
      {"profile", "garaj", kRegistered,
       "wait:1 A Up Left focus:OpenProfile A focus:name A focus:KeyQ Down focus:KeyA A "
       "Right Right Right Right Right Right Right Right focus:KeyL A "
       "text:KeyboardText=Al_ B focus:name text:name=Al Down Down Down focus:SaveUsername A "
       "pref:profilename=Al B hidden:CloseProfile focus:OpenProfile"},
  };
  for (const Walk& w : walks)
    Play(w);
}

// Windows that open over the garage: too few coins for an item opens the offer, which holds
// the focus until B closes it; the offerwall advert; the coin shop with its extras and its way
// back; the first-time form skipped.
TEST(PadWalks, DialogsAdvertsCoinShopAndRegister) {
  const Walk walks[] = {
      {"offer",
       "garaj",
       {"StartMenu int 3", "Coins int 10"},
       "wait:1 A A wait:0.5 Up Up Up Up Up A wait:0.5 Down Left focus:SelectRing7 A Left "
       "focus:BuyItem A shown:OfferWindow focus:ShopNow Left Up Down focus:ShopNow Right "
       "focus:CloseOffer B hidden:OfferWindow focus:SelectRing7 text:CoinsText=10~$ "
       "A Left A focus:ShopNow A wait:1.5 shown:besyuz"},
      {"offerwall", "garaj", kRegistered,
       "wait:1 A Up focus:showOfferWallAD A shown:AdOfferwall focus:AdOffer1 Down "
       "focus:AdOfferwallClose B hidden:AdOfferwall focus:showOfferWallAD"},
      {"coin shop", "Shop", kRegistered,
       "wait:1 A focus:besyuz A text:CoinsText=501,400~$ Up focus:elli Up focus:OpenExtras A "
       "focus:skydegis Down Down Down focus:unlocklevels A pref:TruckLevelNum=30 "
       "B hidden:CloseExtras focus:OpenExtras B wait:1.5 shown:SelectCar"},
      {"register",
       "Register",
       {},
       "wait:0.5 A focus:truckInput Down focus:SubmitPlayer Right focus:SelectAvatar0 "
       "Down focus:SubmitPlayer A shown:statusTXT Up focus:LoadLevelGarage A wait:1.5 "
       "shown:SelectCar"},
  };
  for (const Walk& w : walks)
    Play(w);
}

// The driving scenes: Start pauses, the pause menu's settings open and B closes them and then
// the pause menu; four hits fail the level and its GARAGE goes through the advert (B closes it)
// to the garage; the trailer menu picks a cargo; on the road the pad drives (the heads-up
// buttons do not hold its focus) and its stick button switches the trailer steer; in the yard
// the right shoulder opens the phone menu and B closes it.
TEST(PadWalks, DrivingAndMissionScenes) {
  const std::vector<std::string> cargo = {"StartMenu int 3", "kargo int 1"};
  const Walk walks[] = {
      {"pause", "Parking", kRegistered,
       "wait:3.5 Start shown:PauseMenu focus:Resume Down focus:PauseRetry Down focus:Exit Down "
       "focus:OpenSettings "
       "A shown:SettingsPanel Up Up Up focus:AmbientSound A pref:AmbientSound=0 "
       "B hidden:SettingsPanel focus:OpenSettings B hidden:PauseMenu"},
      {"failed", "Parking", kRegistered,
       "wait:3.5 RT:1 wait:4 LX:1 wait:6 LX:-1 wait:6 RT:0 LX:0 shown:FailedMenu "
       "shown:FailHint hidden:surever focus:Retry Down "
       "focus:giris Right focus:GARAJ A wait:4 focus:AdClose B wait:1.5 shown:OpenStatistics"},
      {"trailers", "Trailers", kRegistered,
       "wait:0.5 A focus:next A focus:kargoiki A pref:kargo=2 Down focus:LoadLevelCargoDrop "
       "B wait:1.5 shown:SelectCar"},
      {"haul", "Haul", cargo,
       "wait:2 LS text:TrailerSteer=TRAILER~STEER:~ON RT:1 wait:3 faster:3 RT:0 "
       "Start shown:PauseMenu focus:Resume B hidden:PauseMenu "
       "Back shown:PumpMenu hidden:PauseMenu B hidden:PumpMenu "
       "hidden:PauseMenu"},
      {"quarry", "CargoDrop", kRegistered, "wait:2 RT:1 wait:3 faster:3"},
      {"phone", "Yard", kRegistered,
       "wait:3.5 RB shown:SetFalsePhoneMenu focus:skydegis3 Down focus:kapat B "
       "hidden:SetFalsePhoneMenu RT:1 wait:2 faster:2"},
  };
  for (const Walk& w : walks)
    Play(w);
}

// The carousel: its arrows show the next truck, BUY buys it and charges its price, SELECT
// takes it to the garage menu and B goes back to the trucks.
TEST(PadWalks, GarageCarousel) {
  Play({"carousel",
        "garaj",
        {"StartMenu int 3", "Coins int 100000"},
        "wait:1 A focus:SelectCar Right focus:NextCar A text:VehiclePrice=15,000~$ "
        "Down focus:BuyCar A text:CoinsText=85,000~$ focus:SelectCar A "
        "wait:0.5 shown:OpenLevelSelect B wait:0.5 shown:SelectCar"});
}

}  // namespace
}  // namespace hy
