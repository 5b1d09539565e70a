#pragma once

#include <optional>
#include <string>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace hy {

class GameObject;
class Scene;

// What scripts and tools may ask of a running driving scene.
struct TruckProbe {
  float speedMph = 0;
  int gear = 0;
  float throttle = 0;
  float steer = 0;
  bool reversing = false;
  Vec3 position;
  Vec3 velocity;
  float heading = 0;  // degrees about the vertical, clockwise from +z
  // The mission vehicle's tank and trailer, where the truck is one.
  bool hasTank = false;
  float fuel = 0, fuelCapacity = 0;
  bool engineRunning = true;
  bool coupled = false;
  Vec3 trailerAxle;
  float trailerHeading = 0;
  float hitchAngle = 0;  // degrees, truck heading minus trailer heading
};
// The player's truck (the one the driving controls feed), if the scene has one.
std::optional<TruckProbe> ProbePlayerTruck(Scene& scene);

// Where a parking level run stands.
struct ParkingProbe {
  std::string level;       // the level's name as the HUD shows it
  bool completed = false;  // the finish screen shows
  bool failed = false;     // the failure screen shows
  int hits = 0;
  bool timeLimit = false;
  float minutes = 0, seconds = 0;  // time left
};
// Null when the scene is not a parking level.
std::optional<ParkingProbe> ProbeParking(Scene& scene);

// Tells, frame after frame, whether a parking level has ended (its finish or failure screen
// shows) without searching the scene each time: it finds the two screens once per scene.
class ParkingEndWatch {
 public:
  bool Ended(Scene& scene);
  // Whether the scene last asked about is a parking level at all.
  bool watching() const { return static_cast<bool>(finish_); }

 private:
  const Scene* scene_ = nullptr;
  Ref<GameObject> finish_, failed_;
};

// Puts the scene's autopilot at the wheel; false when the scene has none.
bool EngageAutopilot(Scene& scene);

}  // namespace hy
