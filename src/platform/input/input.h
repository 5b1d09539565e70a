#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"

namespace hy {

// The keys the game and its scripts know. Names (KeyName) are what scripts write.
enum class Key : int {
  None = 0,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Space,
  Return,
  Escape,
  Backspace,
  Tab,
  Up,
  Down,
  Left,
  Right,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};

Key KeyFromName(const std::string& name);  // Key::None when unknown
std::string KeyName(Key key);

// A gamepad's controls, named by where they sit (the bottom face button is A whatever a pad
// prints on it). Names (PadButtonName, PadAxisName) are what scripts write.
enum class PadButton : int {
  A,
  B,
  X,
  Y,
  Back,
  Start,
  LeftShoulder,
  RightShoulder,
  LeftStick,
  RightStick,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};
enum class PadAxis : int { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };
// Which family of pad is in use, for the button glyphs shown on screen.
enum class PadFamily { Generic, Xbox, PlayStation, Nintendo };

PadButton PadButtonFromName(const std::string& name);  // PadButton::Count when unknown
std::string PadButtonName(PadButton button);
PadAxis PadAxisFromName(const std::string& name);  // PadAxis::Count when unknown
std::string PadAxisName(PadAxis axis);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

// Input state of one frame. The front end, a script, a test or the autopilot feed it; the
// frame loop samples it once at the start of each frame, and components read it.
class Input {
 public:
  // Feeding. Key events queue up and take effect at the next Sample, in order, so a press
  // and release within one frame still reads as down and up in that frame.
  // `fromPad`: the key stands for a pad's button (the back key, the driving keys), so it does
  // not hand the screen back to the keyboard.
  void PressKey(Key key, bool fromPad = false);
  void ReleaseKey(Key key);
  void ReleaseAllKeys();
  void SetMousePosition(Vec2 pixels);
  void PressMouse(int button);
  void ReleaseMouse(int button);
  void AddMouseDelta(Vec2 delta);
  void AddScroll(float notches);
  void SetTouches(std::vector<Touch> touches) {
    pendingTouches_ = std::move(touches);
    fed_ = true;
  }
  void SetAcceleration(Vec3 a) { acceleration_ = a; }
  // An analogue source such as a gamepad stick; it adds to the keys, clamped to [-1, 1].
  void SetExternalAxis(const std::string& axis, float value);
  // The same for a name written in the code: the driving axes, fed every frame, are told apart
  // where the call is compiled.
  template <size_t N>
  [[gnu::always_inline]] void SetExternalAxis(const char (&axis)[N], float value) {
    const std::string_view name(axis);
    if (name == "Horizontal")
      externalHorizontal_ = value;
    else if (name == "Vertical")
      externalVertical_ = value;
    else
      SetExternalAxis(std::string(name), value);
  }
  // True when a hardware keyboard is attached (desktop); touch devices report false.
  void SetHasKeyboard(bool v) { hasKeyboard_ = v; }
  // True while something measures the device's tilt (a pad's motion sensor on a desktop).
  void SetHasAccelerometer(bool v) { hasAccelerometer_ = v; }

  // A gamepad: buttons queue up like keys; axes hold their reading (sticks in [-1, 1], up and
  // right positive; triggers in [0, 1]) until set again.
  void PressPadButton(PadButton button);
  void ReleasePadButton(PadButton button);
  void SetPadAxis(PadAxis axis, float value);
  void SetPadFamily(PadFamily family) { padFamily_ = family; }

  // Frame step 1.
  void Sample(float unscaledDeltaTime);

  // Reading.
  bool GetKey(Key key) const { return held_[Index(key)]; }
  bool GetKeyDown(Key key) const { return down_[Index(key)]; }
  bool GetKeyUp(Key key) const { return up_[Index(key)]; }
  // "Horizontal" and "Vertical" ease toward the keys' direction as a stick would;
  // "Mouse X", "Mouse Y" and "Mouse ScrollWheel" report this frame's motion.
  float GetAxis(const std::string& axis) const;
  float GetAxisRaw(const std::string& axis) const;
  // The same for a name written in the code (see SetExternalAxis).
  template <size_t N>
  [[gnu::always_inline]] float GetAxis(const char (&axis)[N]) const {
    const std::string_view name(axis);
    if (name == "Horizontal") return std::clamp(horizontal_ + externalHorizontal_, -1.0f, 1.0f);
    if (name == "Vertical") return std::clamp(vertical_ + externalVertical_, -1.0f, 1.0f);
    return GetAxis(std::string(name));
  }
  bool GetMouseButton(int b) const { return Valid(b) && mouseHeld_[b]; }
  bool GetMouseButtonDown(int b) const { return Valid(b) && mouseDown_[b]; }
  bool GetMouseButtonUp(int b) const { return Valid(b) && mouseUp_[b]; }
  Vec2 mousePosition() const { return mouse_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  Touch GetTouch(int i) const;
  const std::vector<Touch>& touches() const { return touches_; }
  Vec3 acceleration() const { return acceleration_; }
  bool hasKeyboard() const { return hasKeyboard_; }
  bool hasAccelerometer() const { return hasAccelerometer_; }
  bool GetPadButton(PadButton b) const { return PadValid(b) && padHeld_[PadIndex(b)]; }
  bool GetPadButtonDown(PadButton b) const { return PadValid(b) && padDown_[PadIndex(b)]; }
  bool GetPadButtonUp(PadButton b) const { return PadValid(b) && padUp_[PadIndex(b)]; }
  float GetPadAxis(PadAxis a) const {
    return a == PadAxis::Count ? 0.0f : padAxes_[static_cast<size_t>(a)];
  }
  PadFamily padFamily() const { return padFamily_; }
  // True from a pad's button or a push of its stick until the next key, mouse button or touch:
  // the screen then shows the focus and the pad's button glyphs.
  bool padInUse() const { return padInUse_; }
  // True once any pad button or axis has been fed.
  bool padSeen() const { return padSeen_; }
  // The platform's back button, which is Escape on a keyboard.
  bool backPressed() const { return GetKeyDown(Key::Escape); }
  // The back key was handled (a panel closed): the rest of the frame no longer sees it.
  void ConsumeBack() { down_[Index(Key::Escape)] = false; }

 private:
  static size_t Index(Key k) { return static_cast<size_t>(k); }
  static size_t PadIndex(PadButton b) { return static_cast<size_t>(b); }
  static bool PadValid(PadButton b) { return static_cast<int>(b) >= 0 && b < PadButton::Count; }
  static bool Valid(int b) { return b >= 0 && b < 3; }
  float RawDirection(Key negA, Key negB, Key posA, Key posB) const;
  void EaseDrivingAxes(float dt);  // "Horizontal" and "Vertical" a frame on toward the keys
  struct KeyEvent {
    Key key;
    bool press;
    bool fromPad = false;
  };
  static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
  std::array<bool, kKeys> held_{}, down_{}, up_{};
  std::vector<KeyEvent> pending_;
  std::array<bool, 3> mouseHeld_{}, mouseDown_{}, mouseUp_{};
  std::vector<std::pair<int, bool>> pendingMouse_;
  Vec2 mouse_, mouseDelta_, pendingDelta_;
  float scroll_ = 0, pendingScroll_ = 0;
  std::vector<Touch> touches_, pendingTouches_;
  // Something was fed since the last Sample; and that Sample left nothing that lasts one frame
  // (no key, button or click that went down or up, no motion, no touch): while both hold, the
  // next Sample has only the eased axes to move.
  bool fed_ = true;
  bool settled_ = false;
  // The eased axes stand at +0 with none of their keys held: a Sample with nothing fed would
  // leave them exactly so, and does not ease them.
  bool axesAtRest_ = false;
  Vec3 acceleration_{0, 0, -1};
  float horizontal_ = 0, vertical_ = 0;
  // The two driving axes are fed and read every frame (a pad, the autopilot): they keep their
  // outside values here rather than in the map of the others.
  float externalHorizontal_ = 0, externalVertical_ = 0;
  std::unordered_map<std::string, float> external_;
  float External(const std::string& axis) const;
  static constexpr size_t kPadButtons = static_cast<size_t>(PadButton::Count);
  std::array<bool, kPadButtons> padHeld_{}, padDown_{}, padUp_{};
  struct PadEvent {
    PadButton button;
    bool press;
  };
  std::vector<PadEvent> pendingPad_;
  std::array<float, static_cast<size_t>(PadAxis::Count)> padAxes_{};
  bool padMoved_ = false;  // a stick pushed well off rest since the last Sample
  PadFamily padFamily_ = PadFamily::Generic;
  bool padInUse_ = false;
  bool padSeen_ = false;
  bool hasKeyboard_ = true;
  bool hasAccelerometer_ = false;
};

}  // namespace hy
