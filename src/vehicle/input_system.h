#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hy {

class CameraManager;
class Image;
class SteeringWheel;
class VehicleController2017;
class VehicleHorn;

enum class InputType { Keyboard = 0, Mobile = 1 };

// Gathers the player's driving inputs (keyboard, gamepad, on-screen wheel, arrow buttons or
// tilt) into throttle, steering and handbrake, and hands them to the truck every frame.
class InputSystem : public Component {
 public:
  InputType controllType = InputType::Keyboard;
  Ref<VehicleController2017> controller;
  float motorInput = 0;
  float steerInput = 0;
  bool handBrake = false;
  bool reversing = false;
  Ref<Image> reverseImage;
  std::string reverseOffSprite = "reverse_off";
  std::string reverseOnSprite = "reverse_on";
  Ref<SteeringWheel> steeringWheel;
  bool sWheelControl = false;
  Ref<GameObject> sWheel;
  Ref<GameObject> arrowKeys;
  float accelSensibility = 10;
  float accelSmooth = 0.5f;
  Vec3 curAc;
  float GetAxisH = 0;
  bool accelInput = false;
  Ref<VehicleHorn> hornComponent;
  Ref<CameraManager> camManager;

  void Start() override;
  void Update() override;

  // On-screen buttons.
  void Throttle();
  void ThrottleRelease();
  void Steer(bool right);  // called every frame while an arrow button is held
  void SteerRelease();
  void Brake(bool state);
  void ToggleReversing();

  // Keyboard where the device has one, unless touch controls are asked for.
  static InputType ChooseControlType(const Game& game);

 private:
  Routine StartUp();
  void ReadKeyboard();
};

}  // namespace hy
