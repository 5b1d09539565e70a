#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "parking/collision_items.h"
#include "parking/parking_manager.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"
#include "scenes/driving_kit.h"
#include "scenes/level_data.h"
#include "scenes/parking_lot.h"
#include "scenes/scenes.h"
#include "state/first_run_seed.h"
#include "support/test_game.h"
#include "vehicle/vehicle_controller.h"

namespace hy {
namespace {

// The fastest truck of the garage with its engine and top speed upgraded all the way, started at
// the bay and driven flat out at each side of the lot, square on and at a slant, until it has stood
// against the wall for a while: its centre never leaves the lot. Nothing but the lot's walls is
// left to stop it: the level's props and the parked rows are taken away, and hits are forgiven, so
// no fourth hit freezes the truck before it gets there.
TEST(LotBounds, TheWallsHoldATruckDrivenFlatOutAtEverySide) {
  const int fastest = static_cast<int>(ShippedTrucks().size()) - 1;
  for (int level : {0, 11, 23}) {
    SCOPED_TRACE("level " + std::to_string(level + 1));
    const LevelSpec& spec = ShippedLevels()[static_cast<size_t>(level)];
    const LotBounds lot = LotAround(spec);
    test::TestGame t;
    SeedFirstRun(t.prefs);
    t.prefs.SetInt("TruckLevelID", level);
    t.prefs.SetInt("TruckID", fastest);
    t.prefs.SetInt("Engine" + std::to_string(fastest), 10);
    t.prefs.SetInt("Speed" + std::to_string(fastest), 10);
    t.prefs.SetInt("ads", 1);
    RegisterScenes(t.game.scenes());
    ASSERT_TRUE(t.game.OpenScene("Parking"));
    t.Frames(2);
    for (CollisionItem* item : t.scene().FindObjectsOfType<CollisionItem>())
      if (item->gameObject().name != "LotBoundary") item->gameObject().SetActive(false);
    for (CollisionItemCar* car : t.scene().FindObjectsOfType<CollisionItemCar>())
      car->gameObject().SetActive(false);
    GameObject* truck = t.scene().FindWithTag("Player");
    ASSERT_NE(truck, nullptr);
    auto* body = truck->GetComponent<Rigidbody>();
    auto* controller = truck->GetComponent<VehicleController2017>();
    // Headings clockwise from +z: the far wall, the right wall, the near fence and the left
    // wall, each square on and 35 degrees off, which slides the truck along it into a corner.
    for (float heading : {0.0f, 35.0f, 90.0f, 125.0f, 180.0f, 215.0f, 270.0f, 305.0f}) {
      SCOPED_TRACE("heading " + std::to_string(static_cast<int>(heading)));
      t.game.input().ReleaseKey(Key::Up);
      body->Teleport(spec.bay.position(body->position().y), Quat::Euler(0, heading, 0));
      t.Frames(1);
      t.game.input().PressKey(Key::Up);
      float fastestMph = 0, restingFor = 0;
      bool leftLot = false;
      for (int frame = 0; frame < 60 * 40 && restingFor < 1; ++frame) {
        t.Frames(1);
        if (ParkingManager* m = ParkingManager::instance.get()) m->CollisionCount = 0;
        Vec3 at = truck->transform.position();
        if (at.x < lot.min.x || at.x > lot.max.x || at.z < lot.min.y || at.z > lot.max.y ||
            at.y < -1 || at.y > 4) {
          leftLot = true;
          ADD_FAILURE() << "the truck stands at " << at.x << ", " << at.y << ", " << at.z
                        << " after " << frame << " frames, outside the lot " << lot.min.x << ".."
                        << lot.max.x << " by " << lot.min.y << ".." << lot.max.y;
          break;
        }
        fastestMph = std::max(fastestMph, controller->currentSpeed);
        // At rest again after the run up: it stands against a wall.
        restingFor = fastestMph > 10 && controller->currentSpeed < 1 ? restingFor + 1 / 60.0f : 0;
      }
      if (leftLot) continue;
      EXPECT_GT(fastestMph, 10);
      EXPECT_GE(restingFor, 1) << "still moving after 40 s";
    }
  }
}

}  // namespace
}  // namespace hy
