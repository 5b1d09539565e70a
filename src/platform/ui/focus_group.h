#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hy {

class Button;

// Keyboard and gamepad use of a panel's buttons: arrows, the d-pad or Tab move the focus among
// the buttons that can be pressed, in the order they were made, and Return, Space or the pad's A
// button press the focused one. The focused button is drawn lighter.
class FocusGroup : public Component {
 public:
  void Update() override;
  Button* focused() const;

 private:
  std::vector<Button*> Pressable() const;
  void Highlight(Button* target);

  Ref<Button> focused_;
  Color focusedBase_;  // the focused button's own colour, restored when the focus moves
};

}  // namespace hy
