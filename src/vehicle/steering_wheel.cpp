/*
 * Turns pointer movement around the wheel picture's centre into wheelAngle, kept within
 * maximumSteeringAngle either way. Start attaches the handlers and measures the centre; a press
 * then records the starting angle from which drags add their changes. Update unwinds a released
 * wheel and rotates the picture to match.
 */
#include "vehicle/steering_wheel.h"

#include <cmath>
#include <limits>

#include "platform/core/game.h"
#include "platform/render/render_settings.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"

namespace hy {

void SteeringWheel::Start() {
  Image* picture = UI_Element.get();
  if (!picture) return;
  rectT = picture->GetComponent<RectTransform>();
  auto* events = picture->GetComponent<PointerEvents>();
  if (!events) events = picture->gameObject().AddComponent<PointerEvents>();
  Ref<SteeringWheel> self(this);
  events->onPointerDown.AddListener([self](const PointerEventData& d) {
    if (auto* w = self.get()) w->PressEvent(d);
  });
  events->onDrag.AddListener([self](const PointerEventData& d) {
    if (auto* w = self.get()) w->DragEvent(d);
  });
  events->onPointerUp.AddListener([self](const PointerEventData& d) {
    if (auto* w = self.get()) w->ReleaseEvent(d);
  });
  const ScreenResolution& screen = game().render().resolution;
  centerPoint = ScreenRect(picture->gameObject(),
                           {static_cast<float>(screen.width), static_cast<float>(screen.height)})
                    .center();
}

float SteeringWheel::PointerAngle(Vec2 p) const {
  Vec2 d = p - centerPoint;
  float len = d.magnitude();
  if (len < 1e-6f) return 0;
  // Rounding could push the ratio just past 1, where acos gives NaN.
  float cosine = std::clamp(d.y / len, -1.0f, 1.0f);
  return std::acos(cosine) * kRad2Deg;
}

void SteeringWheel::PressEvent(const PointerEventData& data) {
  wheelBeingHeld = true;
  wheelPrevAngle = PointerAngle(data.position);
}

void SteeringWheel::DragEvent(const PointerEventData& data) {
  Vec2 p = data.position;
  float a = PointerAngle(p);
  // Near the centre the angle jumps about; the wheel only follows a finger further out.
  if ((p - centerPoint).magnitude() > 20.0f) {
    float delta = a - wheelPrevAngle;
    // PointerAngle does not tell left from right, so the side sets the sign: 30 to 40 degrees on
    // the right and 40 to 30 on the left both add 10.
    wheelAngle += p.x > centerPoint.x ? delta : -delta;
  }
  wheelAngle = std::clamp(wheelAngle, -maximumSteeringAngle, maximumSteeringAngle);
  // Recorded near the centre too, so a finger moving back out does not add a jump.
  wheelPrevAngle = a;
}

void SteeringWheel::ReleaseEvent(const PointerEventData& data) {
  // Counts the last movement before letting go.
  DragEvent(data);
  wheelBeingHeld = false;
}

void SteeringWheel::Update() {
  float size = std::fabs(wheelAngle);
  bool atZero = size <= std::max(8 * std::numeric_limits<float>::denorm_min(), size * 1e-6f);
  if (!wheelBeingHeld && !atZero) {
    float step = wheelReleasedSpeed * time().deltaTime;
    // At 200 degrees a second, a 0.02 s frame takes off 4: 10 becomes 6, while 3 lands on 0
    // instead of swinging past it.
    if (size <= step)
      wheelAngle = 0;
    else
      wheelAngle += wheelAngle > 0 ? -step : step;
  }
  if (Image* picture = UI_Element.get())
    picture->transform().localRotation = Quat::Euler(0, 0, -wheelAngle);
}

}  // namespace hy
