/*
 * Turns SDL events, and the pad and sensor state polled each frame, into the game's input, the
 * pointer router's calls and ImGui's io. Handle takes one event at a time and returns an Outcome
 * where the window itself has to act. Touches are only gathered there and reach the game at the
 * next BeginFrame, which also reads pad axes and tilt; FeedImGui hands over the mouse buttons. The
 * game gets positions in drawable pixels with y running up, ImGui the same pixels with y running
 * down, so SetWindowSize must be kept current.
 */
#include "app/window/input_pump.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/ui/pad_navigation.h"

namespace hy {

// SDL numbers A to Z, 1 to 9 and F1 to F12 consecutively, so an offset into each run gives the
// key: C lies 2 past A and becomes Key::A + 2. The Key enum must keep those runs in the same
// order.
Key KeyFromScancode(int scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (scancode - SDL_SCANCODE_A));
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Alpha1) + (scancode - SDL_SCANCODE_1));
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (scancode - SDL_SCANCODE_F1));
  switch (scancode) {
    // SDL puts 0 after 9 rather than before 1, so it falls outside the run of digits.
    case SDL_SCANCODE_0:
      return Key::Alpha0;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Key::Return;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:  // the back button of phones and some remotes
      return Key::Escape;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_LSHIFT:
      return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
      return Key::LeftControl;
    case SDL_SCANCODE_RCTRL:
      return Key::RightControl;
    case SDL_SCANCODE_LALT:
      return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
      return Key::RightAlt;
    // Handle drops None for the game, though ImGui has been told of the key by then.
    default:
      return Key::None;
  }
}

// PadButton::Count stands for a button the game has no use for; callers must test for it before
// using the result.
PadButton PadButtonFromSdl(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
      return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
      return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
      return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
      return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START:
      return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return PadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadButton::DpadRight;
    default:
      return PadButton::Count;
  }
}

// Count is caught here, so DrivingKey is only asked about real buttons.
Key KeyFromGamepadButton(int button) {
  PadButton b = PadButtonFromSdl(button);
  return b == PadButton::Count ? Key::None : PadNavigator::DrivingKey(b);
}

PadFamily PadFamilyFromSdl(int type) {
  switch (type) {
    case SDL_CONTROLLER_TYPE_XBOX360:
    case SDL_CONTROLLER_TYPE_XBOXONE:
      return PadFamily::Xbox;
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5:
      return PadFamily::PlayStation;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
      return PadFamily::Nintendo;
    default:
      return PadFamily::Generic;
  }
}

// Scales a raw reading to -1..1 with the dead zone cut out. `deadZone` must be below 1, as 1 -
// deadZone is a divisor.
float GamepadAxis(int16_t raw, float deadZone) {
  // The raw range is lopsided: -32768 / 32767 falls just below -1, so it is clamped.
  float v = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
  float a = std::fabs(v);
  if (a <= deadZone) return 0;
  // What lies beyond the dead zone is stretched over the whole range, so the value grows from 0 at
  // its edge without a jump. With a dead zone of 0.15, a push of 0.575 gives 0.425 / 0.85 = 0.5.
  return std::copysign(std::min(1.0f, (a - deadZone) / (1 - deadZone)), v);
}

// The pump owns these handles, so it must be destroyed before SDL is shut down.
InputPump::~InputPump() {
  for (auto& [id, pad] : pads_)
    SDL_GameControllerClose(pad);
  if (accelerometer_) SDL_SensorClose(accelerometer_);
}

// The window's sizes are divisors in FromWindow and in the mouse delta, so a size of 0 is raised
// to 1.
void InputPump::SetWindowSize(int windowW, int windowH, int drawableW, int drawableH) {
  windowW_ = std::max(windowW, 1);
  windowH_ = std::max(windowH, 1);
  drawW_ = std::max(drawableW, 1);
  drawH_ = std::max(drawableH, 1);
}

// The window may be measured in coarser units than the drawable. With a window of 800 by 600 and a
// drawable of 1600 by 1200, (100, 50) becomes (200, 1100).
Vec2 InputPump::FromWindow(float x, float y) const {
  float sx = static_cast<float>(drawW_) / windowW_, sy = static_cast<float>(drawH_) / windowH_;
  return {x * sx, static_cast<float>(drawH_) - y * sy};
}

// SDL gives touches as fractions of the window from its top left: (0.25, 0.25) on a drawable of
// 1600 by 1200 becomes (400, 900).
Vec2 InputPump::FromTouch(float x, float y) const {
  return {x * static_cast<float>(drawW_), (1 - y) * static_cast<float>(drawH_)};
}

// Only looks up or picks an id and records nothing; Handle adds the finger when it goes down.
int InputPump::FingerSlot(int64_t finger) {
  for (const Finger& f : fingers_)
    if (f.sdlId == finger) return f.touch.fingerId;
  // Finger ids are small and reused, lowest first, as touch screens report them to games.
  int id = 0;
  // With ids 0 and 2 in use, this stops at 1.
  while (std::any_of(fingers_.begin(), fingers_.end(),
                     [&](const Finger& f) { return f.touch.fingerId == id; }))
    ++id;
  return id;
}

void InputPump::OpenGamepad(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  // A device index shifts as pads come and go, while the instance id stays with the pad and is
  // what later events carry, so pads_ is keyed by it.
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // SDL counts the opens of a controller. A second open for one entry would outlast the single
  // close it gets.
  if (pads_.count(id)) return;
  if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) {
    pads_[id] = pad;
    // A pad with a motion sensor stands in for a phone's tilt.
    if (SDL_GameControllerHasSensor(pad, SDL_SENSOR_ACCEL))
      SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_ACCEL, SDL_TRUE);
  }
}

// Runs once, whatever it finds: the flag is set before the checks, so SDL's sensor subsystem must
// be up before the first BeginFrame.
void InputPump::OpenSensor() {
  sensorTried_ = true;
  if (!SDL_WasInit(SDL_INIT_SENSOR)) return;
  for (int i = 0; i < SDL_NumSensors(); ++i)
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
      accelerometer_ = SDL_SensorOpen(i);
      // A sensor that fails to open does not end the search; the next accelerometer is tried.
      if (accelerometer_) return;
    }
}

// ImGui is optional: without a context `io` is null and the rest still works. `ctx` decides
// whether presses get through, while releases pass regardless, so nothing pressed earlier stays
// down.
InputPump::Outcome InputPump::Handle(const SDL_Event& e, const Context& ctx) {
  ImGuiIO* io = ImGui::GetCurrentContext() ? &ImGui::GetIO() : nullptr;
  switch (e.type) {
    case SDL_QUIT:
      return Outcome::Quit;
    // The mobile life cycle events share the outcomes of minimizing and restoring a window.
    case SDL_APP_WILLENTERBACKGROUND:
      return Outcome::Minimized;
    case SDL_APP_DIDENTERFOREGROUND:
      return Outcome::Restored;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          return Outcome::Resized;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Keys released while another window has the focus never reach us: let go of all.
          input_->ReleaseAllKeys();
          for (int b = 0; b < 3; ++b)
            if (input_->GetMouseButton(b)) input_->ReleaseMouse(b);
          router_.ReleaseAll();
          // The matching button-up may never arrive. imguiPressed_ is kept, so a click not yet
          // shown to ImGui still gets its one frame.
          for (bool& h : imguiHeld_)
            h = false;
          return Outcome::FocusLost;
        case SDL_WINDOWEVENT_LEAVE:
          // ImGui takes this position as no mouse at all, so nothing stays hovered.
          if (io) io->MousePos = {-FLT_MAX, -FLT_MAX};
          return Outcome::None;
        case SDL_WINDOWEVENT_MINIMIZED:
          return Outcome::Minimized;
        case SDL_WINDOWEVENT_RESTORED:
          return Outcome::Restored;
        default:
          return Outcome::None;
      }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      const int sc = e.key.keysym.scancode;
      // KeysDown is indexed by scancode, so codes beyond the array are left out. ImGui is told of
      // keys even while `typing` holds them back from the game.
      if (io && sc >= 0 && sc < IM_ARRAYSIZE(io->KeysDown)) {
        io->KeysDown[sc] = down;
        io->KeyShift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
        io->KeyCtrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
        io->KeyAlt = (e.key.keysym.mod & KMOD_ALT) != 0;
        io->KeySuper = (e.key.keysym.mod & KMOD_GUI) != 0;
      }
      // Tested before the key is mapped, so Alt+Return does not also press Return in the game.
      // Repeats are ignored, or holding the key would flip the mode again and again.
      if (down && !e.key.repeat &&
          (sc == SDL_SCANCODE_F11 || (sc == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT))))
        return Outcome::ToggleFullScreen;
      Key key = KeyFromScancode(sc);
      if (key == Key::None) return Outcome::None;
      if (!down)
        input_->ReleaseKey(key);  // always, so a key pressed before typing began is not stuck
      else if (!e.key.repeat && !ctx.typing)
        input_->PressKey(key);
      return Outcome::None;
    }
    case SDL_TEXTINPUT:
      if (io) io->AddInputCharactersUTF8(e.text.text);
      return Outcome::None;
    case SDL_MOUSEMOTION: {
      Vec2 p = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      mouse_ = p;
      input_->SetMousePosition(p);
      // A movement is scaled as a position is, but needs only its sign turned for y: at twice the
      // pixels, a yrel of 5 becomes -10.
      input_->AddMouseDelta({e.motion.xrel * static_cast<float>(drawW_) / windowW_,
                             -e.motion.yrel * static_cast<float>(drawH_) / windowH_});
      // Undoes the flip made by FromWindow, since ImGui's y runs down.
      if (io) io->MousePos = {p.x, static_cast<float>(drawH_) - p.y};
      // The mouse is pointer -1 to the router, apart from finger ids, which start at 0. The mouse
      // echo of a touch is skipped because the finger's own events already move it.
      if (e.motion.which != SDL_TOUCH_MOUSEID) router_.Move(-1, p);
      return Outcome::None;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // Left, right, middle is also ImGui's order, so one index serves the game and both imgui
      // arrays. Other buttons are ignored.
      int b = e.button.button == SDL_BUTTON_LEFT     ? 0
              : e.button.button == SDL_BUTTON_RIGHT  ? 1
              : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                     : -1;
      if (b < 0) return Outcome::None;
      Vec2 p = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      mouse_ = p;
      input_->SetMousePosition(p);
      if (down)
        input_->PressMouse(b);
      else
        input_->ReleaseMouse(b);
      if (io) io->MousePos = {p.x, static_cast<float>(drawH_) - p.y};
      // Remembered separately from the held state, so a button pressed and let go between two
      // frames is not lost.
      if (down) imguiPressed_[b] = true;
      imguiHeld_[b] = down;
      // Touches reach the widgets as fingers; their mouse echo would press twice.
      if (b == 0 && e.button.which != SDL_TOUCH_MOUSEID) {
        // A press needs a scene and no open popup. A release needs neither, so a press begun
        // before a popup opened is still ended.
        if (down && ctx.scene && !ctx.popupOpen)
          router_.Down(*ctx.scene, screenSize(), -1, p);
        else if (!down)
          router_.Up(-1, p);
      }
      return Outcome::None;
    }
    case SDL_MOUSEWHEEL:
      input_->AddScroll(static_cast<float>(e.wheel.y));
      if (io) {
        io->MouseWheel += static_cast<float>(e.wheel.y);
        io->MouseWheelH += static_cast<float>(e.wheel.x);
      }
      return Outcome::None;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      Vec2 p = FromTouch(e.tfinger.x, e.tfinger.y);
      // For a finger not yet in the list this picks a free id, so it must come before the finger
      // is added below.
      int id = FingerSlot(e.tfinger.fingerId);
      auto it = std::find_if(fingers_.begin(), fingers_.end(),
                             [&](const Finger& f) { return f.sdlId == e.tfinger.fingerId; });
      if (e.type == SDL_FINGERDOWN) {
        if (it == fingers_.end()) {
          fingers_.push_back({e.tfinger.fingerId, {id, p, {}, TouchPhase::Began}});
        } else {
          // A second down for a finger still listed starts its touch afresh under the same id and
          // cancels a pending end.
          it->touch = {id, p, {}, TouchPhase::Began};
          it->endPending = false;
        }
        if (ctx.scene && !ctx.popupOpen) router_.Down(*ctx.scene, screenSize(), id, p);
      } else if (it != fingers_.end()) {
        // Several motions may arrive between two publishes, so their deltas are summed: 5 pixels
        // and then 3 are reported as 8.
        it->touch.deltaPosition = it->touch.deltaPosition + (p - it->touch.position);
        it->touch.position = p;
        if (e.type == SDL_FINGERMOTION) {
          // Began is kept until it has been published; otherwise a finger that moves at once would
          // never be seen to start.
          if (it->touch.phase != TouchPhase::Began) it->touch.phase = TouchPhase::Moved;
          router_.Move(id, p);
        } else {
          // A finger lifted before its Began was published keeps that phase for now;
          // PublishTouches turns it into Ended afterwards, so a quick tap shows both phases.
          if (it->touch.phase == TouchPhase::Began)
            it->endPending = true;
          else
            it->touch.phase = TouchPhase::Ended;
          router_.Up(id, p);
        }
      }
      touchesChanged_ = true;
      return Outcome::None;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // Here `which` is a device index, unlike in the removal event below, where it is the
      // instance id that keys pads_.
      OpenGamepad(e.cdevice.which);
      return Outcome::None;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = pads_.find(e.cdevice.which);
      if (it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
      }
      // BeginFrame writes the axes only while a pad is open, so the last pad's values would
      // otherwise stay as they were when it was unplugged.
      if (pads_.empty())
        for (int a = 0; a < static_cast<int>(PadAxis::Count); ++a)
          input_->SetPadAxis(static_cast<PadAxis>(a), 0);
      return Outcome::None;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      PadButton button = PadButtonFromSdl(e.cbutton.button);
      if (button == PadButton::Count) return Outcome::None;
      if (e.type == SDL_CONTROLLERBUTTONUP) {
        input_->ReleasePadButton(button);
      } else if (!ctx.typing) {
        input_->PressPadButton(button);
        // The family follows the pad pressed last, so with two kinds connected it changes with the
        // one in use.
        if (auto it = pads_.find(e.cbutton.which); it != pads_.end())
          input_->SetPadFamily(PadFamilyFromSdl(SDL_GameControllerGetType(it->second)));
      }
      return Outcome::None;
    }
    default:
      return Outcome::None;
  }
}

// Hands the game a copy of the touches, then moves each finger on to the state it has if no
// further event comes.
void InputPump::PublishTouches() {
  std::vector<Touch> touches;
  for (const Finger& f : fingers_)
    touches.push_back(f.touch);
  input_->SetTouches(std::move(touches));
  // Cleared before the loop, because a pending end sets it again to have Ended published next
  // frame.
  touchesChanged_ = false;
  for (auto it = fingers_.begin(); it != fingers_.end();) {
    Touch& t = it->touch;
    t.deltaPosition = {};
    if (it->endPending) {
      t.phase = TouchPhase::Ended;
      it->endPending = false;
      touchesChanged_ = true;
    } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      // An ended finger has just been published, so it can go now, which frees its id for reuse.
      it = fingers_.erase(it);
      continue;
    } else {
      t.phase = TouchPhase::Stationary;
    }
    ++it;
  }
}

// Polls what SDL gives as a state rather than as events, and comes after the frame's events so
// that the touches they changed go out at once.
void InputPump::BeginFrame() {
  if (!pads_.empty()) {
    // With several pads, the one pushed furthest wins each axis. What the axes mean (steering,
    // or moving the focus) the game's pad navigation decides.
    struct Source {
      // One axis to poll: `sign` turns SDL's direction into the game's, and `deadZone` is a share
      // of the full push.
      PadAxis axis;
      SDL_GameControllerAxis sdl;
      float sign, deadZone;
    };
    constexpr Source kAxes[] = {
        {PadAxis::LeftX, SDL_CONTROLLER_AXIS_LEFTX, 1, 0.15f},
        {PadAxis::LeftY, SDL_CONTROLLER_AXIS_LEFTY, -1, 0.15f},  // SDL's y runs down
        {PadAxis::RightX, SDL_CONTROLLER_AXIS_RIGHTX, 1, 0.15f},
        {PadAxis::RightY, SDL_CONTROLLER_AXIS_RIGHTY, -1, 0.15f},
        {PadAxis::TriggerLeft, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1, 0.05f},
        {PadAxis::TriggerRight, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1, 0.05f}};
    for (const Source& s : kAxes) {
      float v = 0;
      for (auto& [id, pad] : pads_) {
        float x = s.sign * GamepadAxis(SDL_GameControllerGetAxis(pad, s.sdl), s.deadZone);
        // Compares by size and keeps the sign: 0.4 on one pad and -0.9 on another give -0.9. On a
        // tie the pad met first is kept.
        if (std::fabs(x) > std::fabs(v)) v = x;
      }
      input_->SetPadAxis(s.axis, v);
    }
  }
  if (!sensorTried_) OpenSensor();
  // SDL reports metres per second squared, away from the earth; the game reads g toward it.
  auto feed = [this](const float* a) {
    // A reading of one standard gravity along an axis becomes -1.
    input_->SetAcceleration(
        {-a[0] / SDL_STANDARD_GRAVITY, -a[1] / SDL_STANDARD_GRAVITY, -a[2] / SDL_STANDARD_GRAVITY});
  };
  bool tilt = false;
  // The device's own accelerometer comes before any pad's: once `tilt` is set, the loop below
  // skips the pads.
  if (accelerometer_) {
    float a[3] = {};
    if (SDL_SensorGetData(accelerometer_, a, 3) == 0) feed(a);
    tilt = true;
  }
  for (auto& [id, pad] : pads_) {
    // The first pad met with its sensor enabled supplies the tilt, so two pads do not overwrite
    // each other.
    if (tilt || !SDL_GameControllerIsSensorEnabled(pad, SDL_SENSOR_ACCEL)) continue;
    float a[3] = {};
    if (SDL_GameControllerGetSensorData(pad, SDL_SENSOR_ACCEL, a, 3) == 0) feed(a);
    tilt = true;
  }
  input_->SetHasAccelerometer(tilt);
  if (touchesChanged_) PublishTouches();
}

// Call once for each ImGui frame, before the frame starts, since it uses up the remembered
// presses.
void InputPump::FeedImGui() {
  if (!ImGui::GetCurrentContext()) return;
  ImGuiIO& io = ImGui::GetIO();
  for (int b = 0; b < 3; ++b) {
    // A click that began and ended between frames reads as down now, because it was pressed, and
    // as up on the next call, so ImGui sees both edges.
    io.MouseDown[b] = imguiPressed_[b] || imguiHeld_[b];
    imguiPressed_[b] = false;
  }
}

}  // namespace hy
