#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hy {

class DrivableVehicle;

// Where a towed axle goes when a truck backs up with its wheels held at one angle: the truck's
// rear axle at `rearAxle` heading `truckHeading` (degrees, clockwise from +z), `wheelbase`
// metres to the front axle, front wheels at `steerDegrees` (positive right); the kingpin on the
// rear axle; the trailer's axle `trailerLength` behind the kingpin, heading `trailerHeading`.
// Gives the axle's points every `spacing` metres of the truck's travel, `distance` in all.
struct PredictedPoint {
  Vec2 axle;
  float hitch;  // degrees there
};
std::vector<PredictedPoint> PredictTrailerPath(Vec2 rearAxle, float truckHeading, float wheelbase,
                                               float steerDegrees, float trailerHeading,
                                               float trailerLength, float distance, float spacing);

// While the truck backs up with a trailer: the trailer axle's predicted path for the steering
// as it is now, drawn on the ground with the markers given, amber, red where the rig would pass
// the jackknife warning.
class ReversePathPreview : public Component {
 public:
  std::vector<Ref<GameObject>> markers;
  float distance = 16;  // metres of the truck's travel shown

  void LateUpdate() override;

 private:
  Ref<DrivableVehicle> vehicle_;
};

}  // namespace hy
