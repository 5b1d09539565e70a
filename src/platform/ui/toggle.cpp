/*
 * Holds an on/off state and notifies listeners of changes, refusing presses while the toggle is
 * not interactable or a modal blocks it.
 */
#include "platform/ui/toggle.h"

#include "platform/ui/modal.h"

namespace hy {

void Toggle::SetIsOn(bool value) {
  if (isOn_ == value) return;
  isOn_ = value;
  onValueChanged.Invoke(value);
}

bool Toggle::Click() {
  if (!IsInteractable() || BlockedByModal(gameObject())) return false;
  SetIsOn(!isOn_);
  return true;
}

}  // namespace hy
