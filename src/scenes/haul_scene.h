#pragma once

#include "platform/core/math.h"
#include "scenes/level_data.h"

namespace hy {

class Scene;

// "Haul": the open road with the depot, fuel, toll, company and the delivery of the chosen
// cargo ("kargo").
void BuildHaul(Scene& scene);
// "CargoDrop": push the loose rocks into the drop zone.
void BuildCargoDrop(Scene& scene);

// Where the deliveries of the four cargoes end: the bay (the way the rig faces once parked)
// and whether the rig backs into it.
struct Delivery {
  GroundPose bay;
  bool reverse = false;
  float passZ = 0;  // a reversing delivery first drives on to here
};
Delivery DeliveryOf(int cargo);  // cargo 1 to 4; anything else reads as the nearest

}  // namespace hy
