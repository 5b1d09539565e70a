/*
 * Checks how window, touch and gamepad input becomes the game's keys, axes and touches. The first
 * test calls the mapping functions directly on tables of inputs; the others open a windowed game,
 * push events through its front end or a virtual SDL pad, run frames, and read the result from the
 * game's Input. Nothing pushed is expected to show before a frame has run, so each step is push,
 * then frames, then check. The last test goes on to count pixels in a captured picture, to see
 * where the focus ring is drawn.
 */
#include "app/window/input_pump.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "window_fixture.h"

namespace hy {
namespace {

TEST(InputMapping, ScancodesAndGamepadButtonsBecomeTheGamesKeys) {
  // SDL numbers its digit scancodes 1 to 9 and then 0, so the rows for 0, 1 and 9 catch a mapping
  // that takes 0 to come first. Caps Lock stands for the keys the game has no use for, which must
  // give None.
  struct Case {
    int scancode;
    Key key;
  } keys[] = {
      {SDL_SCANCODE_A, Key::A},
      {SDL_SCANCODE_Z, Key::Z},
      {SDL_SCANCODE_0, Key::Alpha0},
      {SDL_SCANCODE_1, Key::Alpha1},
      {SDL_SCANCODE_9, Key::Alpha9},
      {SDL_SCANCODE_F1, Key::F1},
      {SDL_SCANCODE_F12, Key::F12},
      {SDL_SCANCODE_UP, Key::Up},
      {SDL_SCANCODE_RIGHT, Key::Right},
      {SDL_SCANCODE_SPACE, Key::Space},
      {SDL_SCANCODE_KP_ENTER, Key::Return},
      {SDL_SCANCODE_AC_BACK, Key::Escape},
      {SDL_SCANCODE_RSHIFT, Key::RightShift},
      {SDL_SCANCODE_CAPSLOCK, Key::None},
  };
  for (const Case& c : keys)
    EXPECT_EQ(KeyFromScancode(c.scancode), c.key)
        << SDL_GetScancodeName(static_cast<SDL_Scancode>(c.scancode));

  struct Pad {
    int button;
    Key key;
  } pads[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left},
      {SDL_CONTROLLER_BUTTON_A, Key::Space},
      {SDL_CONTROLLER_BUTTON_X, Key::R},
      {SDL_CONTROLLER_BUTTON_Y, Key::C},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::H},
      {SDL_CONTROLLER_BUTTON_START, Key::Escape},
      {SDL_CONTROLLER_BUTTON_B, Key::Escape},
      {SDL_CONTROLLER_BUTTON_GUIDE, Key::None},
  };
  for (const Pad& p : pads)
    EXPECT_EQ(KeyFromGamepadButton(p.button), p.key) << p.button;

  // The values fit a dead zone of about 0.15 with a straight ramp from its edge to full travel.
  // 4000 is 0.12 of the range and reads 0; 18842 is 0.575, and (0.575 - 0.15) / 0.85 gives 0.5.
  // Both extremes must reach a full 1, though the negative side has one step more.
  struct Stick {
    int16_t raw;
    float value;
  } sticks[] = {{0, 0},     {4000, 0},    {-4000, 0},
                {32767, 1}, {-32768, -1}, {static_cast<int16_t>(16384 + 2458), 0.5f}};
  for (const Stick& s : sticks)
    EXPECT_NEAR(GamepadAxis(s.raw), s.value, 1e-3) << s.raw;
}

TEST(WindowInput, KeysAndTheMouseReachTheGameThroughTheWindow) {
  test::WindowedGame w;
  ASSERT_TRUE(w.opened) << w.error;
  w.Open("Empty", [](Scene&) {});
  Input& in = w.game.input();
  w.front.PushKey(Key::Up, true);
  w.front.PushMouseMove({100, 50});
  w.front.PushMouseButton({100, 50}, true);
  w.Frames(1);
  EXPECT_TRUE(in.GetKeyDown(Key::Up));
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  EXPECT_NEAR(in.mousePosition().x, 100, 1);
  EXPECT_NEAR(in.mousePosition().y, 50, 1);  // from the bottom, as the game measures
  // No new event arrives for this frame: the key stays held, but its down edge must last a single
  // frame.
  w.Frames(1);
  EXPECT_TRUE(in.GetKey(Key::Up));
  EXPECT_FALSE(in.GetKeyDown(Key::Up));

  // A key held when the window loses the focus would never see its release: it is let go.
  SDL_Event e{};
  // SDL_PushEvent copies the event, so a local will do. Its window id stays zero, so the focus
  // loss has to count without naming a window.
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
  w.Frames(1);
  EXPECT_FALSE(in.GetKey(Key::Up));
  // Letting go must also raise the release edge, so code waiting for key-up is told.
  EXPECT_TRUE(in.GetKeyUp(Key::Up));
}

TEST(WindowInput, TouchesGoThroughTheirPhasesFrameByFrame) {
  test::WindowedGame w;
  ASSERT_TRUE(w.opened) << w.error;
  w.Open("Empty", [](Scene&) {});
  Input& in = w.game.input();
  w.front.PushFinger(77, {100, 100}, Frontend::FingerPhase::Down);
  w.Frames(1);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(in.GetTouch(0).fingerId, 0);  // small ids, whatever SDL numbers its fingers
  EXPECT_NEAR(in.GetTouch(0).position.y, 100, 1);
  // Finger 77 moves from x 100 to 130, which gives the delta of 30 below, while a second finger
  // lands in the same frame and takes the next id, 1.
  w.front.PushFinger(77, {130, 100}, Frontend::FingerPhase::Move);
  w.front.PushFinger(5, {300, 200}, Frontend::FingerPhase::Down);
  w.Frames(1);
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_NEAR(in.GetTouch(0).deltaPosition.x, 30, 1);
  EXPECT_EQ(in.GetTouch(1).fingerId, 1);
  w.Frames(1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
  w.front.PushFinger(77, {130, 100}, Frontend::FingerPhase::Up);
  // A lifted finger stays in the list for one frame as Ended. Only on the next frame does it drop
  // out, leaving finger 5 alone.
  w.Frames(1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  w.Frames(1);
  ASSERT_EQ(in.touchCount(), 1);

  // A tap that lifts within one frame is still seen landing, then lifting.
  w.front.PushFinger(9, {50, 60}, Frontend::FingerPhase::Down);
  // Both events wait for the same frame, so the lift has to be held back until the following one;
  // otherwise Began would never be seen. The new touch is second in the list yet has id 0, as
  // finger 5 still holds id 1: index and id are not interchangeable.
  w.front.PushFinger(9, {50, 60}, Frontend::FingerPhase::Up);
  w.Frames(1);
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Began);
  EXPECT_EQ(in.GetTouch(1).fingerId, 0);  // the lifted finger's id is free again
  w.Frames(1);
  EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Ended);
}

TEST(WindowInput, AGamepadSteersDrivesAndPressesKeys) {
  // SDL ignores pads while none of its windows has the keyboard, and an offscreen window never
  // gets it.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  test::WindowedGame w;
  ASSERT_TRUE(w.opened) << w.error;
  w.Open("Empty", [](Scene&) {});
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  // The test needs its own handle to set the virtual pad's axes and buttons.
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  w.Frames(2);
  EXPECT_EQ(w.front.gamepads(), 1);

  Input& in = w.game.input();
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
  // SDL applies a virtual pad's new state only when it next updates its joysticks, so the change
  // is given two frames to arrive.
  w.Frames(2);
  EXPECT_NEAR(in.GetAxisRaw("Horizontal"), -1, 1e-3);
  EXPECT_NEAR(in.GetAxisRaw("Vertical"), 1, 1e-3);
  EXPECT_TRUE(in.GetKey(Key::Space));

  // Only the button is released here. The stick is left hard over, so the zero axis checked below
  // does not come from the test centring it.
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(index);
  w.Frames(2);
  EXPECT_EQ(w.front.gamepads(), 0);
  EXPECT_EQ(in.GetAxisRaw("Horizontal"), 0);  // a pad unplugged mid-turn lets go of the wheel
  EXPECT_FALSE(in.GetKey(Key::Space));
}

}  // namespace
}  // namespace hy

namespace hy {
namespace {

// Pixels of the focus ring's yellow in a band of rows, across the whole width.
int RingPixels(const Picture& p, int rowFrom, int rowTo) {
  int n = 0;
  // The band is half open and clamped to the picture, so a band reaching past the top or bottom
  // counts only rows that exist.
  for (int y = std::max(0, rowFrom); y < std::min(p.height, rowTo); ++y)
    for (int x = 0; x < p.width; ++x) {
      const uint8_t* px = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
      // The upper limit on green and the low one on blue keep white out, and the floor on red
      // keeps out the buttons' own dark blue-grey.
      if (px[0] > 235 && px[1] > 200 && px[1] < 235 && px[2] < 100) ++n;
    }
  return n;
}

TEST(WindowInput, AVirtualPadMovesTheFocusPressesAndTheWindowShowsIt) {
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // With canvas scaling off below, one canvas unit is one pixel, so button positions turn directly
  // into picture rows: y 200 to 260 becomes rows 100 to 160 of 360.
  test::WindowedGame w(640, 360);
  ASSERT_TRUE(w.opened) << w.error;
  int upper = 0, lower = 0;
  w.Open("Menu", [&](Scene& s) {
    GameObject* c = s.CreateObject("Canvas");
    c->AddComponent<RectTransform>()->Stretch();
    c->AddComponent<Canvas>()->scaleWithScreen = false;
    auto button = [&](const char* name, float y, int& count) {
      GameObject* o = s.CreateObject(name, &c->transform);
      auto* rt = o->AddComponent<RectTransform>();
      // Anchors and pivot all sit at the lower left, so the anchored position is the button's
      // lower left corner on the canvas.
      rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
      rt->anchoredPosition = {220, y};
      rt->sizeDelta = {200, 60};
      o->AddComponent<Image>()->color = {0.27f, 0.33f, 0.43f, 1};
      // The count refers to a counter of the test itself, so the listener can still use it after
      // this builder has returned.
      o->AddComponent<Button>()->onClick.AddListener([&count] { ++count; });
    };
    // The centres are at y 230 and 90, which is 50 and 90 away from the middle.
    button("Upper", 200, upper);  // nearer the middle (y 180): the focus starts here
    button("Lower", 60, lower);
  });
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  w.Frames(2);
  // Rows from the top: the upper button covers 100-160, the lower one 240-300.
  EXPECT_EQ(RingPixels(w.front.Capture(), 80, 180), 0);  // no pad used yet: no ring

  // Press and release each get frames of their own, so two taps in a row count as two presses and
  // not as one long hold.
  auto tap = [&](int button) {
    SDL_JoystickSetVirtualButton(pad, button, 1);
    w.Frames(2);
    SDL_JoystickSetVirtualButton(pad, button, 0);
    w.Frames(2);
  };
  tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // shows the focus where it starts
  Picture first = w.front.Capture();
  // Each band reaches 20 rows beyond its button on both sides to take in a ring drawn outside the
  // edge, and the two bands do not overlap.
  EXPECT_GT(RingPixels(first, 80, 180), 100);
  EXPECT_EQ(RingPixels(first, 220, 320), 0);
  // The first tap only revealed the focus; this one moves it, and the ring must leave the upper
  // button entirely.
  tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  Picture second = w.front.Capture();
  EXPECT_EQ(RingPixels(second, 80, 180), 0);
  EXPECT_GT(RingPixels(second, 220, 320), 100);
  tap(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(lower, 1);
  EXPECT_EQ(upper, 0);
  EXPECT_FALSE(w.game.input().GetKey(Key::Space));  // in a menu A presses, it does not brake

  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(index);
}

}  // namespace
}  // namespace hy
