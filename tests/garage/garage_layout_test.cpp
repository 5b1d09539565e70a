#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "garage/t_shop.h"
#include "garage_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_query.h"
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

// With a shop's tab open, the camera shows the part it changes: the nearest of the item's
// objects lands on screen, clear of every panel drawn over the garage, at each screen shape.
TEST(GarageLayout, EachShopsPartIsInViewAndClearOfThePanels) {
  GarageRun g;
  g.Open();
  g.OpenCustomize();
  struct Case {
    const char* tab;
    ItemType kind;
    int item;
  } cases[] = {{"ShowRims", ItemType::Ring, 1},        {"ShowWheels", ItemType::Teker, 1},
               {"ShowStickers", ItemType::Sticker, 1}, {"ShowHorns", ItemType::Horn, 1},
               {"ShowGuards", ItemType::Guard, 1},     {"ShowRoofs", ItemType::Roof, 1},
               {"ShowExhausts", ItemType::Exhaust, 1}};
  for (const Case& c : cases) {
    g.Click(c.tab);
    g.t.Seconds(2);
    Camera* camera = g.scene().Find("Camera-4-Orbit")->GetComponent<Camera>();
    std::vector<GameObject*> parts = ItemObjects(g.scene(), c.kind, c.item);
    ASSERT_FALSE(parts.empty()) << c.tab;
    for (Vec2 screen : kScreens) {
      camera->SetAspect(screen.x / screen.y);
      GameObject* nearest = parts[0];
      for (GameObject* p : parts)
        if ((p->transform.position() - camera->transform().position()).magnitude() <
            (nearest->transform.position() - camera->transform().position()).magnitude())
          nearest = p;
      Vec3 at = camera->WorldToScreenPoint(nearest->transform.position(), screen);
      std::string where = std::string(c.tab) + " at " + std::to_string(int(screen.x)) + "x" +
                          std::to_string(int(screen.y)) + ": " + nearest->name + " at (" +
                          std::to_string(int(at.x)) + ", " + std::to_string(int(at.y)) + ")";
      EXPECT_GT(at.z, 0) << where;
      EXPECT_TRUE(at.x > 0 && at.x < screen.x && at.y > 0 && at.y < screen.y) << where;
      for (GameObject* o : VisibleUi(g.scene())) {
        const Image* image = o->GetComponent<Image>();
        if (!image || image->color.a < 0.5f) continue;
        Rect r = ScreenRect(*o, screen);
        if (r.width >= screen.x && r.height >= screen.y) continue;  // a backdrop, none here
        EXPECT_FALSE(r.Contains({at.x, at.y})) << where << " under " << o->name;
      }
    }
    camera->ResetAspect();
  }
}

// The owner chip says what it is for before the player has a name and grows with the name up to
// the room the bar leaves on the screen shown; a name too long for that is set smaller and cut
// short. It never runs under the wallet's buttons, at the screen shown or at any other.
TEST(GarageLayout, TheOwnerChipFitsItsTextAndTheBar) {
  GarageRun g;
  g.Open();
  struct Case {
    std::string name, company;
    bool hint;
  } cases[] = {{"", "", true},
               {"Jo", "", false},
               {"", "Haul & Co", false},
               {"Ana Korkmaz", "Korkmaz Logistics", false},
               {std::string(32, 'W'), std::string(32, 'M'), false}};
  for (Vec2 shown : kScreens) {
    g.t.game.render().resolution = {static_cast<int>(shown.x), static_cast<int>(shown.y), false};
    const std::string on =
        " on " + std::to_string(int(shown.x)) + "x" + std::to_string(int(shown.y));
    std::vector<float> widths;
    for (const Case& c : cases) {
      g.t.prefs.SetString("profilename", c.name);
      g.t.prefs.SetString("companyname", c.company);
      g.t.Frames(1);
      const std::string what = "\"" + c.name + "\" / \"" + c.company + "\"" + on;
      EXPECT_EQ(g.Shown("OwnerHint"), c.hint) << what;
      if (c.hint) {
        EXPECT_EQ(g.Text("OwnerHint"), "SET NAME");
      }
      const std::string line = g.Text("sahip");
      if (c.name == "Jo") {
        EXPECT_EQ(line, c.name) << what;
      }
      if (c.name.size() == 32) {
        const int size = g.scene().Find("sahip")->GetComponent<Text>()->fontSize;
        EXPECT_TRUE(size < 24 || line.substr(line.size() - 3) == "...")
            << what << ": the long name is set as it is";
        EXPECT_GE(size, 14) << what;
      }
      Rect chip = ScreenRect(*g.scene().Find("OpenProfile"), shown);
      for (const char* label : {"sahip", "sirket"}) {
        Rect r = ScreenRect(*g.scene().Find(label), shown);
        EXPECT_LE(r.xMax(), chip.xMax() + 0.5f) << what << " " << label;
      }
      widths.push_back(chip.width);
      for (Vec2 screen : kScreens)
        for (const std::string& f : LayoutFaults(g.scene(), screen))
          ADD_FAILURE() << what << ", checked at " << screen.x << "x" << screen.y << ": " << f;
    }
    EXPECT_LT(widths[1], widths[2]) << "a longer line makes a wider chip" << on;
    EXPECT_LT(widths[1], widths[3]) << on;
  }
  // Where the bar has the room, a name and company of a usual length show whole.
  g.t.game.render().resolution = {1920, 1080, false};
  g.t.prefs.SetString("profilename", "Ana Korkmaz");
  g.t.prefs.SetString("companyname", "Korkmaz Logistics");
  g.t.Frames(1);
  EXPECT_EQ(g.Text("sahip"), "Ana Korkmaz");
  EXPECT_EQ(g.Text("sirket"), "Korkmaz Logistics");
}

}  // namespace
}  // namespace hy::test
