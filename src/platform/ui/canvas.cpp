#include "platform/ui/canvas.h"

#include <cmath>

namespace hy {

float Canvas::ScaleFactor(Vec2 screenSize) const {
  if (!scaleWithScreen || referenceResolution.x <= 0 || referenceResolution.y <= 0 ||
      screenSize.x <= 0 || screenSize.y <= 0)
    return 1.0f;
  // Blending in log space makes a screen twice as wide and half as tall come out at 1, not 1.25.
  float w = std::log2(screenSize.x / referenceResolution.x);
  float h = std::log2(screenSize.y / referenceResolution.y);
  return std::exp2(mathf::LerpUnclamped(w, h, mathf::Clamp01(matchWidthOrHeight)));
}

}  // namespace hy
