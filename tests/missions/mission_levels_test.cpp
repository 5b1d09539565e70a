#include <gtest/gtest.h>

#include "app/levels_check.h"
#include "scenes/driving_kit.h"

namespace hy {
namespace {

// Every mission level with every truck of the garage, driven by its autopilot: coupled, the
// road, refuelled, the bay reached (backing in for the second cargo) and scored without a hit.
// One test per truck, so that each fits the test timeout on a sanitizer build.
class MissionLevelsWithTruck : public ::testing::TestWithParam<int> {};

TEST_P(MissionLevelsWithTruck, TheAutopilotCompletesEveryMissionWithoutAHit) {
  const int truck = GetParam();
  ASSERT_LT(static_cast<size_t>(truck), ShippedTrucks().size());
  for (const MissionLevel& m : MissionLevels()) {
    LevelRun r = DriveMission(m, truck);
    EXPECT_TRUE(r.completed) << m.label << " truck " << truck << ": " << r.problem;
    EXPECT_EQ(r.hits, 0) << m.label << " truck " << truck;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryTruck, MissionLevelsWithTruck, ::testing::Range(0, 5));

}  // namespace
}  // namespace hy
