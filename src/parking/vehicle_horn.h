#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"

namespace hy {

class AudioClip;
class AudioSource;

// The truck's horn: the horn the player fitted in the garage, and the air brake on release.
class VehicleHorn : public Component {
 public:
  Ref<AudioSource> hornSource;
  std::vector<std::shared_ptr<AudioClip>> horn;
  std::shared_ptr<AudioClip> airBrake;

  void Start() override;
  void HornOn();
  void HornOff();

 private:
  Routine FindHornSource();
};

}  // namespace hy
