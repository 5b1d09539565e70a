#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/ui_access.h"
#include "platform/render/material.h"
#include "platform/render/model_picture.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_query.h"
#include "scenes/scenes.h"
#include "window_fixture.h"

namespace hy {
namespace {

struct Garage : ::testing::Test {
  test::WindowedGame w{640, 360};
  void SetUp() override {
    ASSERT_TRUE(w.opened) << w.error;
    RegisterScenes(w.game.scenes());
    w.game.OpenScene("garaj");
    w.Frames(2);
    Click("SelectCar");
    Click("OpenCustomizeMenu");
  }
  void Click(const std::string& name) {
    ASSERT_EQ(ClickByName(w.scene(), name), ClickResult::Clicked) << name;
    w.Frames(2);
  }
  uint64_t renders() const { return w.front.lastDraw().pictureRenders; }
  // The pictures of 3D models the open tab shows.
  int shown() {
    int n = 0;
    for (GameObject* o : VisibleUi(w.scene()))
      if (const Image* i = o->GetComponent<Image>(); i && i->model) ++n;
    return n;
  }
};

// Each picture is rendered the first time its tab shows and never again while it does, nor when
// the tab comes back; a description that changes (a new one, or a colour changed in place) is
// rendered again, once.
TEST_F(Garage, EachItemPictureIsRenderedOnceUntilItsDescriptionChanges) {
  const int rims = shown();
  ASSERT_GT(rims, 5);
  EXPECT_EQ(renders(), static_cast<uint64_t>(rims));
  w.Frames(30);
  EXPECT_EQ(renders(), static_cast<uint64_t>(rims)) << "a steady tab renders nothing";
  Click("ShowWheels");
  const int tyres = shown();
  EXPECT_EQ(renders(), static_cast<uint64_t>(rims + tyres));
  Click("ShowRims");
  w.Frames(10);
  EXPECT_EQ(renders(), static_cast<uint64_t>(rims + tyres)) << "kept while hidden";

  Image* image = w.scene().Find("RingPicture0")->GetComponent<Image>();
  auto copy = std::make_shared<ModelPicture>(*image->model);
  auto paint = std::make_shared<Material>(*copy->parts.back().material);
  copy->parts.back().material = paint;
  image->model = copy;
  w.Frames(3);
  EXPECT_EQ(renders(), static_cast<uint64_t>(rims + tyres + 1)) << "a new description";
  paint->color = {0.9f, 0.1f, 0.1f, 1};
  w.Frames(3);
  EXPECT_EQ(renders(), static_cast<uint64_t>(rims + tyres + 2)) << "its colour changed";
}

// What the window shows of a picture: not a black or empty square but a lit item standing out
// from the backdrop, in the middle of the square.
TEST_F(Garage, APictureShowsItsItemLitAndCentred) {
  struct Case {
    const char* tab;
    const char* picture;
  } cases[] = {
      {"ShowHorns", "HornPicture0"}, {"ShowGuards", "GuardPicture1"}, {"ShowRims", "RingPicture0"}};
  // Owned, so not dimmed: the first items of a fresh garage, and a guard bought before its tab
  // opens (the first guard is none).
  w.prefs.SetInt("0Guard1", 3);
  for (const Case& c : cases) {
    Click(c.tab);
    const std::string name = c.picture;
    GameObject* o = w.scene().Find(name);
    ASSERT_NE(o, nullptr) << name;
    Picture p = w.front.Capture();
    Rect r = ScreenRect(*o, w.front.screenSize());
    // The square the rendering is drawn in, in the middle of the slot.
    const float side = std::min(r.width, r.height);
    const int x0 = static_cast<int>(r.center().x - side / 2) + 2;
    const int y0 = static_cast<int>(r.center().y - side / 2) + 2;
    const int n = static_cast<int>(side) - 4;
    ASSERT_GT(n, 20) << name;
    auto at = [&](int x, int y) {
      const uint8_t* px = &p.rgba[(static_cast<size_t>(p.height - 1 - y) * p.width + x) * 4];
      return Vec3{px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f};
    };
    // The backdrop is what the square's corners hold; the item is what differs from it.
    const Vec3 back = (at(x0 + 1, y0 + 1) + at(x0 + n - 2, y0 + n - 2)) * 0.5f;
    double brightest = 0, sumX = 0, sumY = 0;
    int item = 0;
    for (int y = y0; y < y0 + n; ++y)
      for (int x = x0; x < x0 + n; ++x) {
        Vec3 c = at(x, y);
        brightest = std::max<double>(brightest, std::max({c.x, c.y, c.z}));
        if ((c - back).magnitude() > 0.12f) {
          ++item;
          sumX += x - x0;
          sumY += y - y0;
        }
      }
    const double share = static_cast<double>(item) / (n * n);
    EXPECT_GT(brightest, 0.45) << name << ": a dark square";
    EXPECT_GT(share, 0.05) << name << ": no item to see";
    EXPECT_LT(share, 0.9) << name << ": no backdrop round the item";
    if (item > 0) {
      EXPECT_NEAR(sumX / item / n, 0.5, 0.15) << name << " is off centre";
      EXPECT_NEAR(sumY / item / n, 0.5, 0.15) << name << " is off centre";
    }
  }
}

}  // namespace
}  // namespace hy
