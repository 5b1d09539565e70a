#include <gtest/gtest.h>

#include "app/levels_check.h"
#include "scenes/driving_kit.h"

namespace hy {
namespace {

// Every mission level with every truck of the garage, driven by its autopilot: coupled, the
// road, refuelled, the bay reached (backing in for the second cargo) and scored without a hit.
TEST(MissionLevels, TheAutopilotCompletesEveryMissionWithEveryTruckWithoutAHit) {
  for (int truck = 0; truck < static_cast<int>(ShippedTrucks().size()); ++truck)
    for (const MissionLevel& m : MissionLevels()) {
      LevelRun r = DriveMission(m, truck);
      EXPECT_TRUE(r.completed) << m.label << " truck " << truck << ": " << r.problem;
      EXPECT_EQ(r.hits, 0) << m.label << " truck " << truck;
    }
}

}  // namespace
}  // namespace hy
