/*
 * Turns pointer events into a held state: Start's listeners call Press and Release, and Update
 * runs whileHeld between them.
 */
#include "scenes/hold_action.h"

#include "platform/ui/pointer_events.h"

namespace hy {

void HoldAction::Start() {
  auto* events = GetComponent<PointerEvents>();
  if (!events) events = gameObject().AddComponent<PointerEvents>();
  Ref<HoldAction> self(this);
  events->onPointerDown.AddListener([self](const PointerEventData&) {
    if (auto* h = self.get()) h->Press();
  });
  events->onPointerUp.AddListener([self](const PointerEventData&) {
    if (auto* h = self.get()) h->Release();
  });
}

void HoldAction::Press() {
  held = true;
  if (onPress) onPress();
}

void HoldAction::Release() {
  // An up with no press before it must not run onRelease.
  if (!held) return;
  // Cleared first, so onRelease calling Release again returns at once.
  held = false;
  if (onRelease) onRelease();
}

void HoldAction::Update() {
  if (held && whileHeld) whileHeld();
}

}  // namespace hy
