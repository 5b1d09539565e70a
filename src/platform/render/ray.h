#pragma once

#include "platform/core/math.h"

namespace hy {

// A half-line from a point, for picking and for casting into the world.
struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace hy
