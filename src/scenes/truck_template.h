#pragma once

#include <memory>

#include "platform/core/scene.h"
#include "scenes/truck_data.h"

namespace hy {

class Material;

// Materials a scene shares among the trucks it builds: the garage's tyres, whose tint is not
// stored and stays on as the carousel steps. Left empty, every truck built gets fresh ones. The
// body paint is never shared: each truck built has its own, painted in its own stored colour.
struct TruckLooks {
  std::shared_ptr<Material> wheels;  // the tyres
  bool rearMirror = false;           // a rear-view camera in the cab, for the driving scenes
};

// The object template of truck `index` of the garage: body tagged "Player" with its rigid body,
// four wheels, the end markers, the coupling point, lamps, sounds and the truck's components.
Template TruckTemplate(const TruckSpec& spec, int index, TruckLooks looks = {});

// Names of the parts other code looks up on a built truck.
namespace truck_parts {
inline constexpr const char* kBody = "Body";
inline constexpr const char* kFrontMarker = "FrontMarker";
inline constexpr const char* kBackMarker = "BackMarker";
inline constexpr const char* kJoint = "Coupling";
// The merged mesh of the parts that never move or change on their own (frame, glass, grille,
// bumpers), and its shadow caster: this name followed by "Painted" and "Shadow".
inline constexpr const char* kStillLooks = "BodyLooks";
// The box behind the cab, with "LoadShape" its solid: a tractor goes without both.
inline constexpr const char* kLoadBox = "LoadBox";
// The end markers are small, so the bay's end sensors can tell where each end of the truck
// stands to within a few centimetres.
inline constexpr float kEndMarkerSize = 0.2f;
}  // namespace truck_parts

}  // namespace hy
