#pragma once

#include "platform/core/component.h"

namespace hy {

// Base of the widgets a player can operate: they answer only while interactable and live.
class Selectable : public Component {
 public:
  // Off: the widget shows greyed out and ignores the pointer.
  bool interactable = true;
  // The widget a gamepad's A would press now; the pad's navigation sets it on one widget at a
  // time and the window draws it highlighted.
  bool focused = false;

  // True when a press would reach the widget: interactable, enabled and active in the hierarchy.
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
};

}  // namespace hy
