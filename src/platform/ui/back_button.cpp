#include "platform/ui/back_button.h"

#include "platform/core/game.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/pad_navigation.h"

namespace hy {

Button* PressBackButton(Scene& scene, Vec2 screenSize) {
  Input& in = scene.game().input();
  if (!in.backPressed()) return nullptr;
  Button* front = nullptr;
  // In drawing order: the last reachable one is drawn over the others, the panel opened last.
  for (const FocusTarget& t : FocusTargets(scene, screenSize)) {
    auto* b = dynamic_cast<Button*>(t.widget);
    if (b && b->GetComponent<BackButton>()) front = b;
  }
  if (!front) return nullptr;
  in.ConsumeBack();
  front->Click();
  return front;
}

}  // namespace hy
