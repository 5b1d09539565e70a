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
  void OnDisable() override;

  void Move(float motor, float steer, bool hand);
  void LightIntensity(int type, float value);

 private:
  void EngineStep();
  void UpdateRevs();
  void SetEngineVolume(float v);
  WheelCollider* Wheel(size_t i) const;
  void ShowWheels();
  void StepGears();

  // The gearbox runs on game time at the end of every Update: a look at the speed every
  // hundredth of a second (each frame at 60 a second), a down-shift that takes until the next
  // frame, an up-shift that takes GearShiftDelay. Each wait ends once its time is reached, on a
  // later frame than the one it began in, and stands still while the game clock does.
  enum class GearWait : unsigned char { Look, DownShift, UpShift };
  GearWait gearWait_ = GearWait::Look;
  bool gearsRun_ = false;  // from Start until the object is put to sleep
  uint64_t gearWaitFrame_ = 0;
  double gearWaitEnds_ = 0;
  // What the last look saw: speed over nextGearSpeed, the ratio above which to shift up and
  // the gear it began in, which the up-shift after a down-shift still goes by.
  float gearRatio_ = 0;
  float gearUpAt_ = 0;
  int gearFrom_ = 0;
  void WaitGears(GearWait kind, float seconds);
};

}  // namespace hy
