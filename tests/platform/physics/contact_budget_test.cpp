// What the world asks of Bullet when bodies pile up or fall asleep: a bounded number of contact
// pairs, contacts of sleepers carried over without new events, and counters that say what was
// stepped.

#include <gtest/gtest.h>

#include <string>

#include "physics_fixture.h"

namespace hy::physics_test {
namespace {

// Crates dropped onto one spot, all overlapping: every two of them a contact pair.
void Pile(Scene& s, int crates) {
  Ground(s);
  for (int i = 0; i < crates; ++i)
    Body(Box(s, "Crate" + std::to_string(i), {0.01f * static_cast<float>(i % 7), 0.5f, 0},
             {1, 1, 1}),
         5);
}

TEST(ContactBudget, APileOfBodiesOnOneSpotKeepsAtMostTheBudgetOfContactPairs) {
  struct Case {
    int crates;
    int budget;                        // 0: the world's own
  } cases[] = {{120, 500}, {200, 0}};  // 7 140 and 19 900 pairs
  for (const Case& c : cases) {
    PhysicsGame g([&](Scene& s) { Pile(s, c.crates); });
    PhysicsWorld& world = g.physics();
    if (c.budget) world.SetContactPairBudget(c.budget);
    const int budget = world.contactPairBudget();
    EXPECT_EQ(budget, c.budget ? c.budget : PhysicsWorld::kDefaultContactPairBudget);
    for (int step = 0; step < 3; ++step) {
      PhysicsCounters before = world.counters();
      g.Steps(1);
      PhysicsCounters after = world.counters();
      ASSERT_EQ(after.steps - before.steps, 1u);
      const uint64_t manifolds = after.manifolds - before.manifolds;
      EXPECT_LE(manifolds, static_cast<uint64_t>(budget)) << c.crates << " crates, step " << step;
      // The pile still pushes: the budget is spent, not refused.
      if (step == 0) {
        EXPECT_GE(manifolds, static_cast<uint64_t>(budget) * 9 / 10) << c.crates << " crates";
        EXPECT_GT(after.contacts - before.contacts, manifolds);
      }
    }
  }
}

// A crate resting on the ground, in a sensor volume, falls asleep; a second crate lands on it.
TEST(Sleepers, KeepTheirContactsAndStaysAndAreWokenByANewOne) {
  PhysicsGame g([](Scene& s) {
    Ground(s);
    GameObject* crate = Box(s, "Crate", {0, 0.6f, 0}, {1, 1, 1});
    Body(crate, 20);
    crate->AddComponent<Recorder>();
    Box(s, "Sensor", {0, 1, 0}, {3, 2, 3}, true)->AddComponent<Recorder>();
  });
  g.Steps(250);  // lands at once, then rests for more than the two seconds it takes to sleep
  Rigidbody& crate = g.Get<Rigidbody>("Crate");
  auto& heard = g.Get<Recorder>("Crate");
  auto& sensor = g.Get<Recorder>("Sensor");
  ASSERT_TRUE(crate.IsSleeping());
  EXPECT_EQ(heard.Count("collision", "Ground"), 1);
  const int stays = sensor.Count("stay", "Crate");
  g.Steps(20);
  EXPECT_TRUE(crate.IsSleeping());
  EXPECT_EQ(heard.Count("collision", "Ground"), 1);      // still the one contact
  EXPECT_EQ(sensor.Count("stay", "Crate"), stays + 20);  // and still inside, every step
  EXPECT_EQ(sensor.Count("exit", "Crate"), 0);

  GameObject* second = Box(g.scene(), "Second", {0, 3, 0}, {1, 1, 1});
  second->SetActive(false);
  Body(second, 20);
  second->SetActive(true);
  g.Steps(80);
  EXPECT_EQ(heard.Count("collision", "Second"), 1);
  EXPECT_EQ(heard.Count("collision", "Ground"), 1);  // woken up, it did not land again
  EXPECT_EQ(sensor.Count("exit", "Crate"), 0);
}

// A crate asleep on the ground keeps its contact with the ground without a look from step to
// step, as nothing on either side moves. A static wall that game code moves into the sleeping
// crate did move: the crate hears it, and the ground no more than before.
TEST(Sleepers, HearAStaticMovedIntoThem) {
  PhysicsGame g([](Scene& s) {
    Ground(s);
    GameObject* crate = Box(s, "Crate", {0, 0.6f, 0}, {1, 1, 1});
    Body(crate, 20);
    crate->AddComponent<Recorder>();
    Box(s, "Wall", {5, 1, 0}, {1, 2, 4});
  });
  g.Steps(250);
  ASSERT_TRUE(g.Get<Rigidbody>("Crate").IsSleeping());
  auto& heard = g.Get<Recorder>("Crate");
  EXPECT_EQ(heard.Count("collision", "Ground"), 1);
  EXPECT_EQ(heard.Count("collision", "Wall"), 0);
  g.scene().Find("Wall")->transform.localPosition = {0.95f, 1, 0};
  g.Steps(5);
  EXPECT_EQ(heard.Count("collision", "Wall"), 1);
  EXPECT_EQ(heard.Count("collision", "Ground"), 1);
}

// A body of one centred solid is that solid's shape in Bullet; a body of two solids is a compound
// of them and still collides where each of them is.
TEST(PhysicsCounters, CountWhatIsSteppedAndAOneSolidBodyNeedsNoCompound) {
  PhysicsGame g([](Scene& s) {
    Ground(s);
    Body(Box(s, "Crate", {-3, 0.5f, 0}, {1, 1, 1}), 5);
    GameObject* cart = Box(s, "Cart", {3, 0.5f, 0}, {1, 1, 1});
    Box(s, "Mast", {0, 1, 0}, {0.2f, 1, 0.2f}, false, &cart->transform);
    Body(cart, 5);
  });
  g.Steps(10);
  PhysicsCounters c = g.physics().counters();
  ASSERT_EQ(c.steps, 10u);
  EXPECT_EQ(c.objects, 3u * 10);           // the ground, the crate, the cart
  EXPECT_EQ(c.shapes, (1u + 1 + 3) * 10);  // the cart's compound and its two parts
  EXPECT_EQ(c.overlaps, 0u);
  EXPECT_GE(c.manifolds, 2u * 9);  // both rest on the ground after the first step
  RaycastHit hit;
  ASSERT_TRUE(Raycast(g.scene(), {3, 5, 0}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Mast");
  EXPECT_NEAR(hit.point.y, 2, 0.05f);
  ASSERT_TRUE(Raycast(g.scene(), {-3, 5, 0}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Crate");
  EXPECT_NEAR(hit.point.y, 1, 0.05f);
}

}  // namespace
}  // namespace hy::physics_test
