/*
 * Drives the truck's sounds from the state of its VehicleController2017. Start finds the
 * controller and the engine source, adds a second source for gear clicks and sets the engine
 * looping; Update then bends that loop's pitch to the controller's Revs. In a garage scene Start
 * stops the engine again and disables the component.
 */
#include "vehicle/vehicle_audio.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/physics/collision.h"
#include "vehicle/vehicle_controller.h"

namespace hy {

void VehicleAudio2017::Start() {
  m_TruckController = GetComponent<VehicleController2017>();
  // The engine's own source is the object's first; the gear clicks get one of their own.
  audioSource = GetComponent<AudioSource>();
  auto* gear = gameObject().AddComponent<AudioSource>();
  gear->loop = false;
  gear->playOnAwake = false;
  gear->spatialBlend = 0;
  gear->volume = gearVolume;
  gearSource = gear;
  if (AudioSource* engine = audioSource.get()) {
    engine->SetClip(EngineSound);
    engine->loop = true;
    engine->Play();
  }
  const std::string& sceneName = scene().name();
  if (sceneName.find("Garage") != std::string::npos || sceneName == garageSceneName) {
    if (AudioSource* engine = audioSource.get()) engine->Stop();
    SetEnabled(false);
  }
}

void VehicleAudio2017::Update() {
  AudioSource* engine = audioSource.get();
  VehicleController2017* truck = m_TruckController.get();
  if (!engine || !truck) return;
  float revs = truck->Revs;
  // Blends linearly from PitchMin to PitchMax: with the default fields, revs of 0.5 give 0.217 +
  // 0.85 = 1.067. The min holds the pitch at PitchMax should revs pass 1.
  engine->pitch = pitchMultiplier * std::min(PitchMax, PitchMin * (1 - revs) + PitchMax * revs);
}

void VehicleAudio2017::OnCollisionEnter(const Collision& collision) {
  AudioSource* crash = crashSound.get();
  if (crash && collision.relativeVelocity.magnitude() > crashVelocity && !crash->isPlaying())
    crash->Play();
}

void VehicleAudio2017::ChangeGear() {
  if (AudioSource* gear = gearSource.get()) {
    gear->SetClip(gearShiftClip);
    gear->Play();
  }
}

}  // namespace hy
