/*
 * Checks skid marks, camera switching, timed removal and the following camera, each in a small
 * scene built inside the callback given to Open. The skid tests call Step by hand with chosen slip
 * values and read the component's state after each call. The removal and follow tests run the
 * game's clock instead and then look at what is left in the scene or where it stands.
 */
#include <gtest/gtest.h>

#include "effects/skid_marks.h"
#include "effects/smooth_follow2.h"
#include "support/test_game.h"

namespace hy {
namespace {

struct SkidTest : ::testing::Test {
  test::TestGame t;
  SkidMarks* marks = nullptr;
  void SetUp() override {
    t.Open("S", [&](Scene& s) {
      marks = s.CreateObject("Wheel")->AddComponent<SkidMarks>();
      marks->skidMarkPrefab = SkidMarkTemplate();
      marks->roadFX = RoadDustTemplate();
    });
  }
  // Only living objects with exactly this name are counted, so a destroyed one the scene still
  // lists does not raise the number.
  int Count(const std::string& name) {
    int n = 0;
    for (auto& o : t.scene().objects())
      if (o->name == name && o->alive()) ++n;
    return n;
  }
};

TEST_F(SkidTest, StartsAboveOnSlipKeepsLayingUntilOffSlip) {
  marks->Step(0.0f, "Road");
  EXPECT_FALSE(marks->skiding);
  marks->Step(0.08f, "Road");
  EXPECT_TRUE(marks->skiding);
  EXPECT_EQ(Count("skid"), 1);
  ASSERT_TRUE(marks->road);
  marks->Step(0.05f, "Road");  // between the thresholds: nothing changes
  EXPECT_TRUE(marks->skiding);
  marks->Step(-0.09f, "Road");  // still sliding (the other way): the mark follows the wheel
  // With no parent the mark does not ride along with the wheel by itself; its place changes only
  // when Step moves it.
  EXPECT_EQ(marks->skid->transform.parent(), nullptr);
  marks->transform().localPosition = {3, 0, 0};
  marks->Step(0.09f, "Road");
  EXPECT_EQ(marks->skid->transform.position(), (Vec3{3, 0, 0}));
  marks->Step(0.01f, "Road");
  EXPECT_FALSE(marks->skiding);
  // The skid has ended with the mark at x = 3, so moving the wheel to 9 and stepping again must
  // not drag the mark along.
  marks->transform().localPosition = {9, 0, 0};
  marks->Step(0.0f, "Road");
  EXPECT_EQ(marks->skid->transform.position(), (Vec3{3, 0, 0}));  // left behind
  marks->Step(0.2f, "Road");
  EXPECT_EQ(Count("skid"), 2);  // a new skid makes a new mark
}

TEST_F(SkidTest, NoRoadEffectOffTheRoad) {
  // A slip of 0.5 is far above the 0.08 that starts a skid on the road, so only the surface name
  // can keep the road effect away.
  marks->Step(0.5f, "Grass");
  EXPECT_TRUE(marks->skiding);
  EXPECT_FALSE(marks->road);
  EXPECT_EQ(Count("skid"), 1);
}

TEST(CameraSwitch, NextAndSelect) {
  test::TestGame t;
  CameraSwitch* sw = nullptr;
  std::vector<GameObject*> cams;
  t.Open("S", [&](Scene& s) {
    cams.push_back(s.CreateObject("Main Camera"));
    cams.push_back(s.CreateObject("Cam1"));
    cams.push_back(s.CreateObject("Cam2"));
    GameObject* o = s.CreateObject("Switch");
    sw = o->AddComponent<CameraSwitch>();
    // The null first entry has become the main camera by the time Open returns.
    sw->cameras = {nullptr, cams[1], cams[2]};
  });
  EXPECT_EQ(sw->cameras[0].get(), cams[0]);
  auto active = [&] {
    std::vector<bool> a;
    for (auto* c : cams)
      a.push_back(c->activeSelf());
    return a;
  };
  sw->SelectCamera(2);
  EXPECT_EQ(active(), (std::vector<bool>{false, false, true}));
  sw->NextCamera();  // selection did not move the index: 0 → 1
  EXPECT_EQ(active(), (std::vector<bool>{false, true, false}));
  sw->NextCamera();
  sw->NextCamera();  // past the last entry: back to the main camera
  EXPECT_EQ(active(), (std::vector<bool>{true, false, false}));
}

TEST(TimedObjectDetroyer, RemovesItsObjectAfterGameSeconds) {
  test::TestGame t;
  GameObject* fx = nullptr;
  t.Open("S", [&](Scene& s) { fx = s.CreateObject("Dust"); });
  fx->AddComponent<TimedObjectDetroyer>();
  // The reference turns false once its object is destroyed, whereas the raw pointer would dangle
  // and could not be tested.
  Ref<GameObject> ref(fx);
  t.Seconds(1);
  t.game.time().timeScale = 0;
  t.Frames(600);
  EXPECT_TRUE(ref);  // a paused game delays it
  t.game.time().timeScale = 1;
  // Game time is now 1 + 1.9 = 2.9 seconds, and the next step takes it to 3.1, so the removal has
  // to fall between the two.
  t.Seconds(1.9f);
  EXPECT_TRUE(ref);
  t.Seconds(0.2f);
  EXPECT_FALSE(ref);
}

TEST(SmoothFollow2, EasesBehindTheTarget) {
  test::TestGame t;
  GameObject* target = nullptr;
  SmoothFollow2* follow = nullptr;
  t.Open("S", [&](Scene& s) {
    target = s.CreateObject("Truck");
    target->tag = "Player";
    target->transform.localPosition = {10, 0, 10};
    follow = s.CreateObject("Cam")->AddComponent<SmoothFollow2>();
  });
  // Three seconds let the easing settle 3 above and 3 behind the target: from (10, 0, 10) to (10,
  // 3, 7).
  t.Seconds(3);
  Vec3 p = follow->transform().position();
  EXPECT_NEAR(p.x, 10, 0.05f);
  EXPECT_NEAR(p.y, 3, 0.05f);
  EXPECT_NEAR(p.z, 7, 0.05f);
  Vec3 toTarget = (target->transform.position() - p).normalized();
  // A dot product of 0.99 allows about 8 degrees between the view direction and the line to the
  // target.
  EXPECT_GT(Dot(follow->transform().forward(), toTarget), 0.99f);
}

}  // namespace
}  // namespace hy
