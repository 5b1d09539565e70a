#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "held_truck.h"
#include "parking/parking_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/bay_readout.h"
#include "scenes/bay_readout_view.h"
#include "scenes/layout_check.h"
#include "state/first_run_seed.h"

namespace hy {
namespace {

// Side and along are measured in the bay's own frame, whichever way the bay faces; the angle
// is the nose's turn from the bay's way, clockwise seen from above, as headings are.
TEST(BayOffset, SideAlongAndAngleAreTheBaysOwn) {
  struct Case {
    const char* what;
    float bayHeading;
    Vec3 truckFromBay;  // world metres
    Vec3 truckEuler;    // degrees
    float side, along, angle;
  } cases[] = {
      {"centred and square", 0, {0, 0, 0}, {0, 0, 0}, 0, 0, 0},
      {"to the right", 0, {0.7f, 0, 0}, {0, 0, 0}, 0.7f, 0, 0},
      {"short of the middle, to the left", 0, {-0.4f, 0, -2}, {0, 0, 0}, -0.4f, -2, 0},
      {"bay facing +x, truck to its right", 90, {0, 0, -1}, {0, 90, 0}, 1, 0, 0},
      {"bay facing +x, truck deep in", 90, {2, 0, 0}, {0, 90, 0}, 0, 2, 0},
      {"nose turned right", 0, {0, 0, 0}, {0, 12, 0}, 0, 0, 12},
      {"turned 90 to the right", 90, {0, 0, 0}, {0, 180, 0}, 0, 0, 90},
      {"turned 90 to the left", 90, {0, 0, 0}, {0, 0, 0}, 0, 0, -90},
      {"facing out of the bay", 0, {0, 0, 0}, {0, 180, 0}, 0, 0, 180},
      {"standing higher and pitched up", 0, {0, 0.8f, 1}, {-10, 5, 0}, 0, 1, 5},
  };
  const Vec3 bayAt{10, 0.2f, 20};
  for (const Case& c : cases) {
    BayOffset o = OffsetInBay(bayAt, Quat::Euler(0, c.bayHeading, 0), bayAt + c.truckFromBay,
                              Quat::Euler(c.truckEuler));
    EXPECT_NEAR(o.side, c.side, 1e-3f) << c.what;
    EXPECT_NEAR(o.along, c.along, 1e-3f) << c.what;
    EXPECT_NEAR(std::fabs(mathf::DeltaAngle(o.angle, c.angle)), 0, 0.05f) << c.what;
    EXPECT_GT(o.angle, -180.0f) << c.what;
    EXPECT_LE(o.angle, 180.0f) << c.what;
  }
}

TEST(BayOffset, TextsSayHowFarAndWhichWayAsTheDiagramDrawsIt) {
  struct Case {
    float value;
    const char *side, *along;
  } metres[] = {
      {0, "0.0 m", "0.0 m"},          {0.04f, "0.0 m", "0.0 m"},   {0.34f, "0.3 m →", "0.3 m ↑"},
      {-1.26f, "1.3 m ←", "1.3 m ↓"}, {12.4f, "12 m →", "12 m ↑"}, {-250, "99+ m ←", "99+ m ↓"},
      {NAN, "0.0 m", "0.0 m"},
  };
  for (const Case& c : metres) {
    EXPECT_EQ(SideText(c.value), c.side) << c.value;
    EXPECT_EQ(AlongText(c.value), c.along) << c.value;
  }
  struct Angle {
    float degrees;
    const char* text;
  } angles[] = {{0, "0°"},     {0.4f, "0°"},      {4.6f, "5° R"}, {-12, "12° L"},
                {180, "180°"}, {-179.7f, "180°"}, {370, "10° R"}, {INFINITY, "0°"}};
  for (const Angle& a : angles)
    EXPECT_EQ(AngleText(a.degrees), a.text) << a.degrees;
}

// The view writes a label again only when the key of its reading changes: a key must never
// stand for two texts, or a label would stay behind its reading. Swept finely, with each
// rounding edge and its float neighbours (ties round to even in both).
TEST(BayOffset, TextKeysNeverHideAChangeOfText) {
  std::vector<float> metres = {NAN, INFINITY, -INFINITY, 0.0f, -0.0f};
  for (int i = -130000; i <= 130000; ++i)
    metres.push_back(static_cast<float>(i) * 0.001f);
  for (float edge : {0.05f, 0.25f, 0.35f, 0.45f, 1.25f, 2.5f, 9.95f, 10.5f, 12.5f, 99.5f})
    for (float v : {edge, std::nextafter(edge, 0.0f), std::nextafter(edge, 200.0f)}) {
      metres.push_back(v);
      metres.push_back(-v);
    }
  std::map<int64_t, std::string> side, along;
  for (float m : metres) {
    const int64_t key = MetresKey(m);
    EXPECT_EQ(side.emplace(key, SideText(m)).first->second, SideText(m)) << m;
    EXPECT_EQ(along.emplace(key, AlongText(m)).first->second, AlongText(m)) << m;
  }
  std::map<int64_t, std::string> angle;
  for (int i = -80000; i <= 80000; ++i) {
    const float d = static_cast<float>(i) * 0.01f;
    EXPECT_EQ(angle.emplace(AngleKey(d), AngleText(d)).first->second, AngleText(d)) << d;
  }
  EXPECT_EQ(angle.emplace(AngleKey(NAN), AngleText(NAN)).first->second, AngleText(NAN));
}

// The shipped levels with the truck held at poses a player gets into: what the readout reads and
// what its diagram shows. Each check is lit where its own sensor stands, so the dark ones are
// on the side the truck has to move toward.
struct Readout : test::HeldTruck {
  std::optional<BayReadout> Read() {
    ParkingManager* m = ParkingManager::instance.get();
    if (!m) return std::nullopt;
    return ReadBay(WatchBay(t.scene(), *m), t.game.time().time);
  }
  GameObject* Find(const std::string& name) { return t.scene().FindIncludingInactive(name); }
  bool Shown(const std::string& name) {
    GameObject* o = Find(name);
    return o && o->activeInHierarchy();
  }
  static std::string MarkName(const BayCheckMark& c) {
    switch (c.kind) {
      case BayCheckKind::Front:
        return "BayCheckFront";
      case BayCheckKind::Back:
        return "BayCheckBack";
      default:
        return "BayCheck" + std::to_string(c.number);
    }
  }
};

TEST(BayReadout, ChecksLightAtTheirSensorsPlacesAndTheTruckIsDrawnWhereItStands) {
  struct Setup {
    int level, truck;
  } setups[] = {{0, 0}, {2, 4}, {5, 2}};  // an open bay, one facing +x, one backed into
  for (const Setup& s : setups) {
    SCOPED_TRACE("level " + std::to_string(s.level) + " truck " + std::to_string(s.truck));
    Readout h;
    h.Open(s.level, s.truck);
    const float over = h.gapX() + h.bay.line + 0.1f, halfLength = h.truck().size.z / 2;
    // Which checks hold, by where their sensors stand: +1 right or front, −1 left or rear.
    enum Lit { All, RightCorners, RearCorners, NotAll };
    struct Pose {
      const char* what;
      float side, ahead, yaw;
      Lit lit;
      float angle;
    } poses[] = {
        {"centred and square", 0, 0, 0, All, 0},
        {"0.1 m over the right line", over, 0, 0, RightCorners, 0},
        {"half out past the rear end", 0, -halfLength, 0, RearCorners, 0},
        {"turned 90 to the right", 0, 0, 90, NotAll, 90},
        {"turned 90 to the left", 0, 0, -90, NotAll, -90},
        {"in nose first the wrong way", 0, 0, 180, NotAll, 180},
    };
    for (const Pose& p : poses) {
      SCOPED_TRACE(p.what);
      h.Hold(p.side, p.ahead, p.yaw);
      std::optional<BayReadout> r = h.Read();
      ASSERT_TRUE(r.has_value());
      EXPECT_NEAR(r->offset.side, p.side, 0.03f);
      EXPECT_NEAR(r->offset.along, p.ahead, 0.03f);
      EXPECT_NEAR(std::fabs(mathf::DeltaAngle(r->offset.angle, p.angle)), 0, 0.5f);
      ASSERT_EQ(r->checks.size(), 6u);
      EXPECT_EQ(h.Counts(), p.lit == All);
      for (const BayCheckMark& c : r->checks) {
        const std::string name = Readout::MarkName(c);
        SCOPED_TRACE(name);
        bool want = p.lit == All;
        if (p.lit == RightCorners) want = c.kind == BayCheckKind::Area && c.at.x > 0;
        if (p.lit == RearCorners) want = c.kind == BayCheckKind::Area && c.at.y < 0;
        if (p.lit != NotAll) {
          EXPECT_EQ(c.holds, want);
        }
        // The diagram shows the same, with each mark on its sensor's side of the bay.
        EXPECT_TRUE(h.Shown(name));
        EXPECT_EQ(h.Shown(name + "Lit"), c.holds);
        Vec2 drawn = h.Find(name)->GetComponent<RectTransform>()->anchoredPosition;
        if (c.kind == BayCheckKind::Area) {
          EXPECT_GT(drawn.x * c.at.x, 0);
        }
        EXPECT_GT(drawn.y * c.at.y, 0);
      }
      // The truck in the diagram: the diagram's up is the bay's front end.
      ASSERT_TRUE(h.Shown("BayTruck"));
      GameObject* truck = h.Find("BayTruck");
      Vec2 at = truck->GetComponent<RectTransform>()->anchoredPosition;
      auto* view = h.t.scene().FindObjectOfType<BayReadoutView>();
      EXPECT_NEAR(at.x, p.side * view->diagramScale(), 0.5f);
      EXPECT_NEAR(at.y, p.ahead * view->diagramScale(), 0.5f);
      Vec3 up = truck->transform.rotation() * Vec3{0, 1, 0};
      float turn = std::atan2(up.x, up.y) * kRad2Deg;  // clockwise on screen
      EXPECT_NEAR(std::fabs(mathf::DeltaAngle(turn, p.angle)), 0, 0.5f);
      Text* side = h.Find("BaySideText")->GetComponent<Text>();
      EXPECT_EQ(side->text, SideText(r->offset.side));
      EXPECT_EQ(h.Find("BayAngleText")->GetComponent<Text>()->text, AngleText(r->offset.angle));
    }
    // Far from the bay the numbers still say where it is, and the truck leaves the diagram.
    h.Hold(0, -30, 0);
    EXPECT_FALSE(h.Shown("BayTruck"));
    EXPECT_EQ(h.Find("BayAlongText")->GetComponent<Text>()->text, "30 m ↓");
  }
}

// The readout works the offset out again only when the bay or the truck has moved: a bay that
// moves with the level under it while the truck stands still (the clock stopped, so nothing
// else is written) is read where it now is.
TEST(BayReadout, ABayMovedWithItsLevelIsReadWhereItNowIs) {
  Readout h;
  h.Open(0, 0);
  h.Hold(0, 0, 0);
  h.t.game.time().timeScale = 0;
  h.t.Frames(2);
  Text* side = h.Find("BaySideText")->GetComponent<Text>();
  Text* along = h.Find("BayAlongText")->GetComponent<Text>();
  ASSERT_EQ(side->text, "0.0 m");
  BayOutline* outline = h.t.scene().FindObjectOfType<BayOutline>();
  ASSERT_NE(outline, nullptr);
  const Transform& bay = outline->gameObject().transform;
  Transform* level = bay.parent();
  ASSERT_NE(level, nullptr);
  struct Step {
    const char* what;
    Vec3 by;  // in the bay's own terms: right, up, toward its front end
    const char *side, *along;
  } steps[] = {{"a metre to its right", {1, 0, 0}, "1.0 m ←", "0.0 m"},
               {"two metres toward its front", {0, 0, 2}, "1.0 m ←", "2.0 m ↓"}};
  for (const Step& step : steps) {
    level->SetPosition(level->position() + bay.TransformDirection(step.by));
    h.t.Frames(1);
    EXPECT_EQ(side->text, step.side) << step.what;
    EXPECT_EQ(along->text, step.along) << step.what;
  }
}

// A reading kept from frame to frame (as the view keeps its own) copies the sensors' places
// only for a new watch and rewrites the checks only once one has come or gone: each of those
// must still show at once.
TEST(BayReadout, AKeptReadingFollowsANewWatchAndEveryCheckThatTurns) {
  Readout h;
  h.Open(0, 0);
  h.Hold(0, 0, 0);
  ParkingManager* m = ParkingManager::instance.get();
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->allChecks());
  const float now = h.t.game.time().time;
  BayWatch first = WatchBay(h.t.scene(), *m);
  ASSERT_EQ(first.places.size(), 6u);
  BayReadout r;
  ASSERT_TRUE(ReadBay(first, now, r));
  for (const BayCheckMark& c : r.checks)
    EXPECT_TRUE(c.holds);

  // Each check on its own drops and comes back; the reading says so, and that it changed.
  bool* checks[] = {&m->t0, &m->t1, &m->t2, &m->t3, &m->tFront, &m->tBack};
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE("check " + std::to_string(i));
    const uint64_t stamp = r.checksStamp;
    *checks[i] = false;
    ASSERT_TRUE(ReadBay(first, now, r));
    EXPECT_NE(r.checksStamp, stamp);
    int dark = 0;
    for (const BayCheckMark& c : r.checks)
      dark += c.holds ? 0 : 1;
    EXPECT_EQ(dark, 1);
    *checks[i] = true;
    ASSERT_TRUE(ReadBay(first, now, r));
    for (const BayCheckMark& c : r.checks)
      EXPECT_TRUE(c.holds);
  }

  // Another watch of the same bay, its first place moved: the reading shows the new places.
  BayWatch second = WatchBay(h.t.scene(), *m);
  second.places[0].at.x += 5;
  ASSERT_TRUE(ReadBay(second, now, r));
  ASSERT_EQ(r.checks.size(), 6u);
  EXPECT_EQ(r.checks[0].at.x, second.places[0].at.x);
  EXPECT_TRUE(r.checks[0].holds);
}

// The ring shows the manager's own hold: it fills over four seconds while all six checks hold,
// empties the moment one drops, and starts again from nothing, as the level's completion does.
TEST(BayReadout, TheRingFillsWithTheRealHoldAndEmptiesWhenACheckDrops) {
  Readout h;
  h.Open(0, 0);
  h.t.Seconds(3.5f);  // the start fade is over
  ParkingManager* m = ParkingManager::instance.get();
  ASSERT_NE(m, nullptr);
  Image* ring = h.Find("BayHoldRing")->GetComponent<Image>();
  Text* label = h.Find("BayHoldText")->GetComponent<Text>();
  const float out = h.gapX() + h.bay.line + 0.3f;
  EXPECT_EQ(ring->fillAmount, 0);
  EXPECT_EQ(label->text, "HOLD");

  struct Step {
    const char* what;
    float side, seconds;
    float fill;  // the share of the hold the ring shows afterwards (−1: full, and completed)
  } steps[] = {
      {"one second in the bay", 0, 1, 0.25f},
      {"two seconds in the bay", 0, 1, 0.5f},
      {"over the line", out, 0.3f, 0},
      {"back in for two seconds: started again", 0, 2, 0.5f},
      {"nearly four", 0, 1.8f, 0.95f},
      {"four", 0, 0.4f, -1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    h.Hold(s.side, 0, 0, s.seconds);
    if (s.fill < 0) {
      EXPECT_TRUE(m->FinisheD());
      EXPECT_EQ(ring->fillAmount, 1);
      EXPECT_EQ(label->text, "OK");
      continue;
    }
    EXPECT_FALSE(m->FinisheD());
    // The hold starts on the frame the manager first sees all six, a frame or two after the
    // truck stands there.
    EXPECT_LE(ring->fillAmount, s.fill + 1e-3f);
    EXPECT_GE(ring->fillAmount, s.fill - 0.03f);
    if (s.fill == 0) {
      EXPECT_EQ(label->text, "HOLD");
    } else {
      float left = std::stof(label->text);
      EXPECT_NEAR(left, 4 * (1 - ring->fillAmount), 0.051f);
      // The manager's own countdown shows the whole seconds of the same wait.
      int shown = std::stoi(m->CountDownText->text);
      EXPECT_LE(shown, left + 0.06f);
      EXPECT_GT(shown, left - 1.06f);
    }
  }
}

// The readout writes its widgets only when what they show changes, and switches an object
// again only once something has been switched since it last looked: a widget switched by
// anything else is still put right by the next frame.
TEST(BayReadout, AWidgetSwitchedBySomethingElseIsPutRightByTheNextFrame) {
  Readout h;
  h.Open(0, 0);
  h.Hold(0, 0, 0);  // centred and square: every check lit, the truck in the diagram
  struct Step {
    const char* widget;
    bool shown;  // as the readout shows it
  } steps[] = {
      {"BayReadout", true}, {"BayTruck", true},         {"BayCheck1Lit", true},
      {"BayCheck2", true},  {"BayCheckFrontLit", true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.widget);
    GameObject* w = h.Find(s.widget);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->activeSelf(), s.shown);
    w->SetActive(!s.shown);
    h.Hold(0, 0, 0, 1.0f / 60);
    EXPECT_EQ(w->activeSelf(), s.shown);
  }
  // And the truck marker follows a truck moved only along the bay, or only turned.
  RectTransform* marker = h.Find("BayTruck")->GetComponent<RectTransform>();
  const Vec2 was = marker->anchoredPosition;
  h.Hold(0, 0.5f, 0);
  EXPECT_EQ(marker->anchoredPosition.x, was.x);
  EXPECT_GT(marker->anchoredPosition.y, was.y + 1);
  const Quat square = marker->gameObject().transform.localRotation;
  h.Hold(0, 0.5f, 10);
  EXPECT_FALSE(marker->gameObject().transform.localRotation.value() == square);
}

// Every part of the driving HUD that can show at once keeps clear of the others, and of the
// screen's edges, at each window size the game offers, with the advert strip at the top and
// with the on-screen driving controls.
TEST(BayReadout, TheHudsPartsKeepApartAtEveryScreenSize) {
  for (bool touch : {false, true}) {
    SCOPED_TRACE(touch ? "touch controls" : "keyboard");
    GameOptions options;
    options.touchControls = touch;
    test::TestGame t(options);
    SeedFirstRun(t.prefs);
    t.prefs.SetInt("TruckLevelID", 6);  // a timed level: the clock shows too
    t.prefs.SetInt("TruckLevelNum", 7);
    RegisterScenes(t.game.scenes());
    ASSERT_TRUE(t.game.OpenScene("Parking"));
    t.Seconds(4);
    ASSERT_NE(t.scene().Find("AdBanner"), nullptr);
    // What comes and goes, shown all together.
    const char* coming[] = {"ReverseBadge", "ProximityBar", "TimerCountMen", "ViewBanner",
                            "BayReadout"};
    for (const char* name : coming)
      t.scene().FindIncludingInactive(name)->SetActive(true);
    std::vector<std::string> parts = {"AdBanner",    "HitsPanel",    "ToggleObjectPhoneMenu",
                                      "SpeedPanel",  "ReverseBadge", "LevelName",
                                      "Objective",   "NextCam",      "ActiveHelper",
                                      "Pause",       "ViewName",     "TimeDownMenu",
                                      "BayReadout",  "ViewBanner",   "TimerCountMen",
                                      "ProximityBar"};
    if (touch)
      for (const char* name : {"SteeringWheelPanel", "SteerLeft", "SteerRight", "Throttle", "Brake",
                               "ToggleReversing", "HornOn"})
        parts.push_back(name);
    for (Vec2 screen : {Vec2{1280, 720}, Vec2{1280, 800}, Vec2{800, 600}, Vec2{1920, 1080}}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + "x" +
                   std::to_string(static_cast<int>(screen.y)));
      std::vector<std::pair<std::string, Rect>> shown;
      for (const std::string& name : parts) {
        GameObject* o = t.scene().Find(name);
        // The wheel and the arrows take turns, by the control setting.
        if (!o && (name == "SteeringWheelPanel" || name == "SteerLeft" || name == "SteerRight"))
          continue;
        ASSERT_NE(o, nullptr) << name;
        Rect r = ScreenRect(*o, screen);
        EXPECT_GE(r.x, -0.5f) << name;
        EXPECT_GE(r.y, -0.5f) << name;
        EXPECT_LE(r.xMax(), screen.x + 0.5f) << name;
        EXPECT_LE(r.yMax(), screen.y + 0.5f) << name;
        shown.push_back({name, r});
      }
      for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
          const Rect &a = shown[i].second, &b = shown[j].second;
          float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
          float hgt = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
          EXPECT_FALSE(w > 0.5f && hgt > 0.5f) << shown[i].first << " overlaps " << shown[j].first;
        }
      for (const std::string& f : LayoutFaults(t.scene(), screen))
        ADD_FAILURE() << f;
    }
  }
}

}  // namespace
}  // namespace hy
