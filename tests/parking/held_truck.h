#pragma once

#include <gtest/gtest.h>

#include "parking/parking_manager.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"
#include "scenes/driving_kit.h"
#include "scenes/level_data.h"
#include "scenes/parking_level.h"
#include "scenes/scenes.h"
#include "support/test_game.h"

namespace hy::test {

// A shipped level with the truck held still at a pose in the bay's own space, as a player
// would leave it: what the six checks say about it.
struct HeldTruck {
  test::TestGame t;
  int truckIndex = 0;
  LevelSpec level;
  BaySensors bay;

  void Open(int levelIndex, int truck) {
    truckIndex = truck;
    level = ShippedLevels()[static_cast<size_t>(levelIndex)];
    bay = LayOutBay(ShippedTrucks()[static_cast<size_t>(truck)], level.bayWidth);
    t.prefs.SetInt("TruckLevelID", levelIndex);
    t.prefs.SetInt("TruckID", truck);
    RegisterScenes(t.game.scenes());
    t.game.OpenScene("Parking");
    t.Frames(2);
  }
  // Holds the truck's centre `side` metres to its right and `ahead` metres forward of the bay's
  // centre, turned `yaw` degrees, for `seconds`.
  void Hold(float side, float ahead, float yaw, float seconds = 0.5f) {
    GameObject* truck = t.scene().FindWithTag("Player");
    if (!truck) {
      ADD_FAILURE() << "no truck";
      return;
    }
    auto* body = truck->GetComponent<Rigidbody>();
    Quat turn = Quat::Euler(0, level.bay.heading, 0);
    Vec3 at = level.bay.position() + turn * Vec3{side, 0, ahead};
    double until = t.game.time().timeD + seconds;
    while (t.game.time().timeD < until) {
      body->Teleport({at.x, body->position().y, at.z}, turn * Quat::Euler(0, yaw, 0));
      t.Frames(1);
    }
  }
  bool Counts() {
    ParkingManager* m = ParkingManager::instance.get();
    return m && m->allChecks();
  }
  const TruckSpec& truck() { return ShippedTrucks()[static_cast<size_t>(truckIndex)]; }
  // How far the truck may move each way before its side or end reaches the inner edge of a line.
  float gapX() { return (bay.width - truck().size.x) / 2; }
  float gapZ() { return (bay.length - truck().size.z) / 2; }
};

}  // namespace hy::test
