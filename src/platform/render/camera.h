#pragma once

#include <optional>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/ray.h"

namespace hy {

class Scene;

// A perspective view from its object's Transform, looking along its forward (+z) with y up.
// Screen points are in pixels from the bottom-left corner.
class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, in degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;  // cameras draw in increasing depth; the highest is on top
  Color clearColor{0.19f, 0.30f, 0.47f, 1};
  bool bloom = false;  // the quality settings switch these two off on slow machines
  bool sunShafts = false;
  // The part of the screen the camera draws into, in fractions from the bottom-left corner: a
  // rear-view mirror is a small rectangle over the main view.
  struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
  } rect;

  // Width over height: the value set, else the game's screen resolution.
  float aspect() const;
  void SetAspect(float a) { aspect_ = a; }
  void ResetAspect() { aspect_.reset(); }

  // Where a world point lands on a screen of `screen` pixels; z is its distance in front of the
  // camera (negative behind it, where x and y mean nothing).
  Vec3 WorldToScreenPoint(Vec3 world, Vec2 screen) const;
  // The ray from the camera through a screen point.
  Ray ScreenPointToRay(Vec2 point, Vec2 screen) const;

 private:
  float AspectFor(Vec2 screen) const;
  std::optional<float> aspect_;
};

// The camera the game views through: the first enabled camera on an active object tagged
// "MainCamera", else the enabled camera of the highest depth among those that fill the screen,
// else the deepest inset; null when there is none.
Camera* MainCamera(const Scene& scene);

}  // namespace hy
