#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/scene.h"

namespace hy {

class Material;
class Mesh;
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

// The trail a skid mark leaves while the wheel drags it along: a flat dark stamp on the ground
// every `spacing` metres of its path, up to `mostStamps` per skid. The ground is the one under
// `wheel` (set by the SkidMarks that laid the mark); without a wheel, the mark's own height.
class SkidTrail : public Component {
 public:
  Ref<WheelCollider> wheel;
  std::shared_ptr<Material> material;
  float spacing = 0.3f;
  float width = 0.35f;
  int mostStamps = 150;
  int stamps = 0;

  void Start() override;
  void Update() override;

 private:
  void Stamp(Vec3 from, Vec3 to);
  Vec3 last_;
  std::shared_ptr<Mesh> mesh_;
};

// The look of a skid mark and of the dust a wheel throws up on the road.
Template SkidMarkTemplate();
Template RoadDustTemplate();

}  // namespace hy
