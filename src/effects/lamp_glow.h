#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace hy {

class Light;
class MeshRenderer;

// Makes a lamp's lens glow while its light is on (brake, reversing, turn-signal and alarm lamps)
// and look dark while it is off.
class LampGlow : public Component {
 public:
  Color lensColor = Color::white();
  void Start() override;
  void LateUpdate() override;

 private:
  float shown_ = -1;
  // Looked up once: this runs for every lamp of the truck in every frame.
  Ref<Light> light_;
  Ref<MeshRenderer> lens_;
};

}  // namespace hy
