#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hy {

// Turns an object steadily about its own axes (menu props, fans, turntables).
class Rotator : public Component {
 public:
  Ref<GameObject> target;  // the object turned; its own when this becomes active
  Vec3 dir;                // axis weights, in the object's own axes
  float speed = 100;       // degrees per second per unit of dir

  void OnEnable() override;
  void Update() override;
};

// Scrolls the picture of the interface image on its object sideways, with the game clock.
class Parallax : public Component {
 public:
  float speed = 0.5f;  // texture offset units per second
  float start = 0;     // horizontal offset at time 0
  Vec2 offset;         // the current offset; its vertical part stays as set

  void Update() override;
};

}  // namespace hy
