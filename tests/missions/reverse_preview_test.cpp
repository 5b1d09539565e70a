#include <gtest/gtest.h>

#include <cmath>

#include "missions/reverse_preview.h"
#include "platform/vehicles/rig_fixture.h"

namespace hy {
namespace {

using test::TruckAndTrailer;

Vec2 Flat(Vec3 v) {
  return {v.x, v.z};
}

TEST(ReversePathPrediction, AStraightRigBacksStraightAndATurnedOneFoldsTheWayLifeSays) {
  // In line, wheels straight: the axle runs straight back, the hitch stays 0.
  auto straight = PredictTrailerPath({0, 0}, 0, 4, 0, 0, 8, 10, 1);
  ASSERT_EQ(straight.size(), 10u);
  for (size_t i = 0; i < straight.size(); ++i) {
    EXPECT_NEAR(straight[i].axle.x, 0, 1e-4) << i;
    EXPECT_NEAR(straight[i].axle.y, -8.0f - (i + 1), 1e-3) << i;
    EXPECT_NEAR(straight[i].hitch, 0, 1e-3) << i;
  }
  // Wheels to the right: the tail goes left and the hitch opens negative, ever faster.
  auto turned = PredictTrailerPath({0, 0}, 0, 4, 15, 0, 8, 10, 1);
  EXPECT_LT(turned.back().axle.x, -0.5f);
  EXPECT_LT(turned.back().hitch, turned[4].hitch);
  EXPECT_LT(turned[4].hitch, 0);
}

// The preview agrees with what the real rig then does.
TEST_F(TruckAndTrailer, ThePredictedAxlePathIsWhereTheTrailerGoes) {
  Build(1, 2);
  Cruise(-1.0f, 0.3f, 1.5f, [] {});  // backing, wheels held
  auto rearAxle = [&] {
    Vec2 a = Flat(truck->Wheel_Colliders[2]->transform().position());
    Vec2 b = Flat(truck->Wheel_Colliders[3]->transform().position());
    return (a + b) * 0.5f;
  };
  Vec2 front = (Flat(truck->Wheel_Colliders[0]->transform().position()) +
                Flat(truck->Wheel_Colliders[1]->transform().position())) *
               0.5f;
  auto path = PredictTrailerPath(
      rearAxle(), HeadingOf(truckObject->transform), (front - rearAxle()).magnitude(),
      truck->Wheel_Colliders[0]->steerAngle, trailer->heading(), trailer->length(), 8, 0.5f);
  float travelled = 0;
  Vec2 last = rearAxle();
  bool recorded = false;
  Vec2 axleThere;
  float hitchThere = 0;
  Cruise(-1.0f, 0.3f, 30, [&] {
    if (recorded) return;
    travelled += (rearAxle() - last).magnitude();
    last = rearAxle();
    if (travelled >= 8) {
      recorded = true;
      axleThere = Flat(trailer->axlePosition());
      hitchThere = trailer->hitchAngle();
    }
  });
  ASSERT_TRUE(recorded);
  ASSERT_EQ(path.size(), 16u);
  EXPECT_LT((axleThere - path.back().axle).magnitude(), 0.6f)
      << axleThere.x << "," << axleThere.y << " predicted " << path.back().axle.x << ","
      << path.back().axle.y;
  EXPECT_NEAR(hitchThere, path.back().hitch, 4);
  EXPECT_LT(hitchThere, -5);  // it did fold: the comparison is not of two straight lines
}

}  // namespace
}  // namespace hy
