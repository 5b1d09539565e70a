#pragma once

#include <optional>

#include "platform/core/math.h"

namespace hy {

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
};
// The player's truck (the one the driving controls feed), if the scene has one.
std::optional<TruckProbe> ProbePlayerTruck(Scene& scene);

}  // namespace hy
