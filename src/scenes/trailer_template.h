#pragma once

#include "platform/core/scene.h"
#include "scenes/trailer_data.h"
#include "scenes/truck_data.h"

namespace hy {

// The object template of a cargo trailer: its root (tagged "Trailer") is the body, with its axle
// of wheels, landing legs, the load's look, the package's Trailer component and, at the kingpin,
// the attach point trigger. The root sits at the kingpin, the trailer points along +z.
Template TrailerTemplate(const TrailerSpec& spec, int index);

// Truck `index` of the garage as the vehicle of the mission scenes: the garage truck with its
// own controller, its load box taken off for a fifth wheel, and the vehicle package's drivable
// vehicle with a tank of the truck's capacity, `fuelShare` of it full.
Template MissionTruckTemplate(const TruckSpec& spec, int index, float fuelShare = 1);

// Where the fifth wheel of a truck sits in its own space.
Vec3 FifthWheelOf(const TruckSpec& spec);
// The kingpin's height above level ground for a trailer standing on its legs.
inline constexpr float kKingpinHeight = 1.02f;

namespace trailer_parts {
inline constexpr const char* kAttachPoint = "TrailerAttachPoint";
inline constexpr const char* kBody = "TrailerBody";
}  // namespace trailer_parts

}  // namespace hy
