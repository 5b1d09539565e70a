#include "effects/skid_marks.h"
#include "vehicle/truck_fixture.h"

namespace hy::test {
namespace {

struct TruckSkids : TruckOnGround {
  int Marks() {
    int n = 0;
    for (auto& o : t().scene().objects())
      if (o->name == "skid" && o->alive()) ++n;
    return n;
  }
  void RunUpTo(float mph) {
    for (int i = 0; i < 60 * 20 && Speed() < mph; ++i)
      Drive(1, 0, false, 1.0f / 60);
    ASSERT_GE(Speed(), mph);
  }
};

// Every wheel watches its own collider: the steered fronts are the wheels that slide first.
TEST_F(TruckSkids, EveryWheelCarriesMarks) {
  auto marks = truckObject->GetComponentsInChildren<SkidMarks>();
  ASSERT_EQ(marks.size(), 4u);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(marks[static_cast<size_t>(i)]->CorrespondingCollider.get(), &Wheel(i));
}

// Marks appear wherever a wheel slides, and nowhere while every tyre grips.
TEST_F(TruckSkids, SlidingWheelsLeaveMarksGrippingOnesDoNot) {
  struct Step {
    float throttle, steer;
    bool hand;
    float seconds;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    bool marks;
  } cases[] = {
      {"straight", {{1, 0, false, 3}}, false},
      {"gentle curve", {{0.3f, 0.1f, false, 3}}, false},
      {"full lock", {{1, 1, false, 2}}, true},
      {"flick", {{1, -1, false, 0.4f}, {1, 1, false, 0.4f}}, true},
      {"handbrake turn", {{0, 1, true, 1.5f}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build();
    RunUpTo(15);
    ASSERT_EQ(Marks(), 0);  // the run-up is straight
    for (const Step& s : c.steps)
      Drive(s.throttle, s.steer, s.hand, s.seconds);
    if (c.marks)
      EXPECT_GE(Marks(), 1);
    else
      EXPECT_EQ(Marks(), 0);
  }
}

// What the player sees of a slide: a trail of flat stamps on the ground along the wheel's path,
// not a box hanging at the wheel's mount.
TEST_F(TruckSkids, ASlideLeavesATrailOnTheGround) {
  RunUpTo(15);
  Drive(1, 1, false, 2);
  std::vector<Vec3> stamps;
  for (auto& o : t().scene().objects())
    if (o->name == "skidStamp" && o->alive()) stamps.push_back(o->transform.position());
  ASSERT_GE(stamps.size(), 10u);
  float spread = 0;
  for (Vec3 p : stamps) {
    EXPECT_NEAR(p.y, 0, 0.05f);
    spread = std::max(spread, Distance(p, stamps.front()));
  }
  EXPECT_GT(spread, 3.0f);  // laid along the path, metres of it
  // Once the wheels grip again no more stamps are laid.
  Drive(0, 0, false, 1);
  Drive(0, 0, true, 4);
  size_t after = 0;
  for (auto& o : t().scene().objects())
    if (o->name == "skidStamp" && o->alive()) ++after;
  Drive(0.3f, 0, false, 3);
  size_t later = 0;
  for (auto& o : t().scene().objects())
    if (o->name == "skidStamp" && o->alive()) ++later;
  EXPECT_EQ(later, after);
}

}  // namespace
}  // namespace hy::test
