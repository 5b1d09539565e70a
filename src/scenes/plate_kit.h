#pragma once

#include "platform/core/math.h"

namespace hy {

class Scene;
class Transform;

// The truck's number plates, front and back: a plate each with the player's plate text on it
// and the plate picture from the device on its face.
void AddNumberPlates(Scene& scene, Transform& truck, float frontZ, float backZ, float height);

// Metres the rear-view mirror sees: the lot behind the truck, not the far end of the world.
inline constexpr float kRearMirrorReach = 80;

// A camera in the cab looking back, tagged "dikiz": drawn as an inset at the top of the screen.
void AddRearMirror(Scene& scene, Transform& truck, Vec3 at);

}  // namespace hy
