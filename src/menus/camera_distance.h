#pragma once

#include "platform/core/component.h"

namespace hy {

class ThirdPersonCamera;

// The follow-distance slider of the vehicle package's camera.
class kameraacisi : public Component {
 public:
  Ref<ThirdPersonCamera> kamera;
  float deger = 8;

  void OnEnable() override;
  void Update() override;
  // The slider's value: despite the name, the camera distance.
  void setvolume(float vol);
};

}  // namespace hy
