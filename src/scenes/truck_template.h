#pragma once

#include "platform/core/scene.h"
#include "scenes/truck_data.h"

namespace hy {

// The object template of truck `index` of the garage: body tagged "Player" with its rigid body,
// four wheels, the end markers, the coupling point, lamps, sounds and the truck's components.
Template TruckTemplate(const TruckSpec& spec, int index);

// Names of the parts other code looks up on a built truck.
namespace truck_parts {
inline constexpr const char* kBody = "Body";
inline constexpr const char* kFrontMarker = "FrontMarker";
inline constexpr const char* kBackMarker = "BackMarker";
inline constexpr const char* kJoint = "Coupling";
}  // namespace truck_parts

}  // namespace hy
