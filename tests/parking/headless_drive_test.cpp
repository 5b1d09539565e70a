// Without a window the game skips what only a picture shows (wheel models, follow cameras, skid
// marks, lamp lenses). The game itself must not notice: the same level, truck and seed play out
// the same, bit for bit.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"
#include "scenes/probes.h"
#include "scenes/scenes.h"
#include "support/test_game.h"

namespace hy {
namespace {

struct Drive {
  Vec3 position, velocity;
  Quat rotation;
  ParkingProbe probe;
  int frames = 0;
  Vec3 camera;
};

Drive DriveLevel(int level, int truck, bool headless, bool touchControls = false) {
  GameOptions options;
  options.autopilot = true;
  options.headless = headless;
  options.touchControls = touchControls;
  test::TestGame t(options);
  t.prefs.SetInt("TruckLevelID", level);
  t.prefs.SetInt("TruckID", truck);
  t.prefs.SetInt("Loaded", 3);
  RegisterScenes(t.game.scenes());
  t.game.OpenScene("Parking");
  ParkingEndWatch end;
  Drive d;
  while (!end.Ended(t.scene()) && d.frames < 60 * 90) {
    t.Frames(1);
    ++d.frames;
  }
  auto* body = t.scene().FindWithTag("Player")->GetComponent<Rigidbody>();
  d.position = body->position();
  d.velocity = body->velocity();
  d.rotation = body->rotation();
  d.probe = *ProbeParking(t.scene());
  d.camera = t.scene().Find("ChaseCamera")->transform.position();
  return d;
}

template <class T>
bool Same(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

TEST(HeadlessDrive, ALevelPlaysTheSameWithAndWithoutAWindow) {
  // Level 8 has cones and parked cars with alarm lamps next to the bay.
  struct Case {
    int level, truck;
  } cases[] = {{7, 2}, {11, 4}};
  for (const Case& c : cases) {
    Drive window = DriveLevel(c.level, c.truck, false);
    Drive headless = DriveLevel(c.level, c.truck, true);
    SCOPED_TRACE("level " + std::to_string(c.level));
    ASSERT_TRUE(window.probe.completed);
    EXPECT_EQ(headless.frames, window.frames);
    EXPECT_TRUE(headless.probe.completed);
    EXPECT_EQ(headless.probe.hits, window.probe.hits);
    EXPECT_EQ(headless.probe.seconds, window.probe.seconds);
    EXPECT_TRUE(Same(headless.position, window.position));
    EXPECT_TRUE(Same(headless.rotation, window.rotation));
    EXPECT_TRUE(Same(headless.velocity, window.velocity));
    // What was skipped was skipped: the chase camera followed the truck only with a window.
    EXPECT_GT((window.camera - headless.camera).magnitude(), 5) << "nothing was skipped";
  }
}

// The autopilot plays with the keys; the on-screen controls being shown changes nothing.
TEST(HeadlessDrive, TheAutopilotDrivesWhileTheOnScreenControlsShow) {
  Drive keys = DriveLevel(0, 0, true);
  Drive touch = DriveLevel(0, 0, true, true);
  ASSERT_TRUE(keys.probe.completed);
  EXPECT_TRUE(touch.probe.completed);
  EXPECT_EQ(touch.frames, keys.frames);
  EXPECT_TRUE(Same(touch.position, keys.position));
}

}  // namespace
}  // namespace hy
