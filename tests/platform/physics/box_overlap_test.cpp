// The trigger overlap test for two boxes: the form the world uses (all 15 axes at once) against
// the plain one that stops at the first axis that separates.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/core/math.h"
#include "platform/physics/physics_internal.h"

namespace hy::physics_detail {
namespace {

struct BoxCase {
  const char* name;
  Pose a;
  Vec3 halfA;
  Pose b;
  Vec3 halfB;
  bool overlap;
};

TEST(BoxOverlap, KnownCasesBothForms) {
  const Quat none = Quat::identity();
  const Quat yaw45 = Quat::AngleAxis(45, Vec3::up());
  const Quat tilted = Quat::AngleAxis(30, Vec3{1, 0, 0}) * Quat::AngleAxis(45, Vec3::up());
  const Vec3 unit{0.5f, 0.5f, 0.5f};
  const BoxCase cases[] = {
      {"same box", {{0, 0, 0}, none}, unit, {{0, 0, 0}, none}, unit, true},
      {"apart along x", {{0, 0, 0}, none}, unit, {{1.5f, 0, 0}, none}, unit, false},
      {"apart along z, b turned", {{0, 0, 0}, none}, unit, {{0, 0, 1.3f}, yaw45}, unit, false},
      {"corner of a turned box reaches in",
       {{0, 0, 0}, none},
       unit,
       {{0, 0, 1.2f}, yaw45},
       unit,
       true},
      {"one inside the other",
       {{0, 0, 0}, none},
       {3, 3, 3},
       {{0.5f, 1, -0.5f}, tilted},
       unit,
       true},
      // Beside each other along x by their faces, but edge to edge across a diagonal: only an
      // edge pair separates them.
      {"edges apart",
       {{0, 0, 0}, yaw45},
       {0.5f, 2, 0.5f},
       {{1.05f, 0, 1.05f}, yaw45},
       {0.5f, 2, 0.5f},
       false},
      {"flat sensor over a long solid",
       {{0, 0.2f, 0}, none},
       {2, 0.05f, 4},
       {{1, 0, 3}, tilted},
       {1.2f, 1, 3.5f},
       true},
      {"faces exactly touching count", {{0, 0, 0}, none}, unit, {{1, 0, 0}, none}, unit, true},
      {"a hair apart", {{0, 0, 0}, none}, unit, {{1.0001f, 0, 0}, none}, unit, false},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BoxesOverlap(c.a, c.halfA, c.b, c.halfB, false), c.overlap);
    EXPECT_EQ(BoxesOverlap(c.a, c.halfA, c.b, c.halfB, true), c.overlap);
    EXPECT_EQ(BoxesOverlap(c.b, c.halfB, c.a, c.halfA, true), c.overlap);
  }
}

// Every answer the same, over boxes of every size, turn and distance around the touching point.
TEST(BoxOverlap, WideFormAgreesWithPlainOnRandomBoxes) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(-1, 1), size(0.02f, 3);
  auto turn = [&] {
    Quat q{unit(random), unit(random), unit(random), unit(random)};
    return q.normalized();
  };
  int overlaps = 0, apart = 0;
  for (int i = 0; i < 200000; ++i) {
    Vec3 halfA{size(random), size(random), size(random)};
    Vec3 halfB{size(random), size(random), size(random)};
    // Some pairs keep their axes lined up (as most of the game's boxes are), so that faces and
    // parallel edges meet exactly.
    const bool lined = i % 4 == 0;
    Pose a{{unit(random), unit(random), unit(random)}, lined ? Quat::identity() : turn()};
    Pose b{a.position + Vec3{unit(random), unit(random), unit(random)} * 4,
           lined ? Quat::identity() : turn()};
    const bool plain = BoxesOverlap(a, halfA, b, halfB, false);
    ASSERT_EQ(BoxesOverlap(a, halfA, b, halfB, true), plain) << "pair " << i;
    (plain ? overlaps : apart)++;
  }
  // Both answers come up often, so a fault on either side shows.
  EXPECT_GT(overlaps, 20000);
  EXPECT_GT(apart, 20000);
}

}  // namespace
}  // namespace hy::physics_detail
