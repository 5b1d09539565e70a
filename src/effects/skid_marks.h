#pragma once

#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/scene.h"

namespace hy {

class WheelCollider;

// Lays a skid mark (and a road effect on roads) while its wheel slides sideways.
class SkidMarks : public Component {
 public:
  Ref<WheelCollider> CorrespondingCollider;
  std::optional<Template> skidMarkPrefab;
  float onSlip = 0.07f;
  float offSlip = 0.01f;
  bool debug = false;
  bool skiding = false;
  Ref<GameObject> skid;
  Ref<GameObject> road;
  std::optional<Template> roadFX;

  void Update() override;
  // One frame of the rule, for a wheel sliding sideways by `slip` on ground of tag `groundTag`.
  void Step(float slip, const std::string& groundTag);
};

// The look of a skid mark and of the dust a wheel throws up on the road.
Template SkidMarkTemplate();
Template RoadDustTemplate();

}  // namespace hy
