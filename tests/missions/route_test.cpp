#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"

#include "menus/camera_distance.h"
#include "missions/checkpoint_route.h"
#include "missions/flash_light.h"
#include "missions/haul_pilot.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/vehicles/follow_camera.h"
#include "platform/vehicles/rig_fixture.h"
#include "vehicle/camera_manager.h"

namespace hy {
namespace {

using test::TruckAndTrailer;

GameObject* Trigger(Scene& s, const std::string& name, Vec3 at, Vec3 size, Transform* parent) {
  GameObject* o = s.CreateObject(name, parent);
  o->transform.localPosition = at;
  auto* box = o->AddComponent<BoxCollider>();
  box->isTrigger = true;
  box->size = size;
  return o;
}

// The truck, a start zone 15 m ahead, and a route: an opening gate just past the zone and four
// listed gates on up the road.
struct Route : TruckAndTrailer {
  CameraManager* cams = nullptr;
  TrailerCamera* zone = nullptr;
  CheckpointManager* route = nullptr;
  GameObject* arrow = nullptr;
  GameObject* routeObject = nullptr;
  std::vector<GameObject*> gates;
  FlashLight* guidance = nullptr;
  void SetUp() override {
    Build(0, -1, false, [&](Scene& s) {
      for (const char* n : {"Cam0", "Cam1"})
        s.CreateObject(n)->AddComponent<Camera>();
      cams = s.CreateObject("Cams")->AddComponent<CameraManager>();
      cams->camerasName = {"Cam0", "Cam1"};
      arrow = s.CreateObject("HelpArrow");
      routeObject = s.CreateObject("Route");
      route = routeObject->AddComponent<CheckpointManager>();
      route->currentCheckpoint = -1;  // the opening gate is not on the list
      Trigger(s, "Opening", {0, 1.5f, 25}, {6, 3, 1}, &routeObject->transform)
          ->AddComponent<Checkpoint>();
      for (int i = 0; i < 4; ++i) {
        GameObject* g =
            Trigger(s, "Gate" + std::to_string(i), {i % 2 ? 3.0f : -3.0f, 1.5f, 40.0f + 15 * i},
                    {6, 3, 1}, &routeObject->transform);
        g->AddComponent<Checkpoint>();
        route->checkpoints.push_back(g);
        gates.push_back(g);
      }
      GameObject* z = Trigger(s, "StartZone", {0, 1.5f, 15}, {8, 3, 6}, nullptr);
      zone = z->AddComponent<TrailerCamera>();
      zone->cameraIndex = 1;
      zone->helpArrow = arrow;
      zone->checkPoints = routeObject;
    });
    guidance = truckObject->GetComponent<FlashLight>();
  }
  template <class F>
  void Until(F done) {
    double until = t().game.time().timeD + 30;
    while (!done() && t().game.time().timeD < until) {
      truck->Move(Speed() < 3 ? 1.0f : 0.1f, 0, false);
      t().game.Frame(1.0f / 60.0f);
    }
  }
  float Lamp(int side) { return guidance->flashLights[static_cast<size_t>(side)]->intensity; }
  int Visible() {
    int n = 0;
    for (GameObject* g : gates)
      n += g->activeInHierarchy();
    return n;
  }
};

TEST_F(Route, HiddenUntilTheZoneThenOneGateAtATimeWithTheIndicatorsOnTheirSide) {
  EXPECT_FALSE(routeObject->activeSelf());
  EXPECT_EQ(Visible(), 0);
  EXPECT_EQ(Lamp(0), 0);
  EXPECT_EQ(Lamp(1), 0);
  ASSERT_EQ(guidance->flashLights.size(), 2u);
  EXPECT_TRUE(guidance->flashLights[0]->enabled());
  EXPECT_TRUE(cams->Cams[0]->enabled());
  Ref<GameObject> arrowLeft = arrow;

  // Into the zone: its camera, no switching, the arrow gone, the route shown (no gate yet).
  Until([&] { return Position().z > 13; });
  ASSERT_GT(Position().z, 12);
  ASSERT_LT(Position().z, 20);
  EXPECT_TRUE(cams->Cams[1]->enabled());
  EXPECT_FALSE(cams->Cams[0]->enabled());
  EXPECT_FALSE(cams->canChangeCamera);
  EXPECT_FALSE(arrowLeft);  // destroyed
  EXPECT_TRUE(routeObject->activeSelf());
  EXPECT_EQ(Visible(), 0);
  EXPECT_TRUE(guidance->isActive);

  // Out of the zone and through the opening gate: camera 0 back, gate 0 (left) shows and the
  // left indicator runs.
  Until([&] { return Position().z > 28; });
  truck->Move(0, 0, true);
  t().Seconds(1);
  ASSERT_GT(Position().z, 28);
  EXPECT_TRUE(cams->Cams[0]->enabled());
  EXPECT_TRUE(cams->canChangeCamera);
  EXPECT_EQ(route->currentCheckpoint, 0);
  EXPECT_TRUE(gates[0]->activeSelf());
  EXPECT_EQ(Visible(), 1);
  EXPECT_TRUE(guidance->fLeft);
  EXPECT_FALSE(guidance->fRight);

  // Put the truck through gate 1 of the list... via gate 0 first: each hands on in its frame.
  for (int i = 0; i < 3; ++i) {
    GameObject* g = gates[static_cast<size_t>(i)];
    ASSERT_TRUE(g->activeSelf()) << i;
    vehicle->Transport(g->transform.position() + Vec3{0, -0.7f, 0}, Quat::identity());
    t().Frames(1, 1.0f / 30);  // one frame that holds a physics step
    EXPECT_FALSE(g->activeSelf()) << i;
    EXPECT_TRUE(gates[static_cast<size_t>(i + 1)]->activeSelf()) << i;
    EXPECT_EQ(Visible(), 1) << i;
    EXPECT_EQ(route->currentCheckpoint, i + 1);
    EXPECT_EQ(guidance->tTarget.get(), gates[static_cast<size_t>(i + 1)]);
    vehicle->Transport({0, 0.8f, g->transform.position().z + 3}, Quat::identity());
    t().Frames(2);
  }
  // Gate 3 (right of the road): the right indicator runs, the left is dark.
  EXPECT_TRUE(guidance->fRight);
  EXPECT_EQ(Lamp(0), 0);
  // Past the last gate nothing more shows; the guidance keeps its target.
  vehicle->Transport(gates[3]->transform.position() + Vec3{0, -0.7f, 0}, Quat::identity());
  t().Frames(1, 1.0f / 30);
  EXPECT_EQ(Visible(), 0);
  EXPECT_EQ(guidance->tTarget.get(), gates[3]);
  EXPECT_TRUE(guidance->isActive);
}

TEST(CheckpointPulse, ChangesHeightEvery300msTallFirstEasingAtRate7) {
  test::TestGame t;
  Checkpoint* gate = nullptr;
  t.Open("Pulse", [&](Scene& s) {
    GameObject* r = s.CreateObject("Route");
    r->AddComponent<CheckpointManager>();
    GameObject* g = s.CreateObject("Gate", &r->transform);
    gate = g->AddComponent<Checkpoint>();
  });
  double start = t.game.time().timeD;
  t.game.Frame(1.0f / 60.0f);  // it starts
  EXPECT_EQ(gate->man.get(), t.scene().Find("Route")->GetComponent<CheckpointManager>());
  EXPECT_FLOAT_EQ(gate->sizeTemp, 1);
  std::vector<std::pair<double, float>> changes;
  float last = gate->sizeTemp;
  float prevScale = gate->transform().localScale->y;
  bool easedRight = true;
  for (int i = 0; i < 60 * 2; ++i) {
    float easingTo = gate->sizeTemp;  // the pulse turns after the frame's easing step
    t.game.Frame(1.0f / 60.0f);
    if (gate->sizeTemp != last) {
      changes.emplace_back(t.game.time().timeD - start, gate->sizeTemp);
      last = gate->sizeTemp;
    }
    float expected = prevScale + (easingTo - prevScale) * std::min(1.0f, 7.0f / 60.0f);
    easedRight = easedRight && std::fabs(gate->transform().localScale->y - expected) < 1e-4f;
    prevScale = gate->transform().localScale->y;
  }
  EXPECT_TRUE(easedRight);
  ASSERT_GE(changes.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(changes[i].first, 0.3 * (i + 1), 1.5 / 60) << i;
    EXPECT_FLOAT_EQ(changes[i].second, i % 2 == 0 ? 4.0f : 1.4f) << i;
  }
}

// A bar with an indicator lamp at each end and a target to steer to.
struct Indicators : ::testing::Test {
  test::TestGame t;
  FlashLight* f = nullptr;
  AudioSource* tick = nullptr;
  GameObject* target = nullptr;
  void SetUp() override {
    t.Open("Lamps", [&](Scene& s) {
      GameObject* bar = s.CreateObject("Truck");
      f = bar->AddComponent<FlashLight>();
      tick = bar->AddComponent<AudioSource>();
      tick->playOnAwake = false;
      f->tickSource = tick;
      for (float x : {-1.0f, 1.0f}) {
        GameObject* l = s.CreateObject(x < 0 ? "Left" : "Right", &bar->transform);
        l->transform.localPosition = {x, 0, 2};
        auto* light = l->AddComponent<Light>();
        light->SetEnabled(false);
        f->flashLights.push_back(light);
      }
      target = s.CreateObject("Target");
      target->transform.localPosition = {-2, 0, 30};  // ahead, a little to the left
    });
    t.Frames(2);
  }
  float Lamp(int i) { return f->flashLights[static_cast<size_t>(i)]->intensity; }
  // The times (from now) at which the lamp changed, over `seconds`.
  std::vector<std::pair<double, float>> Watch(int lamp, float seconds, int& otherLit) {
    std::vector<std::pair<double, float>> out;
    double start = t.game.time().timeD;
    float last = -1;
    otherLit = 0;
    while (t.game.time().timeD < start + seconds) {
      t.game.Frame(1.0f / 120.0f);
      if (Lamp(lamp) != last) out.emplace_back(t.game.time().timeD - start, last = Lamp(lamp));
      otherLit += Lamp(1 - lamp) > 0;
    }
    return out;
  }
};

TEST_F(Indicators, BlinkOnTheTargetsSideAndSwapWithinAFrame) {
  EXPECT_EQ(Lamp(0), 0);
  EXPECT_EQ(Lamp(1), 0);
  t.Frames(10);
  EXPECT_EQ(Lamp(0), 0);  // not switched on: no blinking
  f->SetTarget(target);
  f->isActive = true;
  int otherLit = 0;
  auto left = Watch(0, 2, otherLit);
  EXPECT_TRUE(f->fLeft);
  EXPECT_EQ(otherLit, 0);
  // Off first, then on and off every 0.47 s.
  ASSERT_GE(left.size(), 4u);
  EXPECT_EQ(left[0].second, 0);
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_NEAR(left[i].first - left[i - 1].first, 0.47, 1.5 / 120) << i;
    EXPECT_EQ(left[i].second, i % 2 ? 1.0f : 0.0f);
  }
  // The target moves to the right: within one frame the left is dark and the right starts off.
  target->transform.localPosition = {5, 0, 30};
  t.game.Frame(1.0f / 120.0f);
  EXPECT_EQ(Lamp(0), 0);
  EXPECT_TRUE(f->fRight);
  EXPECT_FALSE(f->fLeft);
  auto right = Watch(1, 1.5f, otherLit);
  EXPECT_EQ(otherLit, 0);
  ASSERT_GE(right.size(), 3u);
  EXPECT_NEAR(right[1].first - right[0].first, 0.47, 1.5 / 120);
  EXPECT_EQ(right[1].second, 1.0f);
  // Straight ahead: both stop, "Cancel" logged, lamps left as they are.
  target->transform.localPosition = {0, 0, 30};
  float l = Lamp(0), r = Lamp(1);
  t.Frames(60);
  EXPECT_TRUE(t.game.log().Contains("Cancel"));
  EXPECT_EQ(Lamp(0), l);
  EXPECT_EQ(Lamp(1), r);
}

// The relay ticks each time the lamp lights, every 2 x 0.47 s, and only while guidance is on.
TEST_F(Indicators, TickEachTimeTheLampLights) {
  auto ticks = [&] { return tick->oneShotsStarted().size(); };
  t.Frames(60);
  EXPECT_EQ(ticks(), 0u);  // guidance off: silent
  f->SetTarget(target);
  f->isActive = true;
  std::vector<double> lit, ticked;
  double start = t.game.time().timeD;
  float last = 0;
  while (t.game.time().timeD < start + 3) {
    size_t before = ticks();
    t.game.Frame(1.0f / 120.0f);
    double now = t.game.time().timeD - start;
    if (Lamp(0) > 0 && last == 0) lit.push_back(now);
    if (ticks() > before) {
      ticked.push_back(now);
      EXPECT_TRUE(tick->isPlaying());
    }
    last = Lamp(0);
  }
  ASSERT_GE(lit.size(), 3u);
  EXPECT_EQ(ticked, lit);  // one tick in the very frame each blink lights
  for (size_t i = 1; i < ticked.size(); ++i)
    EXPECT_NEAR(ticked[i] - ticked[i - 1], 0.94, 1.5 / 120) << i;
  for (const auto& name : tick->oneShotsStarted())
    EXPECT_EQ(name, "indicator");
  // Straight ahead the blinking stops, and the ticking with it.
  target->transform.localPosition = {0, 0, 30};
  t.Frames(1);
  size_t stopped = ticks();
  t.Frames(240);
  EXPECT_EQ(ticks(), stopped);
}

// With the assist on, steering right while backing sends the trailer's tail to the right, the
// opposite of what the same input does without it, and the rig folds no further than the
// assist allows.
TEST_F(TruckAndTrailer, TrailerSteerSendsTheTailWhereTheInputPoints) {
  TrailerSteerAssist* assist = nullptr;
  Build(1, 2, true,
        [&](Scene& s) { assist = s.CreateObject("Assist")->AddComponent<TrailerSteerAssist>(); });
  assist->on = true;
  const Vec3 right = truckObject->transform.right();
  const Vec3 start = trailer->axlePosition();
  float widest = 0;
  Cruise(-1.2f, 0.8f, 12, [&] { widest = std::max(widest, std::fabs(trailer->hitchAngle())); });
  EXPECT_GT(Dot(trailer->axlePosition() - start, right), 0.5f);
  EXPECT_LT(widest, assist->widestHitch + 6);
  EXPECT_GT(widest, 5);
  // Straight input: the controller brings the rig back in line.
  Cruise(-1.2f, 0, 12, [] {});
  EXPECT_LT(std::fabs(trailer->hitchAngle()), 4);
}

TEST(CameraDistance, TheSliderSetsTheFollowDistanceEveryFrameAndNeedsACamera) {
  test::TestGame t;
  ThirdPersonCamera* cam = nullptr;
  kameraacisi* slider = nullptr;
  kameraacisi* lonely = nullptr;
  t.Open("Settings", [&](Scene& s) {
    cam = s.CreateObject("Cam")->AddComponent<ThirdPersonCamera>();
    slider = s.CreateObject("Slider")->AddComponent<kameraacisi>();
  });
  EXPECT_EQ(slider->kamera.get(), cam);
  EXPECT_FLOAT_EQ(slider->deger, 8);
  cam->distance = 3;
  t.Frames(1);
  EXPECT_FLOAT_EQ(cam->distance, 8);  // 8 until the slider moves
  slider->setvolume(14.5f);
  t.Frames(1);
  EXPECT_FLOAT_EQ(cam->distance, 14.5f);
  slider->setvolume(NAN);  // a broken slider value leaves the distance as it was
  t.Frames(1);
  EXPECT_FLOAT_EQ(cam->distance, 14.5f);
  // A scene without the camera: nothing happens, nothing breaks.
  t.Open("Empty",
         [&](Scene& s) { lonely = s.CreateObject("Slider")->AddComponent<kameraacisi>(); });
  lonely->setvolume(3);
  t.Frames(2);
  EXPECT_EQ(lonely->kamera.get(), nullptr);
}

}  // namespace
}  // namespace hy
