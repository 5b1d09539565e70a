#include <gtest/gtest.h>

#include "physics_fixture.h"

#include <functional>
#include <iterator>
#include <limits>
#include <string>

namespace hy::physics_test {
namespace {

void RayScene(Scene& s) {
  Ground(s);
  Box(s, "Crate", {3, 1, 0}, {2, 2, 2});
  Box(s, "Mist", {-3, 2, 0}, {2, 2, 2}, true);
  // A body whose two colliders sit on children.
  GameObject* cart = s.CreateObject("Cart");
  cart->transform.SetPosition({0, 5, 10});
  Body(cart, 1, false)->SetKinematic(true);
  Box(s, "Left", {-1, 0, 0}, {1, 1, 1}, false, &cart->transform);
  Box(s, "Right", {1, 0, 0}, {1, 1, 1}, false, &cart->transform);
}

struct RayCase {
  const char* name;
  Vec3 origin, direction;
  float maxDistance;
  bool triggers;
  const char* hit;  // nullptr: nothing
  float distance;
  Vec3 normal;
  const char* ignore = nullptr;  // the body the ray passes over
};

class RaycastTest : public ::testing::TestWithParam<RayCase> {};

TEST_P(RaycastTest, HitsTheFirstColliderAlongTheRay) {
  const RayCase& c = GetParam();
  PhysicsGame g(RayScene);
  // Once as the scene goes live, before any step, and once after a few.
  for (int steps : {0, 3}) {
    SCOPED_TRACE(steps);
    g.Steps(steps);
    RaycastHit hit;
    RayFilter filter;
    filter.hitTriggers = c.triggers;
    if (c.ignore) filter.ignore = &g.Get<Rigidbody>(c.ignore);
    bool any = Raycast(g.scene(), c.origin, c.direction, c.maxDistance, hit, filter);
    ASSERT_EQ(any, c.hit != nullptr);
    if (!any) continue;
    EXPECT_EQ(hit.collider->gameObject().name, c.hit);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(Distance(hit.point, c.origin + c.direction.normalized() * c.distance), 0, 1e-3f);
    EXPECT_NEAR(Distance(hit.normal, c.normal), 0, 1e-3f);
  }
  // The same ray cast as one of a parallel set finds the same distance.
  float distance = 0;
  RayFilter filter;
  filter.hitTriggers = c.triggers;
  if (c.ignore) filter.ignore = &g.Get<Rigidbody>(c.ignore);
  RaycastParallel(g.scene(), &c.origin, 1, c.direction, c.maxDistance, &distance, filter);
  if (c.hit)
    EXPECT_NEAR(distance, c.distance, 1e-3f);
  else
    EXPECT_EQ(distance, std::numeric_limits<float>::infinity());
}

// Rays cast together each find what their own ray finds, however far apart they are and
// whatever the others meet first: straight down, level just above the ground (a bumper's rays),
// dipping into the ground from there, and rising out of it from below.
TEST(Physics, ParallelRaysEachFindWhatTheirOwnRayWould) {
  PhysicsGame g(RayScene);
  g.Steps(2);
  // Onto the crate, the ground, through the mist, onto each of the cart's parts, onto the ground
  // far from everything, a hair above the ground and a hair below it, and beside the crate.
  const Vec3 origins[] = {{3, 10, 0},          {0, 10, 0},        {-3, 10, 0},
                          {1, 20, 10},         {-1, 20, 10},      {60, 0.5f, 60},
                          {-20, 0.002f, 0.5f}, {-20, -0.002f, 0}, {-20, 0.5f, 0},
                          {-20, -0.5f, 0.5f},  {-20, 1, 3}};
  const Vec3 directions[] = {{0, -1, 0}, {1, 0, 0}, {1, -0.05f, 0}, {1, 0.05f, 0}};
  for (Vec3 direction : directions)
    for (float reach : {100.0f, 9.0f}) {
      SCOPED_TRACE(testing::Message() << direction.x << "," << direction.y << " " << reach);
      float together[std::size(origins)];
      RaycastParallel(g.scene(), origins, static_cast<int>(std::size(origins)), direction, reach,
                      together);
      for (size_t i = 0; i < std::size(origins); ++i) {
        RaycastHit hit;
        bool any = Raycast(g.scene(), origins[i], direction, reach, hit);
        EXPECT_EQ(together[i], any ? hit.distance : std::numeric_limits<float>::infinity()) << i;
      }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, RaycastTest,
    ::testing::Values(
        RayCase{"DownOntoGround", {0, 10, 0}, {0, -1, 0}, 100, false, "Ground", 10, {0, 1, 0}},
        RayCase{"FarDownOntoGround",
                {400, 3000, -700},
                {0, -2, 0},
                1e4f,
                false,
                "Ground",
                3000,
                {0, 1, 0}},
        RayCase{"DownOntoCrate", {3, 10, 0}, {0, -1, 0}, 100, false, "Crate", 8, {0, 1, 0}},
        RayCase{"SideIntoCrate", {10, 1, 0}, {-1, 0, 0}, 100, false, "Crate", 6, {1, 0, 0}},
        RayCase{"TooShort", {3, 10, 0}, {0, -1, 0}, 7, false, nullptr, 0, {}},
        RayCase{"Upwards", {0, 1, 0}, {0, 1, 0}, 100, false, nullptr, 0, {}},
        RayCase{"ThroughTrigger", {-3, 10, 0}, {0, -1, 0}, 100, false, "Ground", 10, {0, 1, 0}},
        RayCase{"IntoTrigger", {-3, 10, 0}, {0, -1, 0}, 100, true, "Mist", 7, {0, 1, 0}},
        RayCase{"BodyPartRight", {1, 20, 10}, {0, -1, 0}, 100, false, "Right", 14.5f, {0, 1, 0}},
        RayCase{"BodyPartLeft", {-1, 20, 10}, {0, -1, 0}, 100, false, "Left", 14.5f, {0, 1, 0}},
        RayCase{"PastTheIgnoredBody",
                {1, 20, 10},
                {0, -1, 0},
                100,
                false,
                "Ground",
                20,
                {0, 1, 0},
                "Cart"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Physics, RaysFindABodyWhereItWasMoved) {
  PhysicsGame g(RayScene);
  g.Get<Rigidbody>("Cart").MovePosition({0, 5, 30});
  g.Steps(1);
  RaycastHit hit;
  // A ray that ignores the cart first: the next ray must still find it where it went.
  RayFilter pastTheCart;
  pastTheCart.ignore = &g.Get<Rigidbody>("Cart");
  ASSERT_TRUE(Raycast(g.scene(), {1, 20, 30}, {0, -1, 0}, 100, hit, pastTheCart));
  EXPECT_EQ(hit.collider->gameObject().name, "Ground");
  ASSERT_TRUE(Raycast(g.scene(), {1, 20, 10}, {0, -1, 0}, 100, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Ground");  // gone from where it stood
  ASSERT_TRUE(Raycast(g.scene(), {1, 20, 30}, {0, -1, 0}, 100, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Right");
  EXPECT_EQ(hit.rigidbody(), &g.Get<Rigidbody>("Cart"));
}

// Rays see a moving body and the triggers it carries where the last step left them, even when
// an earlier ray of the same frame passed over that body.
TEST(Physics, RaysFindABodysTriggerWhereTheStepLeftItAfterARayThatIgnoredTheBody) {
  PhysicsGame g([](Scene& s) {
    Ground(s);
    GameObject* dart = Box(s, "Dart", {0, 5, 0}, {0.2f, 0.2f, 0.2f});
    Body(dart, 1, false);
    Box(s, "DartMist", {0, 0, 0}, {0.4f, 1, 0.4f}, true, &dart->transform);
  });
  g.Steps(1);
  auto& dart = g.Get<Rigidbody>("Dart");
  dart.SetVelocity({40, 0, 0});  // 0.8 m a 0.02 s step: far beyond the trigger's width
  g.Steps(1);
  const float x = dart.position().x;
  ASSERT_GT(x, 0.5f);
  RaycastHit hit;
  RayFilter pastTheDart;
  pastTheDart.hitTriggers = true;
  pastTheDart.ignore = &dart;
  ASSERT_TRUE(Raycast(g.scene(), {x, 20, 0}, {0, -1, 0}, 100, hit, pastTheDart));
  EXPECT_EQ(hit.collider->gameObject().name, "Ground");
  ASSERT_TRUE(Raycast(g.scene(), {x, 20, 0}, {0, -1, 0}, 100, hit, true));
  EXPECT_EQ(hit.collider->gameObject().name, "DartMist");
  EXPECT_NEAR(hit.distance, 20 - (dart.position().y + 0.5f), 0.01f);
}

// A trigger a body carries is placed from the body in every step. Moved, grown or re-centred on
// the body, or left where it is while the body's centre of mass moves, it is found where it now
// stands.
TEST(Physics, RaysFindABodysTriggerWhereItNowSitsOnTheBody) {
  PhysicsGame g([](Scene& s) {
    Ground(s);
    GameObject* cart = Box(s, "Cart", {0, 5, 0}, {1, 1, 1});
    Body(cart, 1, false)->SetKinematic(true);
    Box(s, "Lamp", {2, 0, 0}, {0.5f, 0.5f, 0.5f}, true, &cart->transform);
  });
  auto& cart = g.Get<Rigidbody>("Cart");
  auto& lamp = g.Object("Lamp");
  // The lamp's top, looked for from above at x; 0 when the ray meets something else.
  auto topAt = [&](float x) {
    RaycastHit hit;
    if (!Raycast(g.scene(), {x, 20, 0}, {0, -1, 0}, 100, hit, true)) return 0.0f;
    return hit.collider->gameObject().name == "Lamp" ? 20 - hit.distance : 0.0f;
  };
  struct Change {
    const char* what;
    std::function<void()> make;
    float x, top;
  };
  const Change changes[] = {
      {"as built", [] {}, 2, 5.25f},
      {"moved on the body",
       [&] {
         lamp.transform.localPosition = Vec3{-2, 0.5f, 0};
       },
       -2, 5.75f},
      {"centre of mass moved",
       [&] {
         cart.SetCenterOfMass({0.4f, 0.3f, 0});
       },
       -2, 5.75f},
      {"grown",
       [&] {
         lamp.transform.localScale = Vec3{1, 3, 1};
       },
       -2, 6.25f},
      {"box re-centred",
       [&] {
         lamp.GetComponent<BoxCollider>()->center = Vec3{0, 1, 0};  // in its scaled space
       },
       -2, 9.25f},
      {"centre of mass back", [&] { cart.ResetCenterOfMass(); }, -2, 9.25f},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.make();
    g.Steps(1);
    EXPECT_NEAR(topAt(c.x), c.top, 0.02f);  // a ray stops a little short of a box
    EXPECT_EQ(topAt(-c.x), 0.0f);           // and no longer where it was
  }
}

// Colliders sit on children: moving, scaling or re-parenting any object above them moves them,
// whether or not a body is in between.
TEST(Physics, RaysFollowCollidersWhoseParentsChange) {
  PhysicsGame g([](Scene& s) {
    RayScene(s);
    GameObject* shelf = s.CreateObject("Shelf");
    shelf->transform.SetPosition({20, 1, 0});
    Box(s, "Tin", {0, 0, 0}, {1, 1, 1}, false, &shelf->transform);
  });
  auto hitAt = [&](Vec3 from) -> std::string {
    RaycastHit hit;
    if (!Raycast(g.scene(), from, {0, -1, 0}, 100, hit)) return "";
    return hit.collider->gameObject().name;
  };
  g.Steps(2);
  ASSERT_EQ(hitAt({20, 20, 0}), "Tin");

  Transform& shelf = g.Object("Shelf").transform;
  shelf.localPosition = {20, 1, 10};
  g.Steps(1);
  EXPECT_EQ(hitAt({20, 20, 0}), "Ground");
  EXPECT_EQ(hitAt({20, 20, 10}), "Tin");

  shelf.localScale = {4, 1, 1};  // the tin is now 4 m wide
  g.Steps(1);
  EXPECT_EQ(hitAt({21.8f, 20, 10}), "Tin");

  g.Object("Right").transform.localPosition = {3, 0, 0};  // within the cart's body
  g.Steps(1);
  EXPECT_EQ(hitAt({3, 20, 10}), "Right");
  EXPECT_EQ(hitAt({1, 20, 10}), "Ground");

  Transform& left = g.Object("Left").transform;
  left.SetParent(&shelf, false);
  left.localPosition = {0, 2, 0};
  g.Steps(1);
  EXPECT_EQ(hitAt({20, 20, 10}), "Left");
  EXPECT_EQ(hitAt({-1, 20, 10}), "Ground");
}

// The world looks again at a collider's chain only once the scene has heard of a write to a
// transform on it, so every way of moving, turning, scaling or re-parenting a transform (or of
// changing a shape) must reach Bullet, for a static and for a part of a moving body alike, and
// after steps in which nothing moved.
TEST(Physics, EveryKindOfChangeAboveAColliderReachesBullet) {
  struct Case {
    const char* what;
    std::function<void(Scene&)> change;
  } cases[] = {
      {"position written",
       [](Scene& s) {
         s.Find("Shelf")->transform.localPosition = {20, 1, 9};
       }},
      {"position added to",
       [](Scene& s) {
         s.Find("Shelf")->transform.localPosition += {0, 0, 9};
       }},
      {"position taken from",
       [](Scene& s) {
         s.Find("Shelf")->transform.localPosition -= {0, 0, 9};
       }},
      {"rotation written",
       [](Scene& s) { s.Find("Shelf")->transform.localRotation = Quat::Euler(0, 90, 0); }},
      {"scale multiplied", [](Scene& s) { s.Find("Shelf")->transform.localScale *= 3; }},
      {"scale written",
       [](Scene& s) {
         s.Find("Shelf")->transform.localScale = {2, 1, 1};
       }},
      {"SetPosition",
       [](Scene& s) {
         s.Find("Shelf")->transform.SetPosition({30, 1, -5});
       }},
      {"Translate",
       [](Scene& s) {
         s.Find("Shelf")->transform.Translate({0, 0, 7});
       }},
      {"Rotate",
       [](Scene& s) {
         s.Find("Shelf")->transform.Rotate({0, -90, 0});
       }},
      {"RotateAround",
       [](Scene& s) {
         s.Find("Shelf")->transform.RotateAround({0, 0, 0}, {0, 1, 0}, 30);
       }},
      {"LookAt",
       [](Scene& s) {
         s.Find("Shelf")->transform.LookAt({20, 1, -50});
       }},
      {"local euler angles",
       [](Scene& s) {
         s.Find("Shelf")->transform.SetLocalEulerAngles({0, 45, 0});
       }},
      {"root above moved",
       [](Scene& s) {
         s.Find("Yard")->transform.localPosition = {0, 0, 12};
       }},
      {"collider moved",
       [](Scene& s) {
         s.Find("Tin")->transform.localPosition = {-3, 0, 2};
       }},
      {"collider re-parented",
       [](Scene& s) { s.Find("Tin")->transform.SetParent(&s.Find("Rack")->transform, false); }},
      {"shelf re-parented",
       [](Scene& s) { s.Find("Shelf")->transform.SetParent(&s.Find("Rack")->transform, false); }},
      {"box grown",
       [](Scene& s) {
         s.Find("Tin")->GetComponent<BoxCollider>()->size = {7, 1, 1};
       }},
      {"box centre moved",
       [](Scene& s) {
         s.Find("Tin")->GetComponent<BoxCollider>()->center = {0, 0, 4};
       }},
  };
  for (bool onBody : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (onBody ? ", on a body" : ", static"));
      PhysicsGame g([&](Scene& s) {
        Ground(s);
        GameObject* yard = s.CreateObject("Yard");
        GameObject* shelf = s.CreateObject("Shelf", &yard->transform);
        shelf->transform.localPosition = {20, 1, 0};
        Box(s, "Tin", {2, 0, 0}, {1, 1, 1}, false, &shelf->transform);
        s.CreateObject("Rack")->transform.SetPosition({-20, 1, 20});
        if (onBody) Body(shelf, 1, false)->SetKinematic(true);
      });
      g.Steps(3);  // the last ones with nothing moved
      Transform& tin = g.Object("Tin").transform;
      const Vec3 before = tin.position();
      c.change(g.scene());
      g.Steps(1);
      const BoxCollider& box = *g.Object("Tin").GetComponent<BoxCollider>();
      // Straight down onto where the engine's own transform math puts the box's far end.
      const Vec3 end = tin.TransformPoint(box.center + Vec3{box.size->x * 0.45f, 0, 0});
      RaycastHit hit;
      ASSERT_TRUE(Raycast(g.scene(), end + Vec3{0, 20, 0}, {0, -1, 0}, 40, hit));
      EXPECT_EQ(hit.collider->gameObject().name, "Tin");
      const Vec3 centre = tin.TransformPoint(box.center);
      if (Distance(centre, before) > 2 && Distance(end, before) > 2) {
        ASSERT_TRUE(Raycast(g.scene(), before + Vec3{0, 20, 0}, {0, -1, 0}, 40, hit));
        EXPECT_EQ(hit.collider->gameObject().name, "Ground");
      }
    }
}

// The world looks at its colliders only after a write of a setting or a move; a setting written
// while nothing at all moves must still reach Bullet at the next step, on a static collider and
// on one of a body that stays where it is.
TEST(Physics, EveryColliderSettingWrittenInAStillSceneReachesBullet) {
  struct Case {
    const char* what;
    std::function<void(Scene&)> change;
    Vec3 rayFrom;        // straight down from here
    bool triggers;       // the ray sees triggers too
    const char* before;  // what it meets before the change, then after it
    const char* after;
  };
  const Case cases[] = {
      {"sphere grown",
       [](Scene& s) { s.Find("Ball")->GetComponent<SphereCollider>()->radius = 2; },
       {11.5f, 20, 0},
       false,
       "Ground",
       "Ball"},
      {"sphere centre moved",
       [](Scene& s) {
         s.Find("Ball")->GetComponent<SphereCollider>()->center = {0, 0, 4};
       },
       {10, 20, 4},
       false,
       "Ground",
       "Ball"},
      {"box made a trigger",
       [](Scene& s) { s.Find("Crate")->GetComponent<BoxCollider>()->isTrigger = true; },
       {-10, 20, 0},
       false,
       "Crate",
       "Ground"},
      {"trigger made solid",
       [](Scene& s) { s.Find("Mist")->GetComponent<BoxCollider>()->isTrigger = false; },
       {0, 20, -10},
       false,
       "Ground",
       "Mist"},
      {"box grown",
       [](Scene& s) {
         s.Find("Crate")->GetComponent<BoxCollider>()->size = {6, 2, 2};
       },
       {-12.5f, 20, 0},
       true,
       "Ground",
       "Crate"},
  };
  for (bool onBody : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (onBody ? ", on a body" : ", static"));
      PhysicsGame g([&](Scene& s) {
        Ground(s);
        GameObject* ball = s.CreateObject("Ball");
        ball->transform.SetPosition({10, 1, 0});
        ball->AddComponent<SphereCollider>();
        Box(s, "Crate", {-10, 1, 0}, {2, 2, 2});
        Box(s, "Mist", {0, 1, -10}, {2, 2, 2}, true);
        if (onBody)
          for (const char* name : {"Ball", "Crate", "Mist"})
            Body(s.Find(name), 1, false)->SetKinematic(true);
      });
      g.Steps(3);  // the last ones with nothing moved or written
      RaycastHit hit;
      ASSERT_TRUE(Raycast(g.scene(), c.rayFrom, {0, -1, 0}, 40, hit, c.triggers));
      EXPECT_EQ(hit.collider->gameObject().name, c.before);
      c.change(g.scene());
      g.Steps(1);
      ASSERT_TRUE(Raycast(g.scene(), c.rayFrom, {0, -1, 0}, 40, hit, c.triggers));
      EXPECT_EQ(hit.collider->gameObject().name, c.after);
    }
}

}  // namespace
}  // namespace hy::physics_test

namespace hy::physics_test {
namespace {

// Finer stepping must not change what one fixed step means.
TEST(Physics, SubstepsSplitTheFixedStepWithoutChangingIt) {
  PhysicsGame g([](Scene& s) {
    Body(Box(s, "Falling", {0, 100, 0}, {1, 1, 1}), 2);
    Body(Box(s, "Pushed", {10, 0, 0}, {1, 1, 1}), 2, false);
  });
  g.physics().SetSubsteps(4);
  uint64_t before = g.physics().stepCount();
  g.Get<Rigidbody>("Pushed").AddForce({10, 0, 0});  // for the one fixed step
  g.Steps(1);
  EXPECT_EQ(g.physics().stepCount() - before, 4u);
  EXPECT_NEAR(g.Get<Rigidbody>("Pushed").velocity().x, 10.0f / 2 * 0.02f, 1e-5f);
  g.Steps(49);
  EXPECT_NEAR(g.Get<Rigidbody>("Falling").velocity().y, -9.81f, 1e-3f);
}

}  // namespace
}  // namespace hy::physics_test
