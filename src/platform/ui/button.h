#pragma once

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace hy {

// A push button; its object is named after the action it invokes.
class Button : public Selectable {
 public:
  UiEvent<> onClick;

  // A press by the player, a script or a test. Runs the listeners only when the button is
  // interactable and active and no modal dialog stands over it; says whether it did.
  bool Click();
};

}  // namespace hy
