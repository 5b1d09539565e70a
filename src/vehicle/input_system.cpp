/*
 * Turns keyboard, tilt, on-screen wheel and button input into motorInput, steerInput and
 * handBrake, which Update copies to the truck. Tilt, wheel and keyboard are read in that order and
 * each overwrites steerInput, so the last active source wins. Button handlers write the same
 * fields directly. Update does nothing until controller refers to a truck, which start-up looks up
 * after the end of a frame.
 */
#include "vehicle/input_system.h"

#include <algorithm>

#include "parking/vehicle_horn.h"
#include "platform/core/game.h"
#include "platform/core/scene.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/image.h"
#include "vehicle/camera_manager.h"
#include "vehicle/steering_wheel.h"
#include "vehicle/vehicle_controller.h"

namespace hy {

InputType InputSystem::ChooseControlType(const Game& game) {
  const Game& g = game;
  bool touchOnly = !const_cast<Game&>(g).input().hasKeyboard();
  return touchOnly || g.options().touchControls ? InputType::Mobile : InputType::Keyboard;
}

void InputSystem::Start() {
  StartCoroutine(StartUp());
}

Routine InputSystem::StartUp() {
  hornComponent = GetComponent<VehicleHorn>();
  camManager = GetComponent<CameraManager>();
  auto show = [](Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
  };
  // The stored value selects the steering: 0 shows the wheel, 1 the arrows, 3 hides both for tilt.
  // Any other value leaves the objects and flags as they were.
  if (prefs().GetInt("ControlType") == 0) {
    show(sWheel, true);
    show(arrowKeys, false);
    sWheelControl = true;
  }
  if (prefs().GetInt("ControlType") == 1) {
    show(sWheel, false);
    show(arrowKeys, true);
  }
  if (prefs().GetInt("ControlType") == 3) {
    show(sWheel, false);
    show(arrowKeys, false);
    accelInput = true;
  }
  co_await WaitForEndOfFrame();
  controller = scene().FindObjectOfType<VehicleController2017>();
  // The control type follows the device, so a desktop keyboard drives the truck for the
  // whole run; touch screens (or --touch-controls) get the on-screen controls.
  controllType = ChooseControlType(game());
}

void InputSystem::Update() {
  VehicleController2017* truck = controller.get();
  if (!truck) return;
  float dt = time().deltaTime;
  if (accelInput) {
    // A 0.02 s frame with accelSmooth 0.5 closes 4% of the gap to the reading; the clamp stops a
    // long frame from overshooting it.
    float k = mathf::Clamp01(dt / accelSmooth);
    curAc = curAc + (input().acceleration() - curAc) * k;
    GetAxisH = mathf::Clamp(curAc.x * accelSensibility, -1, 1);
    steerInput = GetAxisH;
  }
  if (sWheelControl) {
    if (SteeringWheel* w = steeringWheel.get())
      steerInput = w->wheelAngle / w->maximumSteeringAngle;
  }
  if (controllType == InputType::Keyboard) ReadKeyboard();
  truck->handBrake = handBrake;
  truck->throttleInput = motorInput;
  truck->steerInput = steerInput;
}

void InputSystem::ReadKeyboard() {
  Input& in = input();
  float vertical = in.GetAxis("Vertical");
  // Down is the brake, not reverse: any upward input gives full throttle, and its sign comes from
  // reversing alone.
  motorInput = vertical <= 0 ? 0.0f : (reversing ? -1.0f : 1.0f);
  steerInput = in.GetAxis("Horizontal");
  handBrake = in.GetKey(Key::Space) || vertical < 0;
  // motorInput is already set, so a new direction reaches the throttle on the next read.
  if (in.GetKeyDown(Key::R)) ToggleReversing();
  // The horn and the cameras are looked at only when their keys say so.
  const bool hornHeld = in.GetKey(Key::H);
  if (hornHeld || in.GetKeyUp(Key::H) || in.GetKeyUp(Key::Space))
    if (VehicleHorn* h = hornComponent.get()) {
      if (hornHeld) h->HornOn();
      if (in.GetKeyUp(Key::H) || in.GetKeyUp(Key::Space)) h->HornOff();
    }
  if (in.GetKeyDown(Key::C))
    if (CameraManager* cams = camManager.get()) cams->NextCam();
}

void InputSystem::Throttle() {
  motorInput = reversing ? -1.0f : 1.0f;
}

void InputSystem::ThrottleRelease() {
  // In keyboard mode ReadKeyboard rewrites the throttle on each update, so only touch needs the
  // reset.
  if (controllType == InputType::Mobile) motorInput = 0;
}

void InputSystem::Steer(bool right) {
  float target = right ? 1.0f : -1.0f;
  // Eases towards full lock: at 60 frames a second each call covers a sixth of the remaining gap,
  // so 0 goes to about 0.17, then 0.31.
  steerInput += (target - steerInput) * mathf::Clamp01(time().deltaTime * 10);
}

void InputSystem::SteerRelease() {
  if (controllType == InputType::Mobile) steerInput = 0;
}

void InputSystem::Brake(bool state) {
  handBrake = state;
}

void InputSystem::ToggleReversing() {
  reversing = !reversing;
  if (Image* img = reverseImage.get()) img->sprite = reversing ? reverseOnSprite : reverseOffSprite;
}

}  // namespace hy
