#include "vehicle/vehicle_controller.h"

#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/game.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/light.h"
#include "vehicle/vehicle_audio.h"

namespace hy {

WheelCollider* VehicleController2017::Wheel(size_t i) const {
  return i < Wheel_Colliders.size() ? Wheel_Colliders[i].get() : nullptr;
}

void VehicleController2017::Start() {
  gearsRun_ = true;
  WaitGears(GearWait::Look, 0.01f);
  if (WheelCollider* w0 = Wheel(0))
    if (Rigidbody* body = w0->attachedRigidbody()) body->SetCenterOfMass({0, 0, 0});
  rigid = GetComponent<Rigidbody>();
  if (Rigidbody* body = rigid.get()) {
    body->interpolation = true;
    body->SetCenterOfMass({0, 0, 0});
  }
  audioTruck = GetComponent<VehicleAudio2017>();
}

void VehicleController2017::Move(float motor, float steer, bool hand) {
  throttleInput = motor;
  steerInput = steer;
  handBrake = hand;
}

void VehicleController2017::LightIntensity(int type, float value) {
  for (auto& l : type == 0 ? brakeLights : reverseLights)
    if (Light* light = l.get()) light->intensity = value;
}

void VehicleController2017::OnDisable() {
  // Put to sleep with its object, the gearbox stops for good, as a wait routine would.
  if (!gameObject().activeInHierarchy()) gearsRun_ = false;
}

void VehicleController2017::Update() {
  EngineStep();

  if (VehicleAudio2017* audio = audioTruck.get())
    if (AudioSource* beeper = audio->vehicleBackingUp.get()) {
      if (reversing && throttleInput < 0) {
        if (!beeper->isPlaying()) beeper->Play();
      } else if (beeper->isPlaying()) {
        beeper->Stop();
      }
    }

  if (Rigidbody* body = rigid.get()) {
    velocity = body->velocity();
    currentSpeed = velocity.magnitude() * kMetresPerSecondToMph;
    localVel = transform().InverseTransformDirection(velocity);
    reversing = localVel.z < 0;
    // The wheel models and the cab's steering wheel are only ever looked at.
    if (!game().options().headless) ShowWheels();
  }
  StepGears();
}

void VehicleController2017::ShowWheels() {
  for (size_t i = 0; i < Wheel_Colliders.size(); ++i) {
    WheelCollider* w = Wheel(i);
    if (!w || i >= Wheel_Transforms.size()) continue;
    if (GameObject* visual = Wheel_Transforms[i].get()) {
      Vec3 pos;
      Quat rot;
      w->GetWorldPose(pos, rot);
      visual->transform.SetPosition(pos);
      visual->transform.SetRotation(rot);
    }
  }
  if (GameObject* wheel = steeringWheel.get()) {
    float steer = Wheel(0) ? Wheel(0)->steerAngle : 0.0f;
    wheel->transform.SetRotation(transform().rotation() * Quat::Euler(34, 0, -6 * steer));
  }
}

void VehicleController2017::EngineStep() {
  UpdateRevs();
  if (!canControll) return;
  if (Rigidbody* body = rigid.get()) body->drag = currentSpeed < maxSpeed ? 0.1f : 0.3f;
  float gearPower = gearsPower.empty()
                        ? 1.0f
                        : gearsPower[static_cast<size_t>(
                              std::clamp(currentGear, 0, static_cast<int>(gearsPower.size()) - 1))];
  const float torque =
      std::clamp(enginePower * throttleInput * gearPower, -0.5f * enginePower, enginePower);
  // Tighter steering the faster the truck goes; below 10 mph the clamp is wider than the lock.
  const float limit = currentSpeed > 0 ? maxSteer / (currentSpeed / 10.0f) : INFINITY;
  const float steer = std::clamp(maxSteer * steerInput, -limit, limit);

  float amount = std::fabs(throttleInput);
  bool opposing = (throttleInput < 0 && !reversing) || (throttleInput > 0 && reversing);
  // The handbrake holds the rear wheels and leaves the fronts as they were. The lamps are lit
  // once, as they end up: braking lights the brake lamps, backing up under throttle the
  // reversing lamps instead.
  float front = 0, rear = 0, brakeLamps = 0;
  bool frontBrakes = true;
  if (handBrake) {
    rear = brakePower;
    frontBrakes = false;
    brakeLamps = 1;
  } else if (amount <= 0.07f) {
    front = rear = brakePower / 5;
  } else if (opposing) {
    front = brakePower * amount;
    rear = brakePower * std::fabs(throttleInput * 0.5f);
    brakeLamps = 1;
  }
  // Each wheel looked up once a step, not once for every value written to it.
  for (size_t i = 0; i < 4; ++i) {
    WheelCollider* w = Wheel(i);
    if (!w) continue;
    if (i < 2) {
      w->steerAngle = steer;
      if (frontBrakes) w->brakeTorque = front;
    } else {
      w->motorTorque = torque;
      w->brakeTorque = rear;
    }
  }
  const bool backingUp = reversing && throttleInput < 0;
  LightIntensity(0, backingUp ? 0 : brakeLamps);
  LightIntensity(1, backingUp ? 1 : 0);
}

void VehicleController2017::UpdateRevs() {
  float n = static_cast<float>(numberOfGears);
  float g = static_cast<float>(currentGear);
  float low = g / n, high = (g + 1) / n;
  float s = std::fabs(currentSpeed / nextGearSpeed);
  float target = low == high ? 0.0f : mathf::Clamp01((s - low) / (high - low));
  GearFactor += (target - GearFactor) * mathf::Clamp01(time().deltaTime * 5);
  float curve = 1 - (1 - g / n) * (1 - g / n);
  Revs = (1 - GearFactor) * curve + GearFactor * 1;
}

void VehicleController2017::SetEngineVolume(float v) {
  if (VehicleAudio2017* audio = audioTruck.get())
    if (AudioSource* engine = audio->audioSource.get()) engine->volume = v;
}

void VehicleController2017::WaitGears(GearWait kind, float seconds) {
  gearWait_ = kind;
  gearWaitFrame_ = time().frameCount;
  gearWaitEnds_ = time().timeD + static_cast<double>(seconds);
}

void VehicleController2017::StepGears() {
  if (!gearsRun_ || time().frameCount <= gearWaitFrame_) return;
  const float n = static_cast<float>(numberOfGears);
  switch (gearWait_) {
    case GearWait::Look: {
      if (time().timeD < gearWaitEnds_) return;
      if (reversing) {
        currentGear = 0;
        WaitGears(GearWait::Look, 0.01f);
        return;
      }
      const int g = currentGear;
      const float f = std::fabs(currentSpeed / nextGearSpeed);
      gearRatio_ = f;
      gearUpAt_ = (g + 1) / n;
      if (g >= 1 && f < g / n) {
        SetEngineVolume(0.7f);
        gearFrom_ = g;
        // Over on the next frame, whatever the clock says.
        gearWait_ = GearWait::DownShift;
        gearWaitFrame_ = time().frameCount;
        return;
      }
      break;
    }
    case GearWait::DownShift:
      SetEngineVolume(1);
      currentGear = gearFrom_ - 1;
      break;
    case GearWait::UpShift:
      if (time().timeD < gearWaitEnds_) return;
      SetEngineVolume(1);
      currentGear = currentGear + 1;
      WaitGears(GearWait::Look, 0.01f);
      return;
  }
  // Up a gear, from the speed as it was looked at (before a down-shift, if one came first).
  if (gearRatio_ > gearUpAt_ && currentGear < numberOfGears - 1) {
    SetEngineVolume(0.3f);
    WaitGears(GearWait::UpShift, GearShiftDelay);
  } else {
    WaitGears(GearWait::Look, 0.01f);
  }
}

}  // namespace hy
