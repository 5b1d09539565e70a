#include <gtest/gtest.h>

#include "parking/collision_items.h"
#include "parking/manager_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/render/light.h"
#include "scenes/driving_kit.h"
#include "scenes/truck_template.h"
#include "state/t_money.h"
#include "vehicle/vehicle_controller.h"

namespace hy {
namespace {

// A real truck on a straight run through a line of cones, each counting a hit.
struct ObstacleRun : test::ManagerScene {
  VehicleController2017* truck = nullptr;
  std::vector<GameObject*> cones;
  GameObject* car = nullptr;
  void SetUp() override {}
  void Build(int coins, bool withCar = false) {
    t().prefs.SetInt("Coins", coins);
    Open({}, [&, withCar](Scene& s) {
      s.CreateObject("Wallet")->AddComponent<T_Money>();
      GameObject* truckObject =
          s.Instantiate(TruckTemplate(ShippedTrucks()[0], 0), {0, 0.6f, 0}, Quat::identity());
      truck = truckObject->GetComponent<VehicleController2017>();
      if (withCar) {
        car = BuildParkedCar(s, {0, 0, 14}, 0, {0.2f, 0.3f, 0.8f, 1}, "Car");
        auto* item = car->AddComponent<CollisionItemCar>();
        for (Light* l : car->GetComponentsInChildren<Light>(true))
          item->AlarmLights.push_back(l);
      } else {
        for (int i = 0; i < 4; ++i) {
          GameObject* cone =
              BuildObstacle(s, "cone", {Lane(i), 0, 12}, 0, "Cone" + std::to_string(i));
          cone->AddComponent<CollisionItem>();
          cones.push_back(cone);
        }
      }
      return truckObject;
    });
    t().Frames(1);
  }
  // One lane per cone, so a cone pushed along by the bumper never reaches the next.
  static float Lane(int i) { return -12.0f + 8.0f * i; }
  void StartInLane(int i) {
    truck->GetComponent<Rigidbody>()->Teleport({Lane(i), 0.6f, 0}, Quat::identity());
    t().Frames(1);
  }
  void DriveUntil(std::function<bool()> done, float maxSeconds) {
    double until = t().game.time().timeD + maxSeconds;
    while (!done() && t().game.time().timeD < until) {
      truck->Move(1, 0, false);
      t().game.Frame(1.0f / 60.0f);
    }
  }
};

TEST_F(ObstacleRun, HitsCountChargeAndTheFourthFails) {
  Build(400);
  Ref<ParkingManager> manager(m);
  std::vector<int> coinsAfter;
  for (int hit = 1; hit <= 3; ++hit) {
    StartInLane(hit - 1);
    DriveUntil([&] { return m->CollisionCount >= hit; }, 10);
    ASSERT_EQ(m->CollisionCount, hit);
    coinsAfter.push_back(t().prefs.GetInt("Coins"));
    t().Frames(1);
    EXPECT_EQ(Label("CollistionCountText"), std::to_string(hit));
    const char* indicator[] = {"bir", "iki", "uc"};
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(Shown(indicator[i]), i == hit - 1) << hit;
  }
  // 400 → 250 → 100, then too little for the fee.
  EXPECT_EQ(coinsAfter, (std::vector<int>{250, 100, 100}));
  StartInLane(3);
  DriveUntil([&] { return !manager; }, 10);
  EXPECT_FALSE(manager);  // the manager component is gone
  EXPECT_TRUE(Shown("FailedMenu"));
  EXPECT_FALSE(Shown("Controller"));
  EXPECT_TRUE(player->GetComponent<Rigidbody>()->isKinematic());
  EXPECT_EQ(t().prefs.GetInt("TotalCollisions"), 4);
  EXPECT_EQ(t().prefs.GetInt("TotalFailed"), 1);
  EXPECT_EQ(Label("CollistionCountText"), "4");
}

TEST_F(ObstacleRun, ParkedCarCountsWithoutAFeeAndItsAlarmBlinks) {
  Build(1000, /*withCar=*/true);
  std::vector<Light*> lamps = car->GetComponentsInChildren<Light>(true);
  ASSERT_EQ(lamps.size(), 2u);
  DriveUntil([&] { return m->CollisionCount >= 1; }, 20);
  ASSERT_EQ(m->CollisionCount, 1);
  EXPECT_EQ(t().prefs.GetInt("Coins"), 1000);
  EXPECT_FALSE(lamps[0]->enabled());  // lit before, toggled off by the first hit
  EXPECT_TRUE(car->GetComponent<AudioSource>()->isPlaying());
  // Keep pushing against the car: the cooldown keeps further contact from counting.
  truck->Move(0, 0, true);
  t().Seconds(1.05f);
  EXPECT_TRUE(lamps[0]->enabled());
  EXPECT_EQ(m->CollisionCount, 1);
}

TEST_F(ObstacleRun, OnlyThePlayerCounts) {
  Build(400);
  // A loose body that is not the truck knocks a cone: nothing counts.
  GameObject* crate = t().scene().CreateObject("Crate");
  crate->transform.localPosition = {0, 3, 10};
  crate->AddComponent<Rigidbody>()->SetMass(50);
  crate->AddComponent<BoxCollider>();
  t().Seconds(2);
  EXPECT_EQ(m->CollisionCount, 0);
  EXPECT_EQ(t().prefs.GetInt("TotalCollisions"), 0);
}

}  // namespace
}  // namespace hy
