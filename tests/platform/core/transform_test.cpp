/*
 * Pins down conventions that game code leans on: angles in degrees, +z forward and +x right, how a
 * child's pose follows its parents, when the world stamp moves, and which ends a random range
 * includes. The scene tests build their objects inside TestGame's Open, keep pointers to them,
 * change local values or parents and then read the world pose back. The rotation and random tests
 * need no game.
 */
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "support/test_game.h"

namespace hy {
namespace {

// The tolerance is absolute and holds for each component on its own.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, EulerAnglesRoundTripInDegrees) {
  struct Case {
    Vec3 euler;
  } cases[] = {{{0, 0, 0}},     {{0, 90, 0}},  {{30, 45, 10}},
               {{-20, 200, 0}}, {{0, 0, 270}}, {{80, 10, 5}}};
  for (auto c : cases) {
    Quat q = Quat::Euler(c.euler);
    Quat back = Quat::Euler(q.eulerAngles());
    // The rotations are compared, not the angles, since several triples describe one turn: -20
    // about x cannot come back as it went in, as the angles read out lie in [0, 360).
    EXPECT_LT(Quat::Angle(q, back), 0.01f) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    Vec3 e = q.eulerAngles();
    for (float v : {e.x, e.y, e.z})
      EXPECT_TRUE(v >= 0 && v < 360);
  }
}

TEST(Transform, YawIsClockwiseSeenFromAbove) {
  // +90 about y turns forward (+z) to the right (+x).
  ExpectNear(Quat::Euler(0, 90, 0) * Vec3::forward(), Vec3::right());
  ExpectNear(Quat::LookRotation({1, 0, 0}) * Vec3::forward(), {1, 0, 0});
}

TEST(Transform, ChildWorldPoseFollowsParentAndReparentingKeepsIt) {
  test::TestGame t;
  GameObject* p = nullptr;
  GameObject* c = nullptr;
  t.Open("S", [&](Scene& s) {
    p = s.CreateObject("p");
    c = s.CreateObject("c", &p->transform);
  });
  p->transform.localPosition = {10, 0, 0};
  p->transform.SetLocalEulerAngles({0, 90, 0});
  p->transform.localScale = {2, 2, 2};
  c->transform.localPosition = {0, 0, 1};
  // The local (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0), then moved by the
  // parent's 10 along x, which gives 12.
  ExpectNear(c->transform.position(), {12, 0, 0});
  ExpectNear(p->transform.InverseTransformPoint(c->transform.position()), {0, 0, 1});
  ExpectNear(c->transform.forward(), {1, 0, 0});

  Vec3 before = c->transform.position();
  c->transform.SetParent(nullptr);
  ExpectNear(c->transform.position(), before);
  // Without a second argument SetParent keeps the world pose and works out new local values: from
  // (12, 0, 0) the child gets back its (0, 0, 1).
  c->transform.SetParent(&p->transform);
  ExpectNear(c->transform.position(), before);
  ExpectNear(c->transform.localPosition, {0, 0, 1});
}

// What is worked out from a world pose is kept while the world stamp stays: every change that
// can move the pose must move the stamp, and changes beside or below it must not.
TEST(Transform, TheWorldStampMovesWithEveryChangeAboveAndOnlyWithThose) {
  struct Case {
    const char* what;
    void (*act)(GameObject& top, GameObject& mid, GameObject& leaf, GameObject& other);
    // Whether the leaf's stamp must change. Re-parenting counts even where the pose comes out the
    // same, as the chain above the leaf is then another one.
    bool moves;
  } cases[] = {
      {"top moved",
       [](auto& t, auto&, auto&, auto&) {
         t.transform.localPosition = {1, 0, 0};
       },
       true},
      {"mid turned",
       [](auto&, auto& m, auto&, auto&) {
         m.transform.SetLocalEulerAngles({0, 30, 0});
       },
       true},
      {"mid scaled", [](auto&, auto& m, auto&, auto&) { m.transform.localScale *= 2; }, true},
      {"leaf nudged",
       [](auto&, auto&, auto& l, auto&) {
         l.transform.localPosition += {0, 1, 0};
       },
       true},
      {"leaf moved in the world",
       [](auto&, auto&, auto& l, auto&) {
         l.transform.SetPosition({3, 3, 3});
       },
       true},
      {"leaf to another parent, kept in place",
       [](auto&, auto&, auto& l, auto& o) { l.transform.SetParent(&o.transform); }, true},
      {"leaf to another parent, local kept",
       [](auto&, auto&, auto& l, auto& o) { l.transform.SetParent(&o.transform, false); }, true},
      {"top put under the other, local kept",
       [](auto& t, auto&, auto&, auto& o) { t.transform.SetParent(&o.transform, false); }, true},
      {"mid made a root",
       [](auto&, auto& m, auto&, auto&) { m.transform.SetParent(nullptr, false); }, true},
      {"the other moved",
       [](auto&, auto&, auto&, auto& o) {
         o.transform.localPosition = {5, 0, 0};
       },
       false},
      {"read only",
       [](auto&, auto&, auto& l, auto&) { (void)(l.transform.position() + l.transform.forward()); },
       false},
  };
  for (const Case& c : cases) {
    // A new game for each case, so that no change carries over into the next.
    test::TestGame t;
    GameObject *top = nullptr, *mid = nullptr, *leaf = nullptr, *other = nullptr, *below = nullptr;
    t.Open("S", [&](Scene& s) {
      other = s.CreateObject("other");  // made first: its own stamp is older than the others'
      top = s.CreateObject("top");
      mid = s.CreateObject("mid", &top->transform);
      leaf = s.CreateObject("leaf", &mid->transform);
      below = s.CreateObject("below", &leaf->transform);
    });
    const uint64_t before = leaf->transform.worldStamp();
    const Vec3 was = leaf->transform.position();
    c.act(*top, *mid, *leaf, *other);
    EXPECT_EQ(leaf->transform.worldStamp() != before, c.moves) << c.what;
    // An unchanged stamp promises that a kept pose is still right, so the position must not have
    // changed either.
    if (!c.moves) {
      ExpectNear(leaf->transform.position(), was);
    }
    // A child of one that moved moves with it.
    if (c.moves) {
      EXPECT_NE(below->transform.worldStamp(), before) << c.what;
    }
  }
}

TEST(Random, IntRangeExcludesUpperFloatRangeIncludesBoth) {
  Random r(7);
  // Both start outside what can be drawn, so the first draw replaces them.
  int lo = 2000, hi = 0;
  // About 20 draws for each of the 1000 values, enough for both ends to turn up.
  for (int i = 0; i < 20000; ++i) {
    int v = r.Range(1000, 2000);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_EQ(lo, 1000);
  EXPECT_EQ(hi, 1999);
  // An empty range gives its lower bound.
  EXPECT_EQ(r.Range(5, 5), 5);
  for (int i = 0; i < 1000; ++i) {
    float f = r.Range(-1.0f, 1.0f);
    EXPECT_TRUE(f >= -1.0f && f <= 1.0f);
  }
  // Equal seeds must give equal sequences.
  Random a(42), b(42);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(a.Range(0, 100000), b.Range(0, 100000));
}

}  // namespace
}  // namespace hy
