/*
 * Checks how a rectangle is worked out from anchors, pivot, position and size, first inside a
 * given parent, then on the screen through a chain of parents, and last the canvas scale that
 * turns canvas units into pixels. Expected values are in a y-up space with the origin at the
 * bottom left.
 */
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/canvas.h"
#include "support/test_game.h"

namespace hy {
namespace {

// Compares within a thousandth, as the layout is float arithmetic; the label tells which case of a
// table failed.
void ExpectRect(const Rect& got, const Rect& want, const std::string& label) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << label;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << label;
  EXPECT_NEAR(got.width, want.width, 1e-3f) << label;
  EXPECT_NEAR(got.height, want.height, 1e-3f) << label;
}

TEST(RectTransform, LaysOutInItsParentForPinnedAndStretchedAnchors) {
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect want;
  };
  const Rect parent{0, 0, 1280, 720};
  // sizeDelta is added to the span between the anchors, so it is the whole size when they
  // coincide. In "partial stretch" the anchors span 640x360 from (320, 180); adding 10 gives
  // 650x370, and the offset of 5 moves the corner to (325, 185). In "off-centre pivot" the
  // top-left corner sits on (640, 360), so y is 360 - 50 = 310.
  const Case cases[] = {
      {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {540, 310, 200, 100}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1170, 660, 100, 50}},
      {"off-centre pivot", {.5f, .5f}, {.5f, .5f}, {0, 1}, {0, 0}, {100, 50}, {640, 310, 100, 50}},
      {"fills the parent", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0, 1280, 720}},
      {"stretched with insets",
       {0, 0},
       {1, 1},
       {.5f, .5f},
       {0, 0},
       {-40, -20},
       {20, 10, 1240, 700}},
      {"bar along the top", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 80}, {0, 640, 1280, 80}},
      {"partial stretch",
       {.25f, .25f},
       {.75f, .75f},
       {0, 0},
       {5, 5},
       {10, 10},
       {325, 185, 650, 370}},
  };
  test::TestGame t;
  auto* rt = t.Open("T", [](Scene& s) { s.CreateObject("w")->AddComponent<RectTransform>(); })
                 .Find("w")
                 ->GetComponent<RectTransform>();
  // One component serves all the cases, so each must set all five fields or it would inherit
  // values from the case before.
  for (const Case& c : cases) {
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.anchoredPosition;
    rt->sizeDelta = c.sizeDelta;
    ExpectRect(rt->RectIn(parent), c.want, c.name);
  }
}

TEST(RectTransform, ScreenRectFollowsTheParentChainAndTheCanvasScale) {
  test::TestGame t;
  Scene& s = t.Open("T", [](Scene& s) {
    GameObject* canvas = s.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();         // 1280×720 reference, scaled with the screen
    canvas->AddComponent<RectTransform>();  // its own fields do not matter: it fills the screen
    GameObject* panel = s.CreateObject("Panel", &canvas->transform);
    // A nested canvas only sorts its subtree; the outer one still decides the scale.
    panel->AddComponent<Canvas>()->scaleWithScreen = false;
    auto* p = panel->AddComponent<RectTransform>();
    p->Stretch();
    p->sizeDelta = {-100, -100};
    auto* b = s.CreateObject("Close", &panel->transform)->AddComponent<RectTransform>();
    b->anchorMin = b->anchorMax = b->pivot = {0, 1};  // the panel's top-left corner
    b->anchoredPosition = {10, -10};
    b->sizeDelta = {100, 40};
    s.CreateObject("Loose");
  });
  const Vec2 screen{2560, 1440};  // twice the reference: two pixels per canvas unit
  ExpectRect(ScreenRect(*s.Find("Canvas"), screen), {0, 0, 2560, 1440}, "canvas");
  // The panel is inset 50 units, or 100 pixels, on each side.
  ExpectRect(ScreenRect(*s.Find("Panel"), screen), {100, 100, 2360, 1240}, "panel");
  // The panel's top-left corner is at (100, 1340). Ten units in and down give (120, 1320), and the
  // height of 80 pixels puts the lower edge at 1240.
  ExpectRect(ScreenRect(*s.Find("Close"), screen), {120, 1240, 200, 80}, "button");
  ExpectRect(ScreenRect(*s.Find("Loose"), screen), {}, "no RectTransform");

  // Unscaled, the canvas is 2560x1440 units and the panel's top is at 1390, so the button's lower
  // edge is 1390 - 10 - 40 = 1340.
  s.Find("Canvas")->GetComponent<Canvas>()->scaleWithScreen = false;
  ExpectRect(ScreenRect(*s.Find("Close"), screen), {60, 1340, 100, 40}, "unscaled");
}

TEST(Canvas, ScaleFactorBlendsWidthAndHeightInLogSpace) {
  struct Case {
    Vec2 screen;
    float match;
    bool scale;
    float want;
  };
  // At 1920x720 the width asks for 1.5 and the height for 1. Match 0 takes the width, 1 the
  // height, and 0.5 their geometric mean, sqrt(1.5) = 1.22474, where a plain average would give
  // 1.25. An empty screen gives 1.
  const Case cases[] = {
      {{1280, 720}, 0.5f, true, 1},
      {{2560, 1440}, 0.5f, true, 2},
      {{1920, 720}, 0, true, 1.5f},
      {{1920, 720}, 1, true, 1},
      {{1920, 720}, 0.5f, true, 1.22474f},
      {{2560, 1440}, 0.5f, false, 1},
      {{0, 0}, 0.5f, true, 1},
  };
  test::TestGame t;
  auto* c = t.Open("T", [](Scene& s) { s.CreateObject("c")->AddComponent<Canvas>(); })
                .Find("c")
                ->GetComponent<Canvas>();
  for (const Case& k : cases) {
    c->matchWidthOrHeight = k.match;
    c->scaleWithScreen = k.scale;
    EXPECT_NEAR(c->ScaleFactor(k.screen), k.want, 1e-4f)
        << k.screen.x << "x" << k.screen.y << " match " << k.match;
  }
}

}  // namespace
}  // namespace hy
