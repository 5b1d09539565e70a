#include <gtest/gtest.h>

#include <cmath>

#include "held_truck.h"
#include "parking/parking_manager.h"

namespace hy {
namespace {

// The painted lines are what counts: standing short of a line, or on it, is parked; a side or
// an end past the line's outer edge is not. Both the widest bay and the narrowest, with the
// smallest and the largest truck.
TEST(BayZone, WhatCountsIsInsideThePaintedLinesTheLinesIncluded) {
  struct Case {
    int level, truck;
  } setups[] = {{0, 0}, {0, 4}, {7, 0}, {7, 4}};
  for (const Case& c : setups) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " truck " + std::to_string(c.truck));
    test::HeldTruck h;
    h.Open(c.level, c.truck);
    const float x = h.gapX(), z = h.gapZ(), line = h.bay.line;
    struct Pose {
      const char* what;
      float side, ahead, yaw;
      bool counts;
    } poses[] = {
        {"centred", 0, 0, 0, true},
        {"0.2 m short of the right line", x - 0.2f, 0, 0, true},
        {"0.2 m short of the left line", -(x - 0.2f), 0, 0, true},
        {"on the right line", x + line * 0.6f, 0, 0, true},
        {"on the end line", 0, z + line * 0.6f, 0, true},
        {"on the near line", 0, -(z + line * 0.6f), 0, true},
        {"0.15 m past the right line", x + line + 0.15f, 0, 0, false},
        {"0.15 m past the left line", -(x + line + 0.15f), 0, 0, false},
        {"0.15 m past the end line", 0, z + line + 0.15f, 0, false},
        {"0.15 m past the near line", 0, -(z + line + 0.15f), 0, false},
        {"a little askew", 0, 0, 2, true},
        {"facing out of the bay", 0, 0, 180, false},
    };
    for (const Pose& p : poses) {
      h.Hold(p.side, p.ahead, p.yaw);
      EXPECT_EQ(h.Counts(), p.counts) << p.what;
    }
    // Askew until the front corner stands 0.2 m past the side line: not parked.
    const float half = h.truck().size.z / 2, w = h.truck().size.x / 2;
    float yaw = 0;
    while ((half * std::sin(yaw * kDeg2Rad) + w * std::cos(yaw * kDeg2Rad)) - w < x + line + 0.2f)
      yaw += 0.5f;
    h.Hold(0, 0, yaw);
    EXPECT_FALSE(h.Counts()) << "askew by " << yaw << " degrees";
  }
}

// The green "parked" flags may say so only while the checks hold: a truck that stands in the
// bay's ends but over a side line sees none, however long it waits; parked, it sees them.
TEST(BayZone, TheParkedFlagsShowOnlyWhileTheChecksHold) {
  test::HeldTruck h;
  h.Open(0, 0);
  test::TestGame& t = h.t;
  t.Seconds(3.5f);  // the start fade is over
  h.Hold(h.gapX() + h.bay.line + 0.3f, 0, 0, 4);
  EXPECT_FALSE(h.Counts());
  EXPECT_EQ(t.scene().Find("BayFrontFlag"), nullptr);
  EXPECT_EQ(t.scene().Find("BayBackFlag"), nullptr);
  h.Hold(0, 0, 0, 3.5f);
  EXPECT_TRUE(h.Counts());
  EXPECT_NE(t.scene().Find("BayFrontFlag"), nullptr);
  h.Hold(h.gapX() + h.bay.line + 0.3f, 0, 0, 0.5f);
  EXPECT_EQ(t.scene().Find("BayFrontFlag"), nullptr);
}

}  // namespace
}  // namespace hy
