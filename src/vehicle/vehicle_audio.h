/*
 * Declares the component that holds the truck's sound sources and clips, shared with
 * VehicleController2017, which sets the engine's volume through audioSource around gear shifts.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/core/component.h"

namespace hy {

class AudioClip;
class AudioSource;
class VehicleController2017;

// The truck's engine sound, gear-shift clicks, reversing beeper and crash sound.
class VehicleAudio2017 : public Component {
 public:
  std::shared_ptr<AudioClip> EngineSound;
  Ref<AudioSource> gearSource;
  std::shared_ptr<AudioClip> gearShiftClip;
  float gearVolume = 1;
  float pitchMultiplier = 1;
  float PitchMin = 0.4343f;
  float PitchMax = 1.7f;
  Ref<AudioSource> audioSource;
  // Played and stopped by VehicleController2017::Update, which sounds it while the truck rolls
  // backwards under negative throttle.
  Ref<AudioSource> vehicleBackingUp;
  Ref<VehicleController2017> m_TruckController;
  float crashVelocity = 10;
  std::string garageSceneName = "Garage";
  Ref<AudioSource> crashSound;

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;

  void ChangeGear();
};

}  // namespace hy
