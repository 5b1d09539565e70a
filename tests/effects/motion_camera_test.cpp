/*
 * Checks the spinning prop, the scrolling strip and the orbit camera with the drag area that
 * unlocks it. Tests set fields or feed touches and wheel notches to the game's input, run frames
 * so the components act on them, and then compare angles, offsets and distances. The orbit tests
 * share a fixture whose camera starts with dragging off, so each sets canDrag before it expects
 * movement.
 */
#include <gtest/gtest.h>

#include "effects/decorative_motion.h"
#include "effects/orbit_camera.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "support/test_game.h"

namespace hy {
namespace {

TEST(Rotator, TurnsAboutItsOwnAxesAtDegreesPerSecond) {
  test::TestGame t;
  Rotator* r = nullptr;
  t.Open("S", [&](Scene& s) {
    GameObject* o = s.CreateObject("Prop");
    o->transform.localRotation = Quat::Euler(0, 90, 0);
    r = o->AddComponent<Rotator>();
  });
  // No axis or speed has been set yet, so a full second must leave the prop at its starting yaw.
  t.Seconds(1);
  EXPECT_NEAR(Quat::Angle(r->transform().localRotation, Quat::Euler(0, 90, 0)), 0, 0.01f);
  r->dir = {0, 0, 1};
  r->speed = 90;
  Quat before = r->transform().localRotation;
  t.Seconds(1);
  // A quarter turn about the object's own z, which the 90-degree yaw has swung round.
  EXPECT_NEAR(Quat::Angle(before, r->transform().localRotation), 90, 0.5f);
  // A turn about the object's own z leaves that axis where it was. A quarter turn about the
  // world's z would pass the angle check too, but would swing this axis away and give a dot
  // product near 0.
  Vec3 ownZ = before * Vec3::forward();
  EXPECT_NEAR(Dot(r->transform().localRotation * Vec3::forward(), ownZ), 1, 1e-3f);
}

TEST(Parallax, OffsetFollowsTheClockAtAnyFrameRate) {
  for (float frame : {1.0f / 60.0f, 1.0f / 25.0f}) {
    test::TestGame t;
    Image* image = nullptr;
    Parallax* p = nullptr;
    t.Open("S", [&](Scene& s) {
      GameObject* o = s.CreateObject("Strip");
      image = o->AddComponent<Image>();
      p = o->AddComponent<Parallax>();
      p->offset.y = 0.25f;
    });
    // Ten seconds give an offset of 5, which is 0.5 a second. At 25 frames a second one frame is
    // worth 0.02, so the tolerance of 0.03 forgives one frame more or less but not a rate tied to
    // the frame count.
    t.Seconds(10, frame);
    EXPECT_NEAR(p->offset.x, 5.0f, 0.03f) << frame;
    EXPECT_NEAR(image->textureOffset.x, p->offset.x, 1e-6f);
    EXPECT_EQ(image->textureOffset.y, 0.25f);
  }
}

// An orbit camera over a target at the origin, past its start-up wait.
struct OrbitTest : ::testing::Test {
  test::TestGame t;
  CameraMove* cm = nullptr;
  GameObject* target = nullptr;
  void SetUp() override {
    t.Open("S", [&](Scene& s) {
      target = s.CreateObject("Target");
      GameObject* cam = s.CreateObject("Camera-4-Orbit");
      cam->transform.localPosition = {0, 1, -3};
      cam->AddComponent<Camera>();
      cm = cam->AddComponent<CameraMove>();
      cm->isGarage = true;
      cm->target = target;
    });
    t.Seconds(0.4f);
  }
  // Holds the touches for exactly one frame and then clears them, so the same delta is not applied
  // again by later frames.
  void Drag(Vec2 delta, int fingers = 1) {
    std::vector<Touch> touches;
    for (int f = 0; f < fingers; ++f)
      touches.push_back({f, {100.0f + 50 * f, 100}, delta, TouchPhase::Moved});
    t.game.input().SetTouches(touches);
    t.Frames(1);
    t.game.input().SetTouches({});
  }
  Vec3 position() { return cm->transform().position(); }
};

TEST_F(OrbitTest, NothingMovesUntilDraggingIsAllowed) {
  EXPECT_EQ(cm->x, -15);  // the start-up angle
  // The camera still stands where the scene put it, about 3.16 from the target, and not at its
  // orbit distance of 1.5. The first frame with dragging allowed brings it there.
  Vec3 start = position();
  t.game.input().AddScroll(1);
  Drag({30, 30});
  EXPECT_EQ(position(), start);
  EXPECT_EQ(cm->distance, 1.5f);
  cm->canDrag = true;
  t.Frames(1);
  EXPECT_NEAR(Distance(position(), target->transform.position()), 1.5f, 1e-4f);
}

TEST_F(OrbitTest, VerticalDragStopsAtTheLimits) {
  cm->canDrag = true;
  Drag({0, -1000});  // finger down: the angle rises
  EXPECT_EQ(cm->y, 80);
  Drag({0, 1000});
  EXPECT_EQ(cm->y, 10);
  float x = cm->x;
  Drag({2, 0});
  // Two pixels sideways turn the camera by 2 * 175 * 0.02 = 7 degrees.
  EXPECT_NEAR(cm->x, x + 2 * 175 * 0.02f, 1e-3f);
}

TEST_F(OrbitTest, WheelZoomsByTheDistanceWithinItsLimits) {
  cm->canDrag = true;
  cm->distance = 0.6f;
  t.game.input().AddScroll(10);  // ten notches: a wheel axis of +1
  t.Frames(1);
  // The step scales with the current distance: 0.6 + 0.6 * 1 = 1.2. The next ten notches would
  // give 2.4, which the upper limit cuts to 1.5.
  EXPECT_NEAR(cm->distance, 1.2f, 1e-4f);
  t.game.input().AddScroll(10);
  t.Frames(1);
  EXPECT_EQ(cm->distance, 1.5f);
  EXPECT_NEAR(Distance(position(), target->transform.position()), 1.5f, 1e-4f);
}

TEST_F(OrbitTest, PinchMovesTheCameraByATenthOfTheRelativeMotion) {
  cm->canDrag = true;
  cm->pinchSpeed = 2;
  cm->distance = 1.0f;
  // The fingers come down 50 pixels apart, more than this remembered spacing of 10, so the gesture
  // counts as spreading.
  cm->lastDist = 10;
  // Apart: 50 pixels between the fingers, a relative motion of 0.2.
  t.game.input().SetTouches({{0, {100, 100}, {-0.1f, 0}, TouchPhase::Moved},
                             {1, {150, 100}, {0.1f, 0}, TouchPhase::Moved}});
  t.Frames(1);
  // The step is 0.2 * 2 / 10 = 0.04, so the distance becomes 1.04.
  EXPECT_NEAR(cm->distance, 1.0f + 0.2f * 2 / 10, 1e-4f);
  EXPECT_EQ(cm->lastDist, 50);
  // Now 30 pixels apart against the remembered 50, with the same relative motion, so the 0.04 is
  // taken off again.
  t.game.input().SetTouches({{0, {110, 100}, {0.1f, 0}, TouchPhase::Moved},
                             {1, {140, 100}, {-0.1f, 0}, TouchPhase::Moved}});
  t.Frames(1);
  EXPECT_NEAR(cm->distance, 1.0f, 1e-4f);
}

TEST_F(OrbitTest, CameraSpeedZeroFreezesThePositionButNotTheRotation) {
  cm->canDrag = true;
  cm->cameraSpeed = 0;
  Vec3 start = position();
  Drag({5, 0});
  EXPECT_EQ(position(), start);
  // The angles still follow the drag: y is the pitch and x the yaw.
  EXPECT_NEAR(Quat::Angle(cm->transform().rotation(), Quat::Euler(cm->y, cm->x, 0)), 0, 0.01f);
}

TEST(DragCamera, FindsTheOrbitCameraByNameOrStandsDown) {
  test::TestGame t;
  DragCamera *found = nullptr, *alone = nullptr;
  CameraMove* cm = nullptr;
  t.Open("S", [&](Scene& s) {
    cm = s.CreateObject("Camera-4-Orbit")->AddComponent<CameraMove>();
    found = s.CreateObject("DragArea")->AddComponent<DragCamera>();
  });
  t.Frames(2);
  ASSERT_EQ(found->cm.get(), cm);
  found->EnableDrag(true);
  EXPECT_TRUE(cm->canDrag);
  found->EnableDrag(false);
  EXPECT_FALSE(cm->canDrag);

  // A second game without an orbit camera: the drag area finds nothing to drive and switches
  // itself off within two frames.
  test::TestGame other;
  other.Open("S",
             [&](Scene& s) { alone = s.CreateObject("DragArea")->AddComponent<DragCamera>(); });
  other.Frames(2);
  EXPECT_FALSE(alone->enabled());
}

}  // namespace
}  // namespace hy
