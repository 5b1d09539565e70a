#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "garage_fixture.h"
#include "scenes/garage_data.h"
#include "scenes/layout_check.h"

namespace hy::test {
namespace {

const Vec2 kScreens[] = {{1280, 720}, {800, 600}, {1920, 1080}};

// Every screen the garage opens, reached through its buttons: after each step the visible
// interface must hold no two pressable widgets on top of each other and nothing past the edge.
TEST(GarageLayout, EveryPanelAndDialogFitsAtEachScreenSize) {
  GarageRun g;
  g.Open();
  std::vector<std::string> faults;
  auto check = [&](const std::string& step) {
    for (Vec2 screen : kScreens)
      for (const std::string& f : LayoutFaults(g.scene(), screen))
        faults.push_back(step + " at " + std::to_string(static_cast<int>(screen.x)) + "x" +
                         std::to_string(static_cast<int>(screen.y)) + ": " + f);
  };
  auto press = [&](const std::vector<std::string>& buttons) {
    for (const std::string& b : buttons) {
      g.Click(b);
      check(b);
    }
  };
  check("carousel");
  press({"OpenStatistics", "CloseStatistics"});
  // An unowned truck, and the coin offer its price opens.
  g.Coins(0);
  press({"NextCar", "BuyCar", "CloseOffer", "PrevCar"});
  press({"SelectCar", "OpenLevelSelect", "CloseLevelSelect", "OpenCustomizeMenu"});
  for (const char* tab : {"ShowRims", "ShowWheels", "ShowStickers", "ShowHorns", "ShowGuards",
                          "ShowRoofs", "ShowExhausts"})
    press({tab});
  // The last exhaust is not owned: its purchase window, then the offer on a short wallet.
  press({"SelectExhaust" + std::to_string(ShippedGarage().exhausts.size() - 1), "BuyItem",
         "CloseOffer", "CloseCustomize"});
  press({"OpenPaint", "ClosePaint", "OpenUpgrade", "EngineUpgrade", "CloseOffer", "OpenUpgrade",
         "BackToCarousel"});
  EXPECT_TRUE(faults.empty()) << [&] {
    std::string all;
    for (const std::string& f : faults)
      all += f + "\n";
    return all;
  }();
}

}  // namespace
}  // namespace hy::test
