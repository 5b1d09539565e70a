#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hy {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

// A light source at its object's Transform; directional and spot lights shine along its forward.
class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1;
  float range = 10;      // metres, for point and spot lights
  float spotAngle = 30;  // full cone angle in degrees, for spot lights
  LightShadows shadows = LightShadows::None;
};

}  // namespace hy
