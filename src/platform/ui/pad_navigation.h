#pragma once

#include <array>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/input/input.h"
#include "platform/ui/rect.h"

namespace hy {

class Game;
class InputField;
class Selectable;

// Marks widgets the pad's focus passes over: a driving screen's heads-up controls (pause, camera,
// the phone), which the pad drives past, and an advert banner. While only such widgets show, the
// pad drives.
class PadPassesOver : public Component {};

// A heads-up button the pad presses while it drives (the focus passes over it): `button` goes
// down, the button is pressed, when it can be.
class PadShortcut : public Component {
 public:
  PadButton button = PadButton::RightShoulder;
};

// Marks the widget the pad's focus goes to when its panel or dialog comes into sight, instead of
// the one nearest where the focus was: a dialog's safe answer, so a second press of A does not
// erase what the first one only asked about.
class FocusFirst : public Component {};

// A widget the pad can move the focus to, and where it is on screen.
struct FocusTarget {
  Selectable* widget = nullptr;
  Rect rect;
};

// The widgets a pad can reach now: interactable and visible, with a rectangle on screen, not
// under a shown Modal, not covered by what is drawn over their middle, and not under a
// PadPassesOver. In drawing order.
std::vector<FocusTarget> FocusTargets(const Scene& scene, Vec2 screenSize);

// Of `targets`, the one nearest `from` in `direction` (a unit step along x or y, y up): of those
// in line (overlapping `from` across the push) the nearest along it; else the distance along
// counts once and the sideways offset three times. Null when none lies that way.
Selectable* NearestInDirection(const std::vector<FocusTarget>& targets, const Rect& from,
                               Vec2 direction);

// Lets a gamepad run the interface, once a frame right after the input is sampled. While
// focusable widgets show (a menu, a pause menu, a dialog) the d-pad and left stick move the
// focus, A presses (buttons, toggles; a drop-down steps to its next entry; a text field opens
// the on-screen keyboard), left and right adjust a focused slider or drop-down, and B, Back and
// Start are the back key. Otherwise the pad drives: the d-pad is the arrows, A the handbrake,
// X reverse, Y the camera, the left shoulder the horn, the left stick steers, the triggers
// drive and brake, and the other buttons press the heads-up buttons that take them
// (PadShortcut).
class PadNavigator {
 public:
  void Step(Game& game);
  Selectable* focused() const;
  bool navigating() const { return navigating_; }
  // The key a pad button stands for while driving (Key::None for the buttons that stand for
  // none).
  static Key DrivingKey(PadButton button);

 private:
  void Navigate(Game& game, const std::vector<FocusTarget>& targets);
  void Drive(Game& game);
  void Focus(Selectable* widget);
  void Move(Vec2 direction, const std::vector<FocusTarget>& targets);
  void Submit(Game& game, Selectable& widget);
  void Adjust(Selectable& widget, int step);
  void OpenKeyboard(Game& game, InputField& field);
  void CloseKeyboard(bool endEdit);

  Ref<Selectable> focus_;
  const Scene* scene_ = nullptr;  // the scene of the last step
  Rect lastRect_;                 // where the focus was, to pick its nearest heir when it goes away
  bool hadFocus_ = false;
  bool navigating_ = false;
  bool shown_ = false;  // the pad was in use at the last step, so the focus showed
  // The held direction of the d-pad or stick, and when it next repeats.
  Vec2 heldDirection_;
  float repeatAt_ = 0;
  float heldFor_ = 0;
  // The keys this pad holds down for driving, to let go of when driving stops.
  std::array<bool, static_cast<size_t>(PadButton::Count)> drivingHeld_{};
  // Widgets that had the focus when a panel or dialog opened over them or in their place, the
  // latest last: when the focus's widget goes away (its panel closed), the latest of them a
  // player can reach again takes the focus back.
  std::vector<Ref<Selectable>> covered_;
  // The widgets in reach at the last step (only compared, never followed).
  std::vector<const Selectable*> seen_;
  Ref<GameObject> keyboard_;  // the on-screen keyboard, while it shows
  Ref<InputField> typingInto_;
};

}  // namespace hy
