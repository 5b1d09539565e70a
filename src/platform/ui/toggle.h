#pragma once

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace hy {

// An on/off switch, such as the sound setting.
class Toggle : public Selectable {
 public:
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Notifies only when the value changes, whether or not the toggle is active, so code that
  // sets a value keeps its listeners in step.
  void SetIsOn(bool value);
  // For restoring a stored value without running the listeners.
  void SetIsOnWithoutNotify(bool value) { isOn_ = value; }

  // A press: flips the value when the toggle is interactable and active; says whether it did.
  bool Click();

 private:
  bool isOn_ = true;
};

}  // namespace hy
