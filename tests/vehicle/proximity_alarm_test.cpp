#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"
#include "scenes/driving_kit.h"
#include "scenes/level_data.h"
#include "scenes/scenes.h"
#include "support/test_game.h"
#include "vehicle/proximity_alarm.h"

namespace hy {
namespace {

// The first level's truck held with its front bumper `gap` metres from the wall at the head of
// the bay, for two seconds: how often the sensors pip, and what they and the HUD bar show.
struct Seen {
  float front = 0, back = 0;
  int pips = 0;
  int litFront = 0, litBack = 0;
  bool working = false, barShown = false;
};

// The first level with the first truck, past its start fade: the controls have the truck.
void DriveLevelOne(test::TestGame& t) {
  t.prefs.SetInt("TruckLevelID", 0);
  t.prefs.SetInt("TruckID", 0);
  RegisterScenes(t.game.scenes());
  t.game.OpenScene("Parking");
  t.Seconds(3.5f);
}

Seen NoseToTheWall(float gap, bool headless = false) {
  GameOptions options;
  options.headless = headless;
  test::TestGame t(options);
  DriveLevelOne(t);
  Seen seen;
  GameObject* truck = t.scene().FindWithTag("Player");
  if (!truck) {
    ADD_FAILURE() << "no truck";
    return seen;
  }
  auto* body = truck->GetComponent<Rigidbody>();
  auto* sensors = truck->GetComponent<ProximityAlarm>();
  // The wall of level 1 stands across the bay's head: 0.4 m thick at z = 42.
  const float z = 42 - 0.2f - gap - ShippedTrucks()[0].size.z / 2;
  AudioSource* pip = sensors->beeper.get();
  bool was = false;
  for (int frame = 0; frame < 120; ++frame) {
    body->Teleport({0, body->position().y, z}, Quat::identity());
    t.Frames(1);
    bool now = pip->isPlaying();
    if (now && !was) ++seen.pips;
    was = now;
  }
  seen.front = sensors->front();
  seen.back = sensors->back();
  auto* bar = t.scene().FindObjectOfType<ProximityBar>();
  auto lit = [](std::vector<Ref<Image>>& segments) {
    int n = 0;
    for (auto& s : segments)
      if (s && s->color.a > 0.9f) ++n;  // the unlit grey is a little see-through
    return n;
  };
  seen.litFront = lit(bar->frontSegments);
  seen.litBack = lit(bar->backSegments);
  seen.working = sensors->active();
  seen.barShown = bar->bar && bar->bar->activeInHierarchy();
  return seen;
}

TEST(ProximityAlarm, PipsComeFasterAsTheTruckNearsAWall) {
  Seen near = NoseToTheWall(0.8f), far = NoseToTheWall(2.4f), clear = NoseToTheWall(6);
  EXPECT_NEAR(near.front, 0.8f, 0.1f);
  EXPECT_NEAR(far.front, 2.4f, 0.1f);
  EXPECT_EQ(near.back, ProximityAlarm::kNothing);
  EXPECT_GT(near.pips, far.pips + 2);
  EXPECT_GE(far.pips, 2);
  EXPECT_EQ(clear.pips, 0);
  EXPECT_EQ(clear.front, ProximityAlarm::kNothing);
  // The bar: more segments lit for the nearer wall, none for the end with nothing behind it.
  EXPECT_GT(near.litFront, far.litFront);
  EXPECT_GE(far.litFront, 1);
  EXPECT_EQ(near.litBack, 0);
  EXPECT_EQ(clear.litFront, 0);
}

// A script runs the game without a window and reads the bar from the interface: the headless
// sensors must read, pip and light their segments just as the windowed ones do.
TEST(ProximityAlarm, AHeadlessGameReadsTheSensorsAsAWindowedOneDoes) {
  const Seen windowed = NoseToTheWall(0.8f, false);
  const Seen headless = NoseToTheWall(0.8f, true);
  EXPECT_TRUE(windowed.working && windowed.barShown);
  EXPECT_NE(windowed.front, ProximityAlarm::kNothing);
  EXPECT_GT(windowed.litFront, 0);
  EXPECT_GT(windowed.pips, 0);
  EXPECT_TRUE(headless.working && headless.barShown);
  EXPECT_EQ(headless.front, windowed.front);
  EXPECT_EQ(headless.pips, windowed.pips);
  EXPECT_EQ(headless.litFront, windowed.litFront);
}

// The sensors read each end at their own rate rather than every frame: an obstacle that turns
// up ahead of or behind the truck standing clear is still in the reading within one interval.
TEST(ProximityAlarm, AnObstacleThatTurnsUpIsReadWithinOneInterval) {
  for (float end : {1.0f, -1.0f}) {
    SCOPED_TRACE(end > 0 ? "ahead" : "behind");
    test::TestGame t;
    DriveLevelOne(t);
    GameObject* truck = t.scene().FindWithTag("Player");
    ASSERT_NE(truck, nullptr);
    auto* body = truck->GetComponent<Rigidbody>();
    auto* sensors = truck->GetComponent<ProximityAlarm>();
    // Clear of the wall at the head of the bay (z = 42) and of everything behind.
    const float z = 42 - 0.2f - 8 - ShippedTrucks()[0].size.z / 2;
    const float frame = 1.0f / 60;
    auto hold = [&](int frames) {
      for (int i = 0; i < frames; ++i) {
        body->Teleport({0, body->position().y, z}, Quat::identity());
        t.Frames(1, frame);
      }
    };
    hold(30);
    ASSERT_TRUE(sensors->active());
    auto reading = [&] { return end > 0 ? sensors->front() : sensors->back(); };
    ASSERT_EQ(reading(), ProximityAlarm::kNothing);
    // A crate 1.2 m beyond the bumper at that end.
    const float bumper = sensors->halfLength;
    GameObject* crate = t.scene().CreateObject("Crate");
    crate->SetActive(false);  // wakes, as a level's objects do, once it is built
    crate->transform.SetPosition({0, 1, z + end * (bumper + 1.2f + 0.5f)});
    crate->AddComponent<BoxCollider>()->size = {2, 2, 1};
    crate->SetActive(true);
    int frames = 0;
    while (reading() == ProximityAlarm::kNothing && frames < 60) {
      hold(1);
      ++frames;
    }
    EXPECT_LE(static_cast<float>(frames) * frame, 1 / sensors->readingsPerSecond + frame);
    EXPECT_NEAR(reading(), 1.2f, 0.1f);
  }
}

// The bar is switched when the sensors start or stop working, yet a bar switched off by
// anything else while they work is back by the next frame.
TEST(ProximityAlarm, TheBarSwitchedOffBySomethingElseIsBackByTheNextFrame) {
  test::TestGame t;
  DriveLevelOne(t);
  auto* bar = t.scene().FindObjectOfType<ProximityBar>();
  ASSERT_TRUE(bar && bar->bar);
  ASSERT_TRUE(bar->bar->activeSelf());
  bar->bar->SetActive(false);
  t.Frames(1);
  EXPECT_TRUE(bar->bar->activeSelf());
}

// The truck on show in the garage stands next to walls too, and must stay quiet.
TEST(ProximityAlarm, TheTruckOnShowInTheGarageNeverPips) {
  test::TestGame t;
  RegisterScenes(t.game.scenes());
  t.game.OpenScene("garaj");
  t.Seconds(2);
  auto sensors = t.scene().FindObjectsOfType<ProximityAlarm>();
  ASSERT_FALSE(sensors.empty());
  for (ProximityAlarm* s : sensors) {
    EXPECT_FALSE(s->active());
    EXPECT_FALSE(s->beeper->isPlaying());
  }
}

}  // namespace
}  // namespace hy
