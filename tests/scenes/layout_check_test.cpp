#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/modal.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_metrics.h"
#include "scenes/layout_check.h"
#include "scenes/ui_kit.h"
#include "scenes/ui_layout.h"
#include "support/test_game.h"

namespace hy {
namespace {

Rect CanvasRectOf(Scene& s, const std::string& name, Vec2 canvas) {
  return s.Find(name)->GetComponent<RectTransform>()->CanvasRect(canvas);
}

// No fault where none is expected; otherwise exactly one, naming `expectedIn` in that order.
void ExpectFaults(const std::vector<std::string>& faults,
                  const std::vector<std::string>& expectedIn, const char* what) {
  if (expectedIn.empty()) {
    EXPECT_TRUE(faults.empty()) << what << ": " << (faults.empty() ? "" : faults[0]);
    return;
  }
  ASSERT_EQ(faults.size(), 1u) << what;
  size_t at = 0;
  for (const std::string& word : expectedIn) {
    at = faults[0].find(word, at);
    EXPECT_NE(at, std::string::npos) << what << ": " << faults[0];
  }
}

// The cells cut from a panel share it exactly at any canvas size: equal widths, the gap
// between neighbours, the outer edges on the panel's margins.
TEST(UiLayout, RowAndGridCellsShareTheirBandAtEveryCanvasSize) {
  test::TestGame t;
  Scene& s = t.Open("Layout", [](Scene& sc) {
    GameObject* canvas = MakeCanvas(sc, "Canvas");
    GameObject* panel = MakePanel(sc, canvas->transform, "Panel", {}, palette::kPanel);
    Arrange(panel, Inset(20, 30, 20, 100));
    std::vector<Slot> row = Row(TopStrip(Inset(10), 60), 4, 8);
    for (size_t i = 0; i < row.size(); ++i)
      Arrange(MakePanel(sc, panel->transform, "Cell" + std::to_string(i), {}, palette::kButton),
              row[i]);
    std::vector<Slot> grid = Grid(AboveBottom(Inset(10), 0, 0), 5, 3, 10);
    for (size_t i = 0; i < grid.size(); ++i)
      Arrange(MakePanel(sc, panel->transform, "Grid" + std::to_string(i), {}, palette::kButton),
              grid[i]);
  });
  for (Vec2 canvas : {Vec2{1280, 720}, Vec2{1108, 831}}) {
    Rect panel = CanvasRectOf(s, "Panel", canvas);
    EXPECT_FLOAT_EQ(panel.width, canvas.x - 40);
    EXPECT_FLOAT_EQ(panel.height, canvas.y - 130);
    float cellWidth = (panel.width - 20 - 3 * 8) / 4;
    for (int i = 0; i < 4; ++i) {
      Rect c = CanvasRectOf(s, "Cell" + std::to_string(i), canvas);
      EXPECT_NEAR(c.width, cellWidth, 1e-3f) << i;
      EXPECT_NEAR(c.x, panel.x + 10 + i * (cellWidth + 8), 1e-3f) << i;
      EXPECT_NEAR(c.yMax(), panel.yMax() - 10, 1e-3f);
      EXPECT_NEAR(c.height, 60, 1e-3f);
    }
    // Five cells in rows of three: two rows, the second starts at the left again.
    Rect first = CanvasRectOf(s, "Grid0", canvas);
    Rect fourth = CanvasRectOf(s, "Grid3", canvas);
    EXPECT_NEAR(fourth.x, first.x, 1e-3f);
    EXPECT_NEAR(first.y - fourth.yMax(), 10, 1e-3f);
    EXPECT_NEAR(fourth.y, panel.y + 10, 1e-3f);
    EXPECT_NEAR(CanvasRectOf(s, "Grid2", canvas).xMax(), panel.xMax() - 10, 1e-3f);
  }
}

// The check names overlapping pressable widgets and widgets past the edge, and leaves alone
// what a player cannot press: a disabled button, a hidden one, one under a shown modal.
TEST(LayoutFaults, NamesOverlapsAndEdgesOfWhatCanBePressed) {
  struct Case {
    const char* what;
    Slot second;
    bool secondInteractable;
    bool modalOverFirst;
    std::vector<std::string> expectedIn;  // each fault line must mention these, in order
  } cases[] = {
      {"apart", Box({0.5f, 0.5f}, {200, 0}, {100, 50}), true, false, {}},
      {"touching edges", Box({0.5f, 0.5f}, {100, 0}, {100, 50}), true, false, {}},
      {"overlapping",
       Box({0.5f, 0.5f}, {60, 10}, {100, 50}),
       true,
       false,
       {"First", "overlaps", "Second"}},
      {"overlapping but disabled", Box({0.5f, 0.5f}, {60, 10}, {100, 50}), false, false, {}},
      {"past the right edge", Box({1, 0.5f}, {20, 0}, {100, 50}), true, false, {"Second", "edge"}},
      {"disabled past the edge still shows",
       Box({1, 0.5f}, {20, 0}, {100, 50}),
       false,
       false,
       {"Second", "edge"}},
      {"under a modal", Box({0.5f, 0.5f}, {60, 10}, {100, 50}), true, true, {}},
  };
  for (const Case& c : cases) {
    test::TestGame t;
    Scene& s = t.Open("Check", [&](Scene& sc) {
      GameObject* canvas = MakeCanvas(sc, "Canvas");
      MakeButton(sc, canvas->transform, "First", "A", {{0.5f, 0.5f}, {}, {100, 50}}, nullptr);
      Button* second =
          MakeButton(sc, canvas->transform, "Second", "B", {{0.5f, 0.5f}, {}, {100, 50}}, nullptr);
      Arrange(&second->gameObject(), c.second);
      second->interactable = c.secondInteractable;
      if (c.modalOverFirst) {
        // A dialog on a higher canvas holding only the second button: the first is held off.
        GameObject* top = MakeCanvas(sc, "Top", 5);
        GameObject* veil = MakeFullPanel(sc, top->transform, "Veil", {0, 0, 0, 0.5f});
        veil->AddComponent<Modal>();
        second->gameObject().transform.SetParent(&veil->transform, false);
      }
    });
    t.Frames(1);
    std::vector<std::string> faults = LayoutFaults(s, {1280, 720});
    ExpectFaults(faults, c.expectedIn, c.what);
  }
}

// Texts are held to their widgets as the window draws them: one too wide, one that wraps into
// more lines than its widget is tall, one drawn under the smallest size; an empty or hidden text
// is no fault, and a caption that fits is none.
TEST(LayoutFaults, NamesTextsThatDoNotFitOrAreDrawnTooSmall) {
  TextMetrics metrics;
  std::string error;
  ASSERT_TRUE(metrics.Load(error)) << error;
  struct Case {
    const char* what;
    std::string text;
    Vec2 size;
    int fontSize;
    float minPixels;
    std::vector<std::string> expectedIn;
  } cases[] = {
      {"fits", "EXHAUST", {200, 50}, 30, 12, {}},
      {"too wide for one word", "EXHAUST", {90, 50}, 30, 0, {"Label", "EXHAUST", "needs"}},
      {"wraps past its height", "BRAKES AND ENGINE", {150, 40}, 30, 0, {"Label", "lines"}},
      {"wraps within its height", "BRAKES AND ENGINE", {180, 120}, 30, 0, {}},
      {"drawn too small", "tiny", {200, 50}, 11, 12, {"Label", "under 12 px"}},
      {"small but no floor", "tiny", {200, 50}, 11, 0, {}},
      {"empty", "", {10, 10}, 30, 12, {}},
  };
  for (const Case& c : cases) {
    test::TestGame t;
    Scene& s = t.Open("Texts", [&](Scene& sc) {
      GameObject* canvas = MakeCanvas(sc, "Canvas");
      MakeLabel(sc, canvas->transform, "Label", c.text, {{0.5f, 0.5f}, {}, c.size}, c.fontSize);
    });
    t.Frames(1);
    std::vector<std::string> faults = LayoutFaults(s, {1280, 720}, {&metrics, c.minPixels});
    ExpectFaults(faults, c.expectedIn, c.what);
  }
}

}  // namespace
}  // namespace hy
