#include "app/window/ui_pointer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/test_game.h"

namespace hy {
namespace {

constexpr Vec2 kScreen{1280, 720};

GameObject* Box(Scene& s, const std::string& name, Transform* parent, Vec2 centre, Vec2 size) {
  GameObject* o = s.CreateObject(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = centre;
  rt->sizeDelta = size;
  return o;
}

GameObject* CanvasNamed(Scene& s, const std::string& name, int order) {
  GameObject* c = s.CreateObject(name);
  c->AddComponent<RectTransform>()->Stretch();
  auto* canvas = c->AddComponent<Canvas>();
  canvas->sortingOrder = order;
  canvas->scaleWithScreen = false;
  return c;
}

// A menu with a Play button, an on-screen wheel (a clear touch area with a hub picture on it),
// and an overlay built first in scene order but sorted above both.
struct PointerScene {
  test::TestGame t;
  Scene* scene = nullptr;
  GameObject* shade = nullptr;
  PointerEvents* wheel = nullptr;
  std::vector<std::string> events;

  PointerScene() {
    scene = &t.Open("Ui", [this](Scene& s) {
      GameObject* overlay = CanvasNamed(s, "Overlay", 5);
      shade = Box(s, "Shade", &overlay->transform, {640, 360}, {1280, 720});
      shade->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
      GameObject* close = Box(s, "Close", &shade->transform, {0, 0}, {100, 60});
      close->GetComponent<RectTransform>()->anchorMin = {0.5f, 0.5f};
      close->GetComponent<RectTransform>()->anchorMax = {0.5f, 0.5f};
      close->AddComponent<Image>();
      close->AddComponent<Button>();
      shade->SetActive(false);

      GameObject* menu = CanvasNamed(s, "Menu", 0);
      GameObject* play = Box(s, "Play", &menu->transform, {640, 360}, {200, 80});
      play->AddComponent<Image>();
      play->AddComponent<Button>();
      GameObject* label = s.CreateObject("PlayLabel", &play->transform);
      label->AddComponent<RectTransform>()->Stretch();
      label->AddComponent<Text>()->text = "PLAY";

      GameObject* controls = CanvasNamed(s, "Controls", 1);
      GameObject* area = Box(s, "WheelArea", &controls->transform, {150, 150}, {200, 200});
      area->AddComponent<Image>()->color = Color::clear();
      wheel = area->AddComponent<PointerEvents>();
      Box(s, "Hub", &area->transform, {100, 100}, {40, 40})->AddComponent<Image>();
      wheel->onPointerDown.AddListener([this](const PointerEventData& d) { Record("down", d); });
      wheel->onDrag.AddListener([this](const PointerEventData& d) { Record("drag", d); });
      wheel->onPointerUp.AddListener([this](const PointerEventData& d) { Record("up", d); });
    });
  }
  void Record(const char* what, const PointerEventData& d) {
    events.push_back(std::string(what) + " " + std::to_string(d.pointerId) + " " +
                     std::to_string(static_cast<int>(d.position.x)) + "," +
                     std::to_string(static_cast<int>(d.position.y)) + " d" +
                     std::to_string(static_cast<int>(d.delta.x)) + "," +
                     std::to_string(static_cast<int>(d.delta.y)));
  }
  std::string Picked(Vec2 p) {
    GameObject* o = PickUi(*scene, kScreen, p);
    return o ? o->name : "-";
  }
  std::string Handler(Vec2 p) {
    GameObject* o = PickUi(*scene, kScreen, p);
    Component* h = o ? PointerHandler(*o) : nullptr;
    return h ? h->gameObject().name : "-";
  }
};

TEST(PickUi, FrontmostPictureOrWidgetTakesThePointer) {
  PointerScene m;
  struct Case {
    Vec2 at;
    const char* picked;
    const char* handler;
  } cases[] = {
      {{640, 360}, "Play", "Play"},  // the caption is text only: the press belongs to the button
      {{545, 325}, "Play", "Play"},  // inside the edge
      {{530, 360}, "-", "-"},        // just outside: the canvas itself catches nothing
      {{150, 150}, "Hub", "WheelArea"},      // a picture on the wheel hands the press to the wheel
      {{70, 70}, "WheelArea", "WheelArea"},  // a clear picture still catches
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m.Picked(c.at), c.picked) << c.at.x << "," << c.at.y;
    EXPECT_EQ(m.Handler(c.at), c.handler) << c.at.x << "," << c.at.y;
  }
}

TEST(PickUi, ACanvasSortedAboveShieldsWhatLiesBelowWhateverTheSceneOrder) {
  PointerScene m;
  m.shade->SetActive(true);
  EXPECT_EQ(m.Picked({600, 300}), "Shade");  // over Play, which no longer gets the press
  EXPECT_EQ(m.Handler({600, 300}), "-");
  EXPECT_EQ(m.Handler({640, 360}), "Close");
  EXPECT_EQ(m.Handler({150, 150}), "-");

  std::vector<std::string> order;
  for (Canvas* c : CanvasesInDrawOrder(*m.scene))
    order.push_back(c->gameObject().name);
  EXPECT_EQ(order, (std::vector<std::string>{"Menu", "Controls", "Overlay"}));
}

TEST(PointerRouter, PressDragsAndReleaseGoToTheWidgetPressedEvenOffIt) {
  PointerScene m;
  PointerRouter r;
  EXPECT_TRUE(r.Down(*m.scene, kScreen, 3, {150, 150}));
  r.Move(3, {160, 150});
  r.Move(3, {160, 150});  // no motion, no drag
  r.Move(3, {600, 500});  // far off the wheel: still the wheel's drag
  r.Up(3, {610, 500});
  r.Up(3, {610, 500});  // a second release of the same pointer is nothing
  EXPECT_EQ(m.events, (std::vector<std::string>{"down 3 150,150 d0,0", "drag 3 160,150 d10,0",
                                                "drag 3 600,500 d440,350", "up 3 610,500 d10,0"}));
  EXPECT_FALSE(r.holding(3));
}

TEST(PointerRouter, FingersAreIndependentAndPressesElsewhereReachNoWheel) {
  PointerScene m;
  PointerRouter r;
  EXPECT_FALSE(r.Down(*m.scene, kScreen, -1, {640, 360}));  // Play is a button, not a wheel
  EXPECT_TRUE(r.Down(*m.scene, kScreen, 0, {100, 100}));
  EXPECT_FALSE(r.Down(*m.scene, kScreen, 1, {900, 600}));  // nothing there
  r.Move(1, {950, 600});
  r.Move(0, {100, 120});
  EXPECT_EQ(m.events, (std::vector<std::string>{"down 0 100,100 d0,0", "drag 0 100,120 d0,20"}));

  // The wheel goes away mid-drag (a scene change): the rest of the gesture is dropped quietly.
  m.scene->Destroy(m.wheel);
  m.t.Frames(1);
  r.Move(0, {100, 140});
  r.ReleaseAll();
  EXPECT_EQ(m.events.size(), 2u);
  EXPECT_FALSE(r.holding(0));
}

TEST(PointerRouter, ADisabledWheelTakesNoPress) {
  PointerScene m;
  m.wheel->SetEnabled(false);
  PointerRouter r;
  EXPECT_FALSE(r.Down(*m.scene, kScreen, 0, {150, 150}));
  EXPECT_TRUE(m.events.empty());
}

}  // namespace
}  // namespace hy
