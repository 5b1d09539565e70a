#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/modal.h"
#include "platform/ui/ui_event.h"

namespace hy {

// One pointer event: where the finger or mouse is, how far it moved since the last event, and
// which pointer it is (a touch's finger id; -1 for the left mouse button).
struct PointerEventData {
  Vec2 position;
  Vec2 delta;
  int pointerId = -1;
};

// The pointer hooks of a UI object, such as the on-screen steering wheel or a pedal. The front
// end sends a press to the object under the pointer, then its drags and its release.
class PointerEvents : public Component {
 public:
  UiEvent<const PointerEventData&> onPointerDown;
  UiEvent<const PointerEventData&> onDrag;
  UiEvent<const PointerEventData&> onPointerUp;

  // Each delivers to the listeners only while the component is enabled and its object active;
  // each says whether it did. A press is refused under a modal dialog; a pointer already down
  // still drags and comes up.
  bool Press(const PointerEventData& data) {
    return !BlockedByModal(gameObject()) && Deliver(onPointerDown, data);
  }
  bool Drag(const PointerEventData& data) { return Deliver(onDrag, data); }
  bool Release(const PointerEventData& data) { return Deliver(onPointerUp, data); }

 private:
  bool Deliver(const UiEvent<const PointerEventData&>& event, const PointerEventData& data) {
    if (!isActiveAndEnabled()) return false;
    const PointerEventData copy = data;
    event.Invoke(copy);
    return true;
  }
};

}  // namespace hy
