#pragma once

#include <functional>

#include "platform/core/component.h"

namespace hy {

// An on-screen control held down by a finger: acts on press, every frame while held, and on
// release (throttle, brake, steering arrows, horn).
class HoldAction : public Component {
 public:
  std::function<void()> onPress;
  std::function<void()> whileHeld;
  std::function<void()> onRelease;
  bool held = false;

  void Start() override;
  void Update() override;
  void Press();
  void Release();
};

}  // namespace hy
