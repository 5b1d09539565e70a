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
//   wait:S                             let S seconds pass (a scene loading)
//   focus:NAME  shown:NAME  hidden:NAME  text:NAME=TEXT  pref:KEY=VALUE   the checks
// ('_' in a TEXT or VALUE stands for a blank). It becomes a run script of `pad` and `expect-`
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
    if (c == '_') c = ' ';
  return s;
}

// The run script of a walk, or an empty text with `error` set for a step it does not know.
std::string ScriptOf(const Walk& w, std::string& error) {
  const std::vector<std::pair<std::string, std::string>> buttons = {
      {"A", "A"},           {"B", "B"},           {"X", "X"},
      {"Y", "Y"},           {"Start", "Start"},   {"Up", "DpadUp"},
      {"Down", "DpadDown"}, {"Left", "DpadLeft"}, {"Right", "DpadRight"}};
  const std::vector<std::pair<std::string, std::string>> checks = {{"focus:", "expect-focus"},
                                                                   {"shown:", "expect-visible"},
                                                                   {"hidden:", "expect-hidden"},
                                                                   {"text:", "expect-text"},
                                                                   {"pref:", "expect-pref"}};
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
// graphics and control buttons, the erase dialog (B closes it, the focus goes back to its
// button), B closes the panel and the focus is back on SETTINGS.
TEST(PadWalks, Settings) {
  Play({"settings", "giris", kRegistered,
        "A focus:LoadLevelgaraj Down Down Down focus:OpenSettings A shown:SettingsPanel "
        "focus:sesdeger Left Left text:sesdeger=0.8 "
        "Up Up Up focus:AmbientSound A pref:AmbientSound=0 text:AmbientSound=off "
        "Down focus:Shaft A text:Shaft=on Down focus:amplifyColor A text:amplifyColor=on "
        "Up Up Right focus:qualityDrop Right pref:Quality=1 A pref:Quality=2 "
        "Down focus:resolutionDrop Right pref:Resolution=720 "
        "Down focus:low Right focus:med Right focus:yuksek "
        "Down focus:CloseSettings Up focus:SelectControl0 Right focus:SelectControl1 A "
        "pref:ControlType=1 "
        "Down focus:CloseSettings Left focus:OpenEraseConfirm A focus:delete Right "
        "focus:CloseEraseConfirm B hidden:CloseEraseConfirm "
        "focus:OpenEraseConfirm shown:SettingsPanel "
        "B hidden:SettingsPanel focus:OpenSettings pref:Quality=2"});
}

// The carousel: its arrows show the next truck, BUY buys it and charges its price, SELECT
// takes it to the garage menu and B goes back to the trucks.
TEST(PadWalks, GarageCarousel) {
  Play({"carousel",
        "garaj",
        {"StartMenu int 3", "Coins int 100000"},
        "wait:1 A focus:SelectCar Right focus:NextCar A text:VehiclePrice=15,000_$ "
        "Down focus:BuyCar A text:CoinsText=85,000_$ focus:SelectCar A "
        "wait:0.5 shown:OpenLevelSelect B wait:0.5 shown:SelectCar"});
}

}  // namespace
}  // namespace hy
