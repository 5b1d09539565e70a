#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hy {

class Image;
class RectTransform;
struct PointerEventData;

// The on-screen steering wheel: turns under a dragging finger, springs back when released.
class SteeringWheel : public Component {
 public:
  Ref<Image> UI_Element;
  Ref<RectTransform> rectT;
  Vec2 centerPoint;
  float maximumSteeringAngle = 200;
  float wheelReleasedSpeed = 200;
  float wheelAngle = 0;  // degrees, clockwise positive
  float wheelPrevAngle = 0;
  bool wheelBeingHeld = false;

  void Start() override;
  void Update() override;

  float GetClampedValue() const { return wheelAngle / maximumSteeringAngle; }

  // The wheel picture's pointer handlers (screen pixels).
  void PressEvent(const PointerEventData& data);
  void DragEvent(const PointerEventData& data);
  void ReleaseEvent(const PointerEventData& data);

  // Angle in degrees, 0 to 180, between (p − centre) and straight up; 0 at the centre.
  float PointerAngle(Vec2 p) const;
};

}  // namespace hy
