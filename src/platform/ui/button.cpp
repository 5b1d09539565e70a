#include "platform/ui/button.h"

#include "platform/ui/modal.h"

namespace hy {

bool Button::Click() {
  if (!IsInteractable() || BlockedByModal(gameObject())) return false;
  // Invoke copies the listeners first: one of them may destroy this button or load a scene.
  onClick.Invoke();
  return true;
}

}  // namespace hy
