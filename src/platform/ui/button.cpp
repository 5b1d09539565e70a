#include "platform/ui/button.h"

namespace hy {

bool Button::Click() {
  if (!IsInteractable()) return false;
  // Invoke copies the listeners first: one of them may destroy this button or load a scene.
  onClick.Invoke();
  return true;
}

}  // namespace hy
