#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "physics_fixture.h"

namespace hy::physics_test {
namespace {

// A truck-like body (tag "Player") driving along +x through a static sensor volume, with a
// small marker volume (tag "Front") on a child at its front end.
void DriveThroughSensor(Scene& s) {
  GameObject* sensor = Box(s, "Sensor", {0, 0, 0}, {2, 2, 2}, true);
  sensor->tag = "Sensor";
  sensor->AddComponent<Recorder>();
  auto* asleep = sensor->AddComponent<Recorder>();
  asleep->SetEnabled(false);  // physics events reach disabled components too

  GameObject* truck = Box(s, "Truck", {-5, 0, 0}, {1, 1, 1});
  truck->tag = "Player";
  Body(truck, 1000, false)->SetVelocity({2, 0, 0});
  truck->AddComponent<Recorder>();
  GameObject* marker = Box(s, "Front", {0.6f, 0, 0}, {0.2f, 0.2f, 0.2f}, true, &truck->transform);
  marker->tag = "Front";
  marker->AddComponent<Recorder>();
}

TEST(Trigger, ChildMarkerAndBodyEnterStayAndExitAStaticSensor) {
  PhysicsGame g(DriveThroughSensor);
  g.Steps(300);  // 6 s at 2 m/s: from x = -5 to 7, through the sensor and out
  auto& sensor = *g.Object("Sensor").GetComponents<Recorder>()[0];
  auto& asleep = *g.Object("Sensor").GetComponents<Recorder>()[1];
  auto& truck = g.Get<Recorder>("Truck");
  auto& marker = g.Get<Recorder>("Front");

  for (const char* other : {"Truck", "Front"}) {
    SCOPED_TRACE(other);
    auto enters = sensor.Steps("enter", other);
    auto stays = sensor.Steps("stay", other);
    auto exits = sensor.Steps("exit", other);
    ASSERT_EQ(enters.size(), 1u);
    ASSERT_EQ(exits.size(), 1u);
    // A stay in every step from the enter up to, not including, the exit.
    ASSERT_EQ(stays.size(), exits[0] - enters[0]);
    for (size_t i = 0; i < stays.size(); ++i)
      EXPECT_EQ(stays[i], enters[0] + i);
  }
  // The marker leads the body in and out.
  EXPECT_LT(sensor.Steps("enter", "Front")[0], sensor.Steps("enter", "Truck")[0]);
  EXPECT_LT(sensor.Steps("exit", "Front")[0], sensor.Steps("exit", "Truck")[0]);
  for (const Heard& h : sensor.heard)
    EXPECT_EQ(h.otherTag, h.other == "Truck" ? "Player" : "Front");

  // The marker's own object hears the sensor; the body's object hears both of its colliders.
  EXPECT_EQ(marker.Count("enter", "Sensor"), 1);
  EXPECT_EQ(marker.Count("exit", "Sensor"), 1);
  EXPECT_EQ(truck.Count("enter", "Sensor"), 2);
  EXPECT_EQ(truck.Count("exit", "Sensor"), 2);
  EXPECT_EQ(truck.Count("stay"), sensor.Count("stay"));
  EXPECT_EQ(marker.Count("enter", "Truck"), 0);  // parts of one body never meet
  EXPECT_EQ(asleep.heard.size(), sensor.heard.size());

  // A trigger is not an obstacle.
  EXPECT_NEAR(g.Get<Rigidbody>("Truck").velocity().x, 2, 1e-5f);
}

struct OverlapCase {
  const char* name;
  Vec3 ball;  // centre of a 0.5 m ball near a 2 m trigger box at the origin
  bool overlaps;
};

class ExactOverlapTest : public ::testing::TestWithParam<OverlapCase> {};

// The corners are where bounding boxes overlap and the shapes do not.
TEST_P(ExactOverlapTest, ReportsShapesThatTouchNotBoundingBoxes) {
  PhysicsGame g([](Scene& s) {
    Box(s, "Zone", {}, {2, 2, 2}, true)->AddComponent<Recorder>();
    GameObject* ball = s.CreateObject("Ball");
    ball->transform.SetPosition(GetParam().ball);
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    Body(ball)->SetKinematic(true);
  });
  g.Steps(3);
  EXPECT_EQ(g.Get<Recorder>("Zone").Count("enter", "Ball"), GetParam().overlaps ? 1 : 0);
  EXPECT_EQ(g.Get<Recorder>("Zone").Count("stay", "Ball"), GetParam().overlaps ? 3 : 0);
}

INSTANTIATE_TEST_SUITE_P(Trigger, ExactOverlapTest,
                         ::testing::Values(OverlapCase{"NearFace", {1.45f, 0, 0}, true},
                                           OverlapCase{"ClearOfFace", {1.55f, 0, 0}, false},
                                           OverlapCase{"NearEdge", {1.3f, 1.3f, 0}, true},
                                           OverlapCase{"InEdgeCorner", {1.4f, 1.4f, 0}, false},
                                           // 5 mm into and 5 mm clear of an edge, where
                                           // Bullet has contact points for both.
                                           OverlapCase{"HairOverEdge", {1.35f, 1.35f, 0}, true},
                                           OverlapCase{"HairOffEdge", {1.357f, 1.357f, 0}, false},
                                           OverlapCase{"InBoxCorner", {1.3f, 1.3f, 1.3f}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TiltCase {
  const char* name;
  float along;  // how far the tilted box's centre sits out along the diagonal past the edge
  bool overlaps;
};

class TiltedOverlapTest : public ::testing::TestWithParam<TiltCase> {};

// A 1 m box turned 45 degrees faces the upright edge of a 2 m trigger box with one of its faces:
// their bounding boxes overlap long before the shapes do.
TEST_P(TiltedOverlapTest, ReportsBoxesThatTouchNotBoundingBoxes) {
  PhysicsGame g([](Scene& s) {
    Box(s, "Zone", {}, {2, 2, 2}, true)->AddComponent<Recorder>();
    const float d = GetParam().along / std::sqrt(2.0f);
    GameObject* crate = Box(s, "Crate", {1 + d, 0, 1 + d}, {1, 1, 1});
    crate->transform.SetRotation(Quat::Euler(0, 45, 0));
    Body(crate)->SetKinematic(true);
  });
  g.Steps(3);
  EXPECT_EQ(g.Get<Recorder>("Zone").Count("stay", "Crate"), GetParam().overlaps ? 3 : 0);
}

INSTANTIATE_TEST_SUITE_P(Trigger, TiltedOverlapTest,
                         ::testing::Values(TiltCase{"FaceOnEdge", 0.45f, true},
                                           TiltCase{"FaceClearOfEdge", 0.55f, false},
                                           TiltCase{"Deep", 0.1f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A marker on a body dipping into the ground plane meets the ground, as any trigger would.
TEST(Trigger, BodyMarkerMeetsTheGroundWhenItDipsIn) {
  for (float height : {0.45f, 0.55f}) {
    PhysicsGame g([&](Scene& s) {
      Ground(s);
      GameObject* cart = s.CreateObject("Cart");
      cart->transform.SetPosition({0, height, 0});
      Body(cart, 1, false)->SetKinematic(true);
      Box(s, "Skid", {}, {1, 1, 1}, true, &cart->transform)->AddComponent<Recorder>();
    });
    g.Steps(2);
    EXPECT_EQ(g.Get<Recorder>("Skid").Count("stay", "Ground"), height < 0.5f ? 2 : 0) << height;
  }
}

// The overlap test keeps the ground's normal and a point on it from where the ground was placed:
// ground moved, turned or raised under a resting marker, the marker meets the ground where it now
// is.
TEST(Trigger, MarkerMeetsTheGroundWhereTheGroundNowIs) {
  PhysicsGame g([](Scene& s) {
    Ground(s);
    GameObject* cart = s.CreateObject("Cart");
    cart->transform.SetPosition({0, 0.6f, 0});
    Body(cart, 1, false)->SetKinematic(true);
    Box(s, "Skid", {}, {1, 1, 1}, true, &cart->transform)->AddComponent<Recorder>();
  });
  auto& skid = g.Get<Recorder>("Skid");
  Transform& ground = g.Object("Ground").transform;
  g.Steps(2);
  EXPECT_EQ(skid.Count("stay", "Ground"), 0);  // 0.1 m above it
  ground.SetPosition({0, 0.2f, 0});
  g.Steps(2);
  EXPECT_EQ(skid.Count("stay", "Ground"), 2);
  // Tilted 90 degrees about z, the ground is the plane x = 0, solid on the +x side: the skid,
  // across it, still meets it; moved 1 m to +x, it leaves the skid on its open side.
  ground.SetRotation(Quat::AngleAxis(90, Vec3{0, 0, 1}));
  g.Steps(2);
  EXPECT_EQ(skid.Count("stay", "Ground"), 4);
  ground.SetPosition({1, 0.2f, 0});
  g.Steps(2);
  EXPECT_EQ(skid.Count("stay", "Ground"), 4);
}

struct MarkerEdit {
  const char* name;
  Vec3 markerAt;  // where the marker sits on the cart at first
  std::function<void(PhysicsGame&)> edit;
  bool inZoneAfter;  // the marker overlaps the zone (at 5, 0, 0) after the edit
};

class MarkerEditTest : public ::testing::TestWithParam<MarkerEdit> {};

// A body's trigger is placed from the body in every step. Whatever changes where it sits on the
// body (its own pose or size, or the body's centre of mass, which Bullet moves the body by) must
// show in its overlaps at the next step; what leaves it where it is must not move it.
TEST_P(MarkerEditTest, TheMarkerOverlapsWhereItNowSitsOnTheBody) {
  PhysicsGame g([](Scene& s) {
    Box(s, "Zone", {5, 0, 0}, {1, 1, 1}, true)->AddComponent<Recorder>();
    GameObject* cart = Box(s, "Cart", {}, {1, 1, 1});
    Body(cart, 1, false)->SetKinematic(true);
    Box(s, "Marker", GetParam().markerAt, {0.2f, 0.2f, 0.2f}, true, &cart->transform);
  });
  g.Steps(2);
  auto& zone = g.Get<Recorder>("Zone");
  const bool inZoneBefore = zone.Count("stay", "Marker") == 2;
  GetParam().edit(g);
  g.Steps(2);
  EXPECT_EQ(zone.Count("stay", "Marker"),
            (inZoneBefore ? 2 : 0) + (GetParam().inZoneAfter ? 2 : 0));
  EXPECT_EQ(zone.Count("exit", "Marker"), inZoneBefore && !GetParam().inZoneAfter ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Trigger, MarkerEditTest,
    ::testing::Values(
        MarkerEdit{"MovedIntoTheZone",
                   {0, 0, 0},
                   [](PhysicsGame& g) {
                     g.Object("Marker").transform.localPosition = {5, 0, 0};
                   },
                   true},
        MarkerEdit{"MovedOutOfTheZone",
                   {5, 0, 0},
                   [](PhysicsGame& g) {
                     g.Object("Marker").transform.localPosition = {3, 0, 0};
                   },
                   false},
        MarkerEdit{"GrownIntoTheZone",
                   {4.2f, 0, 0},
                   [](PhysicsGame& g) {
                     g.Get<BoxCollider>("Marker").size = Vec3{1, 1, 1};
                   },
                   true},
        MarkerEdit{"CentreOfMassSet",
                   {5, 0, 0},
                   [](PhysicsGame& g) {
                     g.Get<Rigidbody>("Cart").SetCenterOfMass({2, 0, 0});
                   },
                   true},
        MarkerEdit{
            "SolidAddedAside",
            {5, 0, 0},
            [](PhysicsGame& g) {
              Box(g.scene(), "Ballast", {-4, 0, 0}, {1, 1, 1}, false, &g.Object("Cart").transform);
            },
            true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Trigger, NeedsABodyOnOneSide) {
  for (bool withBody : {false, true}) {
    PhysicsGame g([&](Scene& s) {
      Box(s, "Zone", {}, {2, 2, 2}, true)->AddComponent<Recorder>();
      GameObject* post = Box(s, "Post", {0.5f, 0, 0}, {1, 1, 1});
      if (withBody) Body(post)->SetKinematic(true);
    });
    g.Steps(2);
    EXPECT_EQ(g.Get<Recorder>("Zone").Count("enter", "Post"), withBody ? 1 : 0) << withBody;
  }
}

// Stays stop going to an object once none of its components listens for them; a component
// added later that does listen hears them from the next step on, as do the sensor's own.
TEST(Trigger, AComponentAddedToAnObjectThatIgnoredStaysHearsThem) {
  PhysicsGame g([&](Scene& s) {
    Box(s, "Zone", {}, {4, 4, 4}, true)->AddComponent<Recorder>();
    Body(Box(s, "Crate", {0, 0, 0}, {1, 1, 1}), 1, false)->SetKinematic(true);
  });
  g.Steps(5);  // the crate's own components have long said they leave stays alone
  const int before = g.Get<Recorder>("Zone").Count("stay", "Crate");
  EXPECT_GE(before, 4);
  auto* late = g.Object("Crate").AddComponent<Recorder>();
  g.Steps(3);
  EXPECT_EQ(late->Count("stay", "Zone"), 3);
  EXPECT_EQ(g.Get<Recorder>("Zone").Count("stay", "Crate"), before + 3);
}

// Two triggers of one body inside one static collider: each is its own pair.
TEST(Trigger, TwoTriggersOnOneBodyAreDistinctPairs) {
  PhysicsGame g([](Scene& s) {
    Box(s, "Wall", {}, {4, 2, 2})->AddComponent<Recorder>();
    GameObject* cart = s.CreateObject("Cart");
    Body(cart, 1, false)->SetKinematic(true);
    Box(s, "A", {-1, 0, 0}, {0.5f, 0.5f, 0.5f}, true, &cart->transform);
    Box(s, "B", {1, 0, 0}, {0.5f, 0.5f, 0.5f}, true, &cart->transform);
  });
  g.Steps(2);
  auto& wall = g.Get<Recorder>("Wall");
  EXPECT_EQ(wall.Count("enter", "A"), 1);
  EXPECT_EQ(wall.Count("enter", "B"), 1);
  EXPECT_EQ(wall.Count("stay", "A"), 2);
  EXPECT_EQ(wall.Count("stay", "B"), 2);

  // Slide the cart so that A is still inside and B is out.
  g.Get<Rigidbody>("Cart").MovePosition({2.5f, 0, 0});
  g.Steps(2);
  EXPECT_EQ(wall.Count("exit", "B"), 1);
  EXPECT_EQ(wall.Count("exit", "A"), 0);
  EXPECT_EQ(wall.Count("stay", "A"), 4);
  EXPECT_EQ(wall.Count("stay", "B"), 2);
}

// How a collider stops taking part.
enum class Leave { DeactivateMarker, DestroyMarker, DisableMarkerCollider, DeactivateTruck };

struct LeaveCase {
  const char* name;
  Leave how;
  std::vector<std::string> leaving;
};

class LeaveTest : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(LeaveTest, ReportsExitToTheSideThatStays) {
  PhysicsGame g([](Scene& s) {
    GameObject* sensor = Box(s, "Sensor", {}, {4, 4, 4}, true);
    sensor->AddComponent<Recorder>();
    GameObject* truck = Box(s, "Truck", {}, {1, 1, 1});
    truck->tag = "Player";
    Body(truck, 1, false)->SetKinematic(true);
    Box(s, "Front", {0.6f, 0, 0}, {0.2f, 0.2f, 0.2f}, true, &truck->transform)->tag = "Front";
    truck->transform.Find("Front")->gameObject().AddComponent<Recorder>();
  });
  g.Steps(3);
  auto& sensor = g.Get<Recorder>("Sensor");
  auto& marker = g.Get<Recorder>("Front");
  ASSERT_EQ(sensor.Count("enter"), 2);

  switch (GetParam().how) {
    case Leave::DeactivateMarker:
      g.Object("Front").SetActive(false);
      break;
    case Leave::DestroyMarker:
      g.scene().Destroy(&g.Object("Front"));
      break;
    case Leave::DisableMarkerCollider:
      g.Get<BoxCollider>("Front").SetEnabled(false);
      break;
    case Leave::DeactivateTruck:
      g.Object("Truck").SetActive(false);
      break;
  }
  size_t markerHeard = marker.heard.size();
  g.Steps(5);

  for (const std::string& name : {std::string("Truck"), std::string("Front")}) {
    bool leaves = std::count(GetParam().leaving.begin(), GetParam().leaving.end(), name) > 0;
    EXPECT_EQ(sensor.Count("exit", name), leaves ? 1 : 0) << name;
    // After leaving, not one more stay. Destruction waits for the end of the frame, after
    // that frame's step.
    size_t staysBefore = GetParam().how == Leave::DestroyMarker ? 4u : 3u;
    EXPECT_EQ(sensor.Steps("stay", name).size(), leaves ? staysBefore : 8u) << name;
  }
  for (const Heard& h : sensor.heard) {
    if (h.kind == "exit") {
      EXPECT_EQ(h.otherTag, h.other == "Front" ? "Front" : "Player");
    }
  }
  // The side that left hears nothing more (a destroyed recorder is gone altogether).
  if (GetParam().how != Leave::DestroyMarker) {
    EXPECT_EQ(marker.heard.size(), markerHeard);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Trigger, LeaveTest,
    ::testing::Values(LeaveCase{"DeactivatedMarker", Leave::DeactivateMarker, {"Front"}},
                      LeaveCase{"DestroyedMarker", Leave::DestroyMarker, {"Front"}},
                      LeaveCase{"DisabledCollider", Leave::DisableMarkerCollider, {"Front"}},
                      LeaveCase{"DeactivatedBody", Leave::DeactivateTruck, {"Truck", "Front"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Deactivating in the middle of event delivery: every component that heard the enter hears
// one exit, right after the callback that caused it, and nothing in between.
class HideOnEnter : public Component {
 public:
  void OnTriggerEnter(Collider& other) override {
    if (other.gameObject().name == "Front") other.gameObject().SetActive(false);
  }
};

TEST(Trigger, LeavingDuringDeliveryStillExitsOnce) {
  PhysicsGame g([](Scene& s) {
    GameObject* sensor = Box(s, "Sensor", {}, {4, 4, 4}, true);
    sensor->AddComponent<HideOnEnter>();
    sensor->AddComponent<Recorder>();
    GameObject* truck = Box(s, "Truck", {}, {1, 1, 1});
    Body(truck, 1, false)->SetKinematic(true);
    Box(s, "Front", {0.6f, 0, 0}, {0.2f, 0.2f, 0.2f}, true, &truck->transform);
  });
  g.Steps(3);
  auto& sensor = g.Get<Recorder>("Sensor");
  ASSERT_FALSE(g.Object("Front").activeSelf());
  std::vector<std::string> order;
  for (const Heard& h : sensor.heard)
    if (h.other == "Front") order.push_back(h.kind);
  EXPECT_EQ(order, (std::vector<std::string>{"enter", "exit"}));
  EXPECT_EQ(sensor.Count("stay", "Truck"), 3);

  // Back again: a fresh enter, hidden again, a second exit.
  g.Object("Front").SetActive(true);
  g.Steps(2);
  EXPECT_FALSE(g.Object("Front").activeSelf());
  EXPECT_EQ(sensor.Count("enter", "Front"), 2);
  EXPECT_EQ(sensor.Count("exit", "Front"), 2);
  EXPECT_EQ(sensor.Count("stay", "Front"), 0);
}

}  // namespace
}  // namespace hy::physics_test
