#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hy {

class Light;
class Rigidbody;
class VehicleAudio2017;
class WheelCollider;

// The truck's own wheel-based controller: turns throttle, steering and handbrake into torque,
// steering angles and brakes on four wheels, shifts its gears and lights its lamps.
class VehicleController2017 : public Component {
 public:
  bool canControll = false;
  // 0 front left, 1 front right (steered), 2 rear left, 3 rear right (driven).
  std::vector<Ref<WheelCollider>> Wheel_Colliders;
  std::vector<Ref<GameObject>> Wheel_Transforms;
  Ref<GameObject> steeringWheel;
  float currentSpeed = 0;  // miles per hour
  float enginePower = 1400;
  float brakePower = 1400;
  std::vector<float> gearsPower;
  float maxSteer = 43;
  float maxSpeed = 74;
  float throttleInput = 0;
  float steerInput = 0;
  bool handBrake = false;
  Vec3 velocity;
  Vec3 localVel;
  bool reversing = false;
  Ref<Rigidbody> rigid;
  int numberOfGears = 10;
  int currentGear = 0;
  float GearFactor = 0;
  float Revs = 0;
  float GearShiftDelay = 0.3f;
  Ref<VehicleAudio2017> audioTruck;
  std::vector<Ref<Light>> brakeLights;
  std::vector<Ref<Light>> reverseLights;
  bool isMobile = false;
  float nextGearSpeed = 300;

  static constexpr float kMetresPerSecondToMph = 2.2369363f;

  void Start() override;
  void Update() override;

  void Move(float motor, float steer, bool hand);
  void LightIntensity(int type, float value);

 private:
  void EngineStep();
  void UpdateRevs();
  void SetEngineVolume(float v);
  WheelCollider* Wheel(size_t i) const;
  Routine GearRoutine();
};

}  // namespace hy
