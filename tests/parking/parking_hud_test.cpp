#include <gtest/gtest.h>

#include <functional>

#include "app/ui_access.h"
#include "parking/collision_items.h"
#include "parking/parking_manager.h"
#include "parking/result_screens.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/bay_readout.h"
#include "scenes/level_data.h"
#include "scenes/parking_hud.h"
#include "scenes/parking_hud_view.h"
#include "scenes/scenes.h"
#include "scenes/ui_kit.h"
#include "state/first_run_seed.h"
#include "support/test_game.h"
#include "vehicle/camera_manager.h"
#include "vehicle/input_system.h"
#include "vehicle/smooth_follow.h"
#include "vehicle/vehicle_controller.h"

namespace hy {
namespace {

TEST(EdgeArrow, PointsFromTheScreenEdgeTowardAPointOffScreen) {
  const Vec2 screen{1280, 720};
  const Vec2 margin{70, 140};
  struct Case {
    const char* what;
    Vec3 projected;
    bool shown;
    Vec2 at;        // where the arrow's middle sits
    float degrees;  // counter-clockwise from up
  } cases[] = {
      {"on screen", {900, 300, 20}, false, {}, 0},
      {"near the edge, inside the margins", {1200, 560, 20}, false, {}, 0},
      {"far right", {3000, 360, 20}, true, {1210, 360}, -90},
      {"far left", {-2000, 360, 20}, true, {70, 360}, 90},
      {"above", {640, 5000, 20}, true, {640, 580}, 0},
      {"below and right, on the lower edge",
       {1000, -5000, 20},
       true,
       {640 + 360 * 220 / 5360.0f, 140},
       -180 + std::atan2(360.0f, 5360.0f) * kRad2Deg},
      // Behind the camera the projection is mirrored: a point projected up-left lies down-right.
      {"behind", {640 - 100, 360 + 100, -5}, true, {640 + 220, 360 - 220}, -135},
      {"straight behind", {640, 360, -5}, true, {640, 140}, 180},
  };
  for (const Case& c : cases) {
    std::optional<EdgeArrow> a = EdgeArrowFor(c.projected, screen, margin);
    ASSERT_EQ(a.has_value(), c.shown) << c.what;
    if (!a) continue;
    EXPECT_NEAR(a->position.x, c.at.x, 0.5f) << c.what;
    EXPECT_NEAR(a->position.y, c.at.y, 0.5f) << c.what;
    EXPECT_NEAR(mathf::DeltaAngle(a->degrees, c.degrees), 0, 0.5f) << c.what;
    // Always within the margins.
    EXPECT_GE(a->position.x, margin.x - 0.01f) << c.what;
    EXPECT_LE(a->position.x, screen.x - margin.x + 0.01f) << c.what;
    EXPECT_GE(a->position.y, margin.y - 0.01f) << c.what;
    EXPECT_LE(a->position.y, screen.y - margin.y + 0.01f) << c.what;
  }
  // A screen smaller than its margins has nowhere to put the arrow.
  EXPECT_FALSE(EdgeArrowFor({5000, 0, 10}, {100, 200}, margin).has_value());
}

TEST(GearText, ReverseWinsThenStandstillThenTheGearFromOne) {
  struct Case {
    bool chosen, rollingBack;
    float mph;
    int gear;
    const char* want;
  } cases[] = {
      {true, false, 0, 0, "R"},     {false, true, 3, 0, "R"},  {true, false, 12, 3, "R"},
      {false, false, 0.2f, 0, "N"}, {false, false, 5, 0, "1"}, {false, false, 40, 4, "5"},
      {false, false, 5, -3, "1"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GearText(c.chosen, c.rollingBack, c.mph, c.gear), c.want)
        << c.chosen << c.rollingBack << " " << c.mph << " " << c.gear;
}

TEST(ObjectiveLine, SaysTheBayHowToEnterItAndTheClock) {
  LevelSpec plain;
  plain.path.push_back({false, {{0, 10}}, 6});
  EXPECT_EQ(ObjectiveLine(plain, 0), "Park in bay P1 and hold it 4 s");
  LevelSpec backed = plain;
  backed.path.push_back({true, {{0, 0}}, 4});
  backed.timeLimitMinutes = 1;
  EXPECT_EQ(ObjectiveLine(backed, 6), "Back into bay P7 and hold it 4 s before time is up");
  EXPECT_EQ(ObjectiveLine(LevelSpec{}, 2), "Park in bay P3 and hold it 4 s");
}

// Rows and columns laid out in real RectTransforms, read back at several screen sizes.
TEST(UiLayout, RowsAndColumnsNeverOverlapAndGrowAwayFromTheirAnchor) {
  test::TestGame t;
  std::vector<std::vector<RectTransform*>> strips;
  t.Open("S", [&](Scene& s) {
    GameObject* canvas = MakeCanvas(s, "C");
    struct Strip {
      bool row;
      Vec2 anchor;
    } kinds[] = {{true, {0, 1}},  {true, {1, 1}},        {true, {0.5f, 0}},
                 {false, {0, 1}}, {false, {0.5f, 0.5f}}, {false, {1, 0}}};
    for (const Strip& k : kinds) {
      // 20 in from the edges it is anchored to; a centred axis stays on the middle.
      auto in = [](float a) { return a < 0.5f ? 20.0f : a > 0.5f ? -20.0f : 0.0f; };
      Place at{k.anchor, {in(k.anchor.x), in(k.anchor.y)}};
      std::vector<Place> cells = k.row ? Row(at, 4, {90, 50}, 12) : Column(at, 4, {90, 50}, 12);
      std::vector<RectTransform*> made;
      for (const Place& p : cells)
        made.push_back(MakePanel(s, canvas->transform, "Cell", p, Color::white())
                           ->GetComponent<RectTransform>());
      strips.push_back(made);
    }
    // Cells of their own heights.
    std::vector<RectTransform*> made;
    for (const Place& p : Stack({{0.5f, 1}, {0, -10}}, 300, {40, 80, 20}, 6))
      made.push_back(MakePanel(s, canvas->transform, "Tall", p, Color::white())
                         ->GetComponent<RectTransform>());
    strips.push_back(made);
    // Two heights make a column of two, not a strip of cells that size.
    std::vector<Place> pair = Stack({{0, 0}, {10, 10}}, 200, {30, 60}, 5);
    EXPECT_EQ(pair.size(), 2u);
    made.clear();
    for (const Place& p : pair)
      made.push_back(MakePanel(s, canvas->transform, "Pair", p, Color::white())
                         ->GetComponent<RectTransform>());
    strips.push_back(made);
  });
  for (Vec2 screen : {Vec2{1280, 720}, Vec2{800, 600}, Vec2{1920, 1080}}) {
    for (size_t k = 0; k < strips.size(); ++k) {
      std::vector<Rect> r;
      for (RectTransform* rt : strips[k])
        r.push_back(ScreenRect(rt->gameObject(), screen));
      for (size_t i = 0; i < r.size(); ++i) {
        EXPECT_GE(r[i].x, -0.01f) << k;
        EXPECT_GE(r[i].y, -0.01f) << k;
        EXPECT_LE(r[i].xMax(), screen.x + 0.01f) << k;
        EXPECT_LE(r[i].yMax(), screen.y + 0.01f) << k;
        for (size_t j = i + 1; j < r.size(); ++j) {
          bool apart = r[i].xMax() <= r[j].x + 0.01f || r[j].xMax() <= r[i].x + 0.01f ||
                       r[i].yMax() <= r[j].y + 0.01f || r[j].yMax() <= r[i].y + 0.01f;
          EXPECT_TRUE(apart) << "strip " << k << " cells " << i << " and " << j;
        }
      }
    }
  }
  // A row from the top left starts at its corner and runs right, in order, a gap apart.
  Rect first = ScreenRect(strips[0][0]->gameObject(), {1280, 720});
  Rect second = ScreenRect(strips[0][1]->gameObject(), {1280, 720});
  EXPECT_NEAR(first.x, 20, 0.01f);
  EXPECT_NEAR(second.x - first.xMax(), 12, 0.01f);
  // A column from the top left runs down.
  Rect top = ScreenRect(strips[3][0]->gameObject(), {1280, 720});
  Rect next = ScreenRect(strips[3][1]->gameObject(), {1280, 720});
  EXPECT_NEAR(std::fabs(top.y - next.y), 62, 0.01f);
  // A centred column stays centred: its middle cell pair straddles the screen's middle.
  Rect c1 = ScreenRect(strips[4][1]->gameObject(), {1280, 720});
  Rect c2 = ScreenRect(strips[4][2]->gameObject(), {1280, 720});
  EXPECT_NEAR((c1.y + c2.yMax()) / 2, 360, 0.01f);
  EXPECT_NEAR((c1.x + c1.xMax()) / 2, 640, 0.01f);
  // Cells of their own heights keep them.
  EXPECT_NEAR(ScreenRect(strips[6][1]->gameObject(), {1280, 720}).height, 80, 0.01f);
}

// The driving scene as the game ships it, opened at a stored level with keyboard controls.
struct DrivingHud : ::testing::Test {
  test::TestGame t;
  void Open(int level) {
    SeedFirstRun(t.prefs);
    t.prefs.SetInt("TruckLevelID", level);
    t.prefs.SetInt("TruckLevelNum", level + 1);
    RegisterScenes(t.game.scenes());
    ASSERT_TRUE(t.game.OpenScene("Parking"));
    t.Frames(2);  // the chase camera's second load
  }
  GameObject* Find(const std::string& name) { return t.scene().FindIncludingInactive(name); }
  bool Shown(const std::string& name) {
    GameObject* o = Find(name);
    return o && o->activeInHierarchy();
  }
  std::string TextOf(const std::string& name) {
    GameObject* o = Find(name);
    return o && o->GetComponent<Text>() ? o->GetComponent<Text>()->text : "<none>";
  }
  void Tap(Key k) {
    t.game.input().PressKey(k);
    t.Frames(1);
    t.game.input().ReleaseKey(k);
    t.Frames(1);
  }
  VehicleController2017* Truck() { return t.scene().FindObjectOfType<VehicleController2017>(); }
  ParkingManager* Manager() { return ParkingManager::instance.get(); }
  // An obstacle of the level meets the truck, as a contact from the physics would report it.
  void HitWith(CollisionItem& obstacle) {
    Collision c;
    c.rigidbody = t.scene().FindWithTag("Player")->GetComponent<Rigidbody>();
    obstacle.OnCollisionEnter(c);
  }
};

TEST_F(DrivingHud, GetReadyHoldsUntilItsTimeOrTheFirstDrivingControl) {
  struct Control {
    const char* what;
    std::function<void(Input&)> press;
  } controls[] = {
      {"throttle key", [](Input& in) { in.PressKey(Key::Up); }},
      {"steering key", [](Input& in) { in.PressKey(Key::A); }},
      {"reverse key", [](Input& in) { in.PressKey(Key::R); }},
      {"a stick", [](Input& in) { in.SetExternalAxis("Vertical", 0.8f); }},
      {"a press on the screen", [](Input& in) { in.PressMouse(0); }},
  };
  for (const Control& c : controls) {
    Open(0);
    auto* pause = t.scene().FindObjectOfType<PauseMen>();
    ASSERT_NE(pause, nullptr);
    t.Seconds(1);
    EXPECT_TRUE(Shown("startFade")) << c.what;
    // Escape is no driving control: the fade stays and pausing is still refused.
    Tap(Key::Escape);
    EXPECT_TRUE(Shown("startFade")) << c.what;
    EXPECT_FALSE(Shown("PauseMenu")) << c.what;
    c.press(t.game.input());
    t.Frames(1);
    EXPECT_FALSE(Shown("startFade")) << c.what;
    EXPECT_TRUE(pause->started) << c.what;
    t.game.input().ReleaseAllKeys();
    t.game.input().ReleaseMouse(0);
    t.game.input().SetExternalAxis("Vertical", 0);
    t.Frames(1);
  }
  // A key already held as the level opens (pressed during the load) is a control touched too:
  // the truck never drives under the fade.
  t.game.input().PressKey(Key::W);
  t.Frames(2);
  Open(0);
  t.Frames(30);
  EXPECT_FALSE(Shown("startFade") && Truck()->currentSpeed > 0.5f)
      << "GET READY still shows at " << Truck()->currentSpeed << " mph";
  t.game.input().ReleaseAllKeys();
  t.Frames(1);
  // Untouched, the fade keeps the truck standing for its whole time, then goes by itself.
  Open(0);
  t.Seconds(2.5f);
  EXPECT_TRUE(Shown("startFade"));
  EXPECT_LT(Truck()->currentSpeed, 0.5f);
  t.Seconds(1);
  EXPECT_FALSE(Shown("startFade"));
}

// The rear-view mirror's picture sits just under the level's lines at the top and clear of every
// panel of the HUD (the hold countdown too, which shows over the middle), at each screen shape.
TEST_F(DrivingHud, TheMirrorSitsUnderTheTopLinesAndClearOfTheHud) {
  const Vec2 sizes[] = {{1280, 720}, {1280, 800}, {800, 600}, {1920, 1080}};
  const char* panels[] = {"LevelName",    "Objective", "TimerCountMen", "HitsPanel",  "SpeedPanel",
                          "ReverseBadge", "ViewName",  "TimeDownMenu",  "BayReadout", "NextCam"};
  for (Vec2 size : sizes) {
    SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
    t.game.render().resolution = {static_cast<int>(size.x), static_cast<int>(size.y), false};
    Open(6);  // a timed level: its clock shows too
    t.Seconds(4);
    ASSERT_GT(t.services.ads().CoveredTop(), 0) << "the banner pushes the lines down";
    GameObject* m = t.scene().FindWithTag("dikiz");
    ASSERT_NE(m, nullptr);
    const Camera::ViewportRect v = m->GetComponent<Camera>()->rect;
    const Rect mirror{v.x * size.x, v.y * size.y, v.width * size.x, v.height * size.y};
    for (const char* name : panels) {
      GameObject* o = Find(name);
      ASSERT_NE(o, nullptr) << name;
      const Rect r = ScreenRect(*o, size);
      const bool apart = r.xMax() <= mirror.x || mirror.xMax() <= r.x || r.yMax() <= mirror.y ||
                         mirror.yMax() <= r.y;
      EXPECT_TRUE(apart) << name << " lies on the mirror";
    }
    const Rect objective = ScreenRect(*Find("Objective"), size);
    EXPECT_LT(objective.y - mirror.yMax(), 16) << "the mirror hangs far below the lines";
  }
}

// The help card opens from "?", holds off the HUD under it, and goes away with CLOSE or the back
// key, so a player is never stuck under it.
TEST_F(DrivingHud, TheHelpCardOpensFromItsButtonAndClosesWithCloseOrTheBackKey) {
  Open(0);
  t.Seconds(4);  // past GET READY
  for (const char* way : {"CLOSE", "the back key"}) {
    SCOPED_TRACE(way);
    ASSERT_EQ(ClickByName(t.scene(), "ActiveHelper"), ClickResult::Clicked);
    t.Frames(1);
    ASSERT_TRUE(Shown("Helper"));
    EXPECT_NE(TextOf("HelpText").find("six checks"), std::string::npos);
    // The veil takes presses meant for what lies under it.
    EXPECT_NE(ClickByName(t.scene(), "NextCam"), ClickResult::Clicked);
    if (std::string(way) == "CLOSE")
      ASSERT_EQ(ClickByName(t.scene(), "CloseHelper"), ClickResult::Clicked);
    else
      Tap(Key::Escape);
    t.Frames(1);
    EXPECT_FALSE(Shown("Helper"));
    EXPECT_FALSE(Shown("PauseMenu")) << "the back key closes the card before it pauses";
  }
}

TEST_F(DrivingHud, SpeedGearAndAnUnmistakableRWhileReversing) {
  Open(0);
  EXPECT_EQ(TextOf("GearText"), "N");
  EXPECT_FALSE(Shown("ReverseBadge"));
  EXPECT_EQ(TextOf("Objective"), "Park in bay P1 and hold it 4 s");
  t.game.input().PressKey(Key::Up);
  t.Seconds(3);
  VehicleController2017* truck = Truck();
  ASSERT_NE(truck, nullptr);
  EXPECT_GT(truck->currentSpeed, 3);
  EXPECT_EQ(TextOf("SpeedText"),
            std::to_string(static_cast<int>(std::lround(truck->currentSpeed))));
  EXPECT_EQ(TextOf("GearText"), std::to_string(truck->currentGear + 1));
  EXPECT_FALSE(Shown("ReverseBadge"));
  t.game.input().ReleaseKey(Key::Up);
  t.game.input().PressKey(Key::Space);
  t.Seconds(4);
  t.game.input().ReleaseKey(Key::Space);
  EXPECT_LT(truck->currentSpeed, 0.5f);

  // R chosen: shown at once, before the truck moves.
  Tap(Key::R);
  EXPECT_EQ(TextOf("GearText"), "R");
  EXPECT_TRUE(Shown("ReverseBadge"));
  // The gear's text is kept while the gear stays, yet a label written over is put right.
  t.scene().FindIncludingInactive("GearText")->GetComponent<Text>()->text = "3";
  t.Frames(1);
  EXPECT_EQ(TextOf("GearText"), "R");
  t.game.input().PressKey(Key::Up);
  t.Seconds(4);
  auto* chase = t.scene().FindWithTag("MainCamera")->GetComponent<SmoothFollow>();
  EXPECT_TRUE(chase->backing());
  // The chase camera has turned round: it looks the way the truck backs.
  Vec3 behindTruck = -1.0f * truck->transform().forward();
  EXPECT_GT(Dot(chase->transform().forward(), behindTruck), 0.7f);
  EXPECT_TRUE(Shown("ReverseBadge"));

  // Stopped, forward gear again: the badge goes.
  t.game.input().ReleaseKey(Key::Up);
  t.game.input().PressKey(Key::Space);
  t.Seconds(3);
  t.game.input().ReleaseKey(Key::Space);
  Tap(Key::R);
  EXPECT_FALSE(Shown("ReverseBadge"));
}

TEST_F(DrivingHud, HitsFillTheRowWithAFlashAndTheFourthSaysWhyItFailed) {
  Open(0);
  std::vector<CollisionItem*> obstacles;
  for (CollisionItem* o : t.scene().FindObjectsOfType<CollisionItem>())
    obstacles.push_back(o);
  ASSERT_GE(obstacles.size(), 4u);
  auto* view = t.scene().FindObjectOfType<ParkingHudView>();
  const char* rows[] = {"bir", "iki", "uc", "dort"};
  for (int hit = 1; hit <= 3; ++hit) {
    HitWith(*obstacles[static_cast<size_t>(hit - 1)]);
    t.Frames(1);
    EXPECT_TRUE(Shown("HitFlash")) << hit;
    EXPECT_GT(Find("HitFlash")->GetComponent<Image>()->color.a, 0.2f) << hit;
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(Shown(rows[i]), i == hit - 1) << hit;
    // The row holds as many filled slots as hits.
    EXPECT_EQ(Find(rows[hit - 1])->transform.childCount(), hit);
    t.Seconds(ParkingHudView::kFlashSeconds + 0.1f);
    EXPECT_FALSE(Shown("HitFlash")) << hit;
  }
  EXPECT_FALSE(Shown("FailedMenu"));
  HitWith(*obstacles[3]);
  t.Frames(2);
  EXPECT_TRUE(Shown("FailedMenu"));
  EXPECT_EQ(view->reason(), FailReason::Hits);
  EXPECT_EQ(TextOf("FailReason").rfind("TOO MANY HITS", 0), 0u) << TextOf("FailReason");
  EXPECT_FALSE(Shown("surever"));  // more time mends no hits
  EXPECT_TRUE(Shown("FailHint"));
  EXPECT_EQ(ClickByName(t.scene(), "surever"), ClickResult::NotFound);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(Shown(rows[i]), i == 3);
  EXPECT_FALSE(Shown("BayArrow"));
}

TEST_F(DrivingHud, ATimeOutSaysSoAndOffersFiveMoreMinutesEachTime) {
  Open(6);  // a timed level
  ParkingManager* m = Manager();
  ASSERT_TRUE(m->timeLimit);
  EXPECT_TRUE(Shown("TimeDownMenu"));
  EXPECT_NE(TextOf("Objective").find("before time is up"), std::string::npos);
  auto* view = t.scene().FindObjectOfType<ParkingHudView>();
  for (int round = 0; round < 2; ++round) {
    m->minutes = 0;
    m->seconds = 0.3f;
    t.Seconds(0.5f);
    ASSERT_TRUE(Shown("FailedMenu")) << round;
    EXPECT_EQ(view->reason(), FailReason::Time) << round;
    EXPECT_EQ(TextOf("FailReason").rfind("OUT OF TIME", 0), 0u) << TextOf("FailReason");
    EXPECT_TRUE(Shown("surever")) << round;
    EXPECT_FALSE(Shown("FailHint")) << round;
    EXPECT_EQ(ClickByName(t.scene(), "surever"), ClickResult::Clicked) << round;
    t.Frames(1);
    EXPECT_FALSE(Shown("FailedMenu")) << round;
    EXPECT_EQ(view->reason(), FailReason::None) << round;
  }
  // A level without a clock shows none.
  Open(0);
  EXPECT_FALSE(Shown("TimeDownMenu"));
}

TEST_F(DrivingHud, TheCameraKeyNamesEachViewAndTheTopViewFollowsTheTruck) {
  Open(0);
  EXPECT_EQ(TextOf("ViewName"), "CHASE VIEW  [C]");
  EXPECT_FALSE(Shown("ViewBanner"));  // the first view is not announced
  Tap(Key::C);
  EXPECT_EQ(TextOf("ViewName"), "TOP VIEW  [C]");
  EXPECT_TRUE(Shown("ViewBanner"));
  EXPECT_EQ(TextOf("ViewBanner"), "TOP VIEW");
  Camera* top = Find("TopCamera")->GetComponent<Camera>();
  EXPECT_TRUE(top->enabled());
  EXPECT_FALSE(Find("ChaseCamera")->GetComponent<Camera>()->enabled());
  t.game.input().PressKey(Key::Up);
  t.Seconds(ParkingHudView::kBannerSeconds + 1);
  EXPECT_FALSE(Shown("ViewBanner"));
  // Above the truck wherever it has driven.
  Vec3 truck = t.scene().FindWithTag("Player")->transform.position();
  Vec3 cam = Find("TopCamera")->transform.position();
  EXPECT_GT(cam.y - truck.y, 15);
  Vec3 across{cam.x - truck.x, 0, cam.z - truck.z};
  EXPECT_LT(across.magnitude(), 12);
  t.game.input().ReleaseKey(Key::Up);
  Tap(Key::C);
  EXPECT_EQ(TextOf("ViewName"), "CHASE VIEW  [C]");
}

// The HUD writes its labels and the hits row's shake only when what they show changes: a
// change of controls alone still renames the view, and after each shake the row is back
// exactly where it sits.
TEST_F(DrivingHud, LabelsAndTheShakeFollowEveryChangeThoughWrittenOnlyWhenItChanges) {
  Open(0);
  auto* controls = t.scene().FindObjectOfType<InputSystem>();
  ASSERT_NE(controls, nullptr);
  t.Frames(2);  // the controls settle on the keyboard
  EXPECT_EQ(TextOf("ViewName"), "CHASE VIEW  [C]");
  controls->controllType = InputType::Mobile;
  t.Frames(1);
  EXPECT_EQ(TextOf("ViewName"), "CHASE VIEW");
  controls->controllType = InputType::Keyboard;
  t.Frames(1);
  EXPECT_EQ(TextOf("ViewName"), "CHASE VIEW  [C]");

  RectTransform* row = Find("HitsPanel")->GetComponent<RectTransform>();
  const Vec2 home = row->anchoredPosition;
  std::vector<CollisionItem*> obstacles = t.scene().FindObjectsOfType<CollisionItem>();
  ASSERT_GE(obstacles.size(), 2u);
  for (int hit = 0; hit < 2; ++hit) {
    SCOPED_TRACE(hit);
    HitWith(*obstacles[static_cast<size_t>(hit)]);
    t.Frames(3);
    EXPECT_GT(
        std::fabs(row->anchoredPosition.x - home.x) + std::fabs(row->anchoredPosition.y - home.y),
        0.5f);
    t.Seconds(ParkingHudView::kShakeSeconds + 0.2f);
    EXPECT_EQ(row->anchoredPosition.x, home.x);
    EXPECT_EQ(row->anchoredPosition.y, home.y);
    EXPECT_FALSE(Shown("HitFlash"));
  }
}

// The HUD switches its widgets and writes the gear box's colour only when what they show
// changes, and the safe area fits itself only when the advert strip changes: each still
// follows every change, and a widget switched by anything else is put right by the next frame.
TEST_F(DrivingHud, WidgetsFollowEveryChangeAndAreSwitchedBackWhenSomethingElseSwitchesThem) {
  Open(0);       // the bay lies straight ahead: no arrow
  t.Seconds(3);  // the view's banner has faded
  struct Step {
    const char* widget;
    bool shown;  // as the HUD shows it
  } steps[] = {{"ReverseBadge", false}, {"BayArrow", false}, {"ViewBanner", false}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.widget);
    GameObject* w = Find(s.widget);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->activeSelf(), s.shown);
    w->SetActive(!s.shown);
    t.Frames(1);
    EXPECT_EQ(w->activeSelf(), s.shown);
  }
  // The gear box turns red with reverse and back with a forward gear.
  Image* box = Find("GearBox")->GetComponent<Image>();
  const Color forward = box->color;
  Tap(Key::R);
  EXPECT_TRUE(Shown("ReverseBadge"));
  EXPECT_FALSE(box->color == forward);
  EXPECT_GT(box->color.r, 0.8f);
  Tap(Key::R);
  EXPECT_FALSE(Shown("ReverseBadge"));
  EXPECT_TRUE(box->color == forward);

  // The advert strip over the top edge goes and comes back: the safe area follows it.
  GameObject* strip = Find("AdBannerLayer");
  ASSERT_NE(strip, nullptr);
  RectTransform* area = Find("SafeArea")->GetComponent<RectTransform>();
  const float covered = -area->sizeDelta.y;
  ASSERT_GT(covered, 0);
  strip->SetActive(false);
  t.Frames(1);
  EXPECT_EQ(area->sizeDelta.y, 0);
  EXPECT_EQ(area->anchoredPosition.y, 0);
  strip->SetActive(true);
  t.Frames(1);
  EXPECT_EQ(area->sizeDelta.y, -covered);
  EXPECT_EQ(area->anchoredPosition.y, -covered / 2);
}

TEST_F(DrivingHud, AnArrowAtTheEdgePointsToTheBayOnlyWhileItIsOffScreen) {
  Open(0);  // the bay lies straight ahead of the truck
  t.Frames(5);
  EXPECT_FALSE(Shown("BayArrow"));
  // Past the bay, facing on: the bay is behind the chase camera.
  t.scene().FindWithTag("Player")->GetComponent<Rigidbody>()->Teleport({0, 0.6f, 80},
                                                                       Quat::identity());
  t.Seconds(1);
  ASSERT_TRUE(Shown("BayArrow"));
  RectTransform* arrow = Find("BayArrow")->GetComponent<RectTransform>();
  Rect r = ScreenRect(arrow->gameObject(), {1280, 720});
  EXPECT_NEAR(r.x + r.width / 2, 640, 40);  // at the bottom middle...
  EXPECT_LT(r.y + r.height / 2, 200);
  Vec3 up = arrow->gameObject().transform.rotation() * Vec3{0, 1, 0};
  EXPECT_LT(up.y, -0.9f);  // ...pointing down, back to the bay
  // Back in front of it: gone.
  t.scene().FindWithTag("Player")->GetComponent<Rigidbody>()->Teleport({0, 0.6f, 5},
                                                                       Quat::identity());
  t.Seconds(1);
  EXPECT_FALSE(Shown("BayArrow"));
}

// Without a window the cameras stand still, and the arrow is placed again only when what it is
// worked out from changes: each change here must still reach it by the next frame.
TEST(BayArrow, AHeadlessGamesArrowFollowsEveryChangeItIsWorkedOutFrom) {
  GameOptions options;
  options.headless = true;
  test::TestGame t(options);
  SeedFirstRun(t.prefs);
  t.prefs.SetInt("TruckLevelID", 0);  // the bay lies straight ahead of the truck
  t.prefs.SetInt("TruckLevelNum", 1);
  RegisterScenes(t.game.scenes());
  ASSERT_TRUE(t.game.OpenScene("Parking"));
  t.Frames(5);
  auto* view = t.scene().FindObjectOfType<ParkingHudView>();
  ASSERT_TRUE(view && view->cameras);
  Camera* cam = view->cameras->Cams[static_cast<size_t>(view->cameras->CameraID)].get();
  if (!cam || !cam->enabled()) cam = MainCamera(t.scene());
  ASSERT_NE(cam, nullptr);
  BayOutline* bay = t.scene().FindObjectOfType<BayOutline>();
  ASSERT_TRUE(bay && bay->gameObject().transform.parent());
  Transform& level = *bay->gameObject().transform.parent();
  const float fov = cam->fieldOfView;
  ScreenResolution& screen = t.game.render().resolution;
  const ScreenResolution was = screen;
  struct Step {
    const char* what;
    std::function<void()> act;
    bool shown;
  } steps[] = {
      {"as it starts", [] {}, false},
      {"the camera turned away",
       [&] {
         cam->transform().Rotate({0, 180, 0}, Space::World);
       },
       true},
      {"the camera turned back",
       [&] {
         cam->transform().Rotate({0, 180, 0}, Space::World);
       },
       false},
      {"the level moved 200 m aside",
       [&] {
         level.Translate({200, 0, 0}, Space::World);
       },
       true},
      {"the camera widened to see it", [&] { cam->fieldOfView = 179; }, false},
      {"and narrowed again", [&] { cam->fieldOfView = fov; }, true},
      {"a screen wide enough to see it",
       [&] {
         screen.width = 40000;
         screen.height = 720;
       },
       false},
      {"the screen as it was", [&] { screen = was; }, true},
      {"the level moved back",
       [&] {
         level.Translate({-200, 0, 0}, Space::World);
       },
       false},
  };
  for (const Step& step : steps) {
    step.act();
    t.Frames(1);
    GameObject* arrow = t.scene().FindIncludingInactive("BayArrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->activeInHierarchy(), step.shown) << step.what;
  }
}

}  // namespace
}  // namespace hy
