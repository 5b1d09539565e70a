#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "app/window/ui_pointer.h"
#include "platform/core/math.h"
#include "platform/input/input.h"

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Sensor;

namespace hy {

class Scene;

// The game key for an SDL scancode; Key::None for keys the game does not know.
Key KeyFromScancode(int scancode);
// The game's name for an SDL pad button; PadButton::Count for buttons the game does not use.
PadButton PadButtonFromSdl(int button);
// The game key an SDL pad button stands for while driving: the d-pad steers like the arrows, A
// is the handbrake (Space), X toggles reverse (R), Y changes the camera (C), the left shoulder
// sounds the horn (H) and B, Back and Start are the back key (Escape).
Key KeyFromGamepadButton(int button);
// The family of an SDL pad type, for the glyphs drawn on screen.
PadFamily PadFamilyFromSdl(int type);
// A stick or trigger reading in [-1, 1] with the dead zone around rest taken out.
float GamepadAxis(int16_t raw, float deadZone = 0.15f);

// Carries SDL's events into the game's input (keys, mouse, touches, gamepads, tilt), into ImGui
// (when it runs) and to the PointerEvents widgets under the pointer.
class InputPump {
 public:
  explicit InputPump(Input& input) : input_(&input) {}
  ~InputPump();
  InputPump(const InputPump&) = delete;
  InputPump& operator=(const InputPump&) = delete;

  // Window points to screen pixels: the window's size in its own units and its drawable size.
  void SetWindowSize(int windowW, int windowH, int drawableW, int drawableH);
  Vec2 screenSize() const { return {static_cast<float>(drawW_), static_cast<float>(drawH_)}; }

  // What the rest of the window knows when an event arrives.
  struct Context {
    const Scene* scene = nullptr;  // where pointer presses land
    bool typing = false;           // a text field has the keyboard: keys stay out of the game
    bool popupOpen = false;        // a drop-down list is open: it owns the pointer
  };
  enum class Outcome { None, Quit, Resized, ToggleFullScreen, Minimized, Restored, FocusLost };
  Outcome Handle(const SDL_Event& e, const Context& ctx);

  // Once a frame, before the game's: gamepad sticks and triggers, tilt, the touch list.
  void BeginFrame();
  // Right before ImGui starts a frame: the mouse buttons it should see. A click shorter than a
  // frame (a press and its release between two frames) still reaches it as one.
  void FeedImGui();

  // Where the mouse is, in screen pixels from the bottom-left corner.
  std::optional<Vec2> mouse() const { return mouse_; }
  PointerRouter& router() { return router_; }
  int gamepads() const { return static_cast<int>(pads_.size()); }

 private:
  Vec2 FromWindow(float x, float y) const;
  Vec2 FromTouch(float x, float y) const;
  int FingerSlot(int64_t finger);
  void OpenGamepad(int deviceIndex);
  void OpenSensor();
  void PublishTouches();

  Input* input_;
  int windowW_ = 1, windowH_ = 1, drawW_ = 1, drawH_ = 1;
  std::optional<Vec2> mouse_;
  PointerRouter router_;
  bool imguiPressed_[3] = {};  // presses seen since the last ImGui frame
  bool imguiHeld_[3] = {};
  std::map<int32_t, _SDL_GameController*> pads_;  // by joystick instance id
  _SDL_Sensor* accelerometer_ = nullptr;
  bool sensorTried_ = false;
  // A finger on the screen, as SDL numbers it and as the game sees it.
  struct Finger {
    int64_t sdlId;
    Touch touch;
    bool endPending = false;  // lifted in the frame it touched down: ends in the next one
  };
  std::vector<Finger> fingers_;
  bool touchesChanged_ = false;
};

}  // namespace hy
