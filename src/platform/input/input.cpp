/*
 * Gathers keyboard, mouse, touch and pad input between frames and turns it into state that holds
 * still for one frame, and maps controls to and from their names. Most feeding methods only append
 * to a pending queue or sum and set fed_. Sample then replays the queues into the held, down and
 * up arrays, settles whether the pad or the other devices own the on-screen hints, and eases the
 * two driving axes from the keys now held. Mouse position, pad axis readings and external axis
 * values skip the queues and can be read as soon as they are set.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace hy {

namespace {
// Indexed by the Key value, so the order must follow the enum: Key::Alpha0 is 27 and kNames[27] is
// "0". The assert below catches a missing or extra entry, but not two swapped ones.
constexpr const char* kNames[] = {
    "None",      "A",         "B",          "C",           "D",
    "E",         "F",         "G",          "H",           "I",
    "J",         "K",         "L",          "M",           "N",
    "O",         "P",         "Q",          "R",           "S",
    "T",         "U",         "V",          "W",           "X",
    "Y",         "Z",         "0",          "1",           "2",
    "3",         "4",         "5",          "6",           "7",
    "8",         "9",         "Space",      "Return",      "Escape",
    "Backspace", "Tab",       "Up",         "Down",        "Left",
    "Right",     "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt",   "RightAlt",  "F1",         "F2",          "F3",
    "F4",        "F5",        "F6",         "F7",          "F8",
    "F9",        "F10",       "F11",        "F12"};
static_assert(std::size(kNames) == static_cast<size_t>(Key::Count));

// Unlike kNames there is no "None" entry, because PadButton starts at a real button. Unknown names
// therefore map to Count.
constexpr const char* kPadButtonNames[] = {"A",
                                           "B",
                                           "X",
                                           "Y",
                                           "Back",
                                           "Start",
                                           "LeftShoulder",
                                           "RightShoulder",
                                           "LeftStick",
                                           "RightStick",
                                           "DpadUp",
                                           "DpadDown",
                                           "DpadLeft",
                                           "DpadRight"};
static_assert(std::size(kPadButtonNames) == static_cast<size_t>(PadButton::Count));
constexpr const char* kPadAxisNames[] = {"LeftX",  "LeftY",       "RightX",
                                         "RightY", "TriggerLeft", "TriggerRight"};
static_assert(std::size(kPadAxisNames) == static_cast<size_t>(PadAxis::Count));

// Ignores case. The casts matter because tolower is undefined for negative char values.
bool SameName(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  // Both strings must end together, so "Dpad" does not match "DpadUp".
  return i == a.size() && !b[i];
}

// A digital axis that behaves like a stick: moves toward the target at `sensitivity` per second,
// falls back at `gravity`, and snaps through zero when the direction flips.
float EaseAxis(float current, float target, float dt) {
  // In full deflections per second: at dt = 0.1 the axis moves 0.3, and going from 0 to 1 takes a
  // third of a second.
  constexpr float sensitivity = 3.0f, gravity = 3.0f;
  if (target != 0.0f) {
    // With current 0.6, target -1 and dt 0.1 the result is -0.3, not 0.3: a reversal is felt in
    // the same frame.
    if (current != 0.0f && (current > 0.0f) != (target > 0.0f)) current = 0.0f;
    return mathf::MoveTowards(current, target, sensitivity * dt);
  }
  return mathf::MoveTowards(current, 0.0f, gravity * dt);
}
}  // namespace

Key KeyFromName(const std::string& name) {
  std::string lower;
  for (char c : name)
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto eq = [&](const char* n) {
    std::string l;
    for (const char* p = n; *p; ++p)
      l += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    return l == lower;
  };
  // Starts at 1 to skip "None", which still yields Key::None through the final return.
  for (size_t i = 1; i < std::size(kNames); ++i)
    if (eq(kNames[i])) return static_cast<Key>(i);
  if (lower == "enter") return Key::Return;
  // "back" gives Escape, while "backspace" has already matched its own entry in the table.
  if (lower == "esc" || lower == "back") return Key::Escape;
  if (lower == "uparrow") return Key::Up;
  if (lower == "downarrow") return Key::Down;
  if (lower == "leftarrow") return Key::Left;
  if (lower == "rightarrow") return Key::Right;
  if (lower == "shift") return Key::LeftShift;
  return Key::None;
}

std::string KeyName(Key key) {
  // A negative value becomes a huge size_t, so this one bound check covers both ends of the range
  // as well as Count.
  size_t i = static_cast<size_t>(key);
  return i < std::size(kNames) ? kNames[i] : "None";
}

PadButton PadButtonFromName(const std::string& name) {
  for (size_t i = 0; i < std::size(kPadButtonNames); ++i)
    if (SameName(name, kPadButtonNames[i])) return static_cast<PadButton>(i);
  return PadButton::Count;
}

std::string PadButtonName(PadButton b) {
  size_t i = static_cast<size_t>(b);
  return i < std::size(kPadButtonNames) ? kPadButtonNames[i] : "None";
}

PadAxis PadAxisFromName(const std::string& name) {
  for (size_t i = 0; i < std::size(kPadAxisNames); ++i)
    if (SameName(name, kPadAxisNames[i])) return static_cast<PadAxis>(i);
  return PadAxis::Count;
}

std::string PadAxisName(PadAxis a) {
  size_t i = static_cast<size_t>(a);
  return i < std::size(kPadAxisNames) ? kPadAxisNames[i] : "None";
}

void Input::PressPadButton(PadButton b) {
  if (!PadValid(b)) return;
  pendingPad_.push_back({b, true});
  padSeen_ = true;
  fed_ = true;
}
void Input::ReleasePadButton(PadButton b) {
  if (PadValid(b)) pendingPad_.push_back({b, false});
  fed_ = true;
}
void Input::SetPadAxis(PadAxis a, float value) {
  // NaN would pass through the clamp unchanged and stay stored, so it is dropped and the previous
  // reading stands.
  if (a == PadAxis::Count || std::isnan(value)) return;
  const bool trigger = a == PadAxis::TriggerLeft || a == PadAxis::TriggerRight;
  value = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
  // Only a real push says the player took the pad up: a stick drifting near rest does not.
  if (std::fabs(value) >= 0.5f) padMoved_ = fed_ = true;
  // Stored directly for GetPadAxis. A weak reading such as 0.3 leaves fed_ alone, since Sample
  // uses only padMoved_ and never the readings themselves.
  padAxes_[static_cast<size_t>(a)] = value;
  padSeen_ = true;
}

void Input::PressKey(Key key, bool fromPad) {
  // None and Count never enter the queue; Count would index one past the end of held_ when Sample
  // replays it.
  if (key != Key::None && key != Key::Count) pending_.push_back({key, true, fromPad});
  fed_ = true;
}
void Input::ReleaseKey(Key key) {
  if (key != Key::None && key != Key::Count) pending_.push_back({key, false});
  fed_ = true;
}
// Queues the releases instead of clearing held_, so the next Sample still reports an up edge for
// each key.
void Input::ReleaseAllKeys() {
  for (size_t i = 1; i < kKeys; ++i)
    if (held_[i]) pending_.push_back({static_cast<Key>(i), false});
  fed_ = true;
}
void Input::SetMousePosition(Vec2 p) {
  // Leaves fed_ alone because Sample does nothing with the position.
  mouse_ = p;
}
void Input::PressMouse(int b) {
  if (Valid(b)) pendingMouse_.push_back({b, true});
  fed_ = true;
}
void Input::ReleaseMouse(int b) {
  if (Valid(b)) pendingMouse_.push_back({b, false});
  fed_ = true;
}
void Input::AddMouseDelta(Vec2 d) {
  // Adds up, so several motions reported between two Samples count as one total.
  pendingDelta_ = pendingDelta_ + d;
  fed_ = true;
}
void Input::AddScroll(float n) {
  pendingScroll_ += n;
  fed_ = true;
}

namespace {
template <size_t N>
bool AnySet(const std::array<bool, N>& flags) {
  return std::find(flags.begin(), flags.end(), true) != flags.end();
}
// Exactly as a Sample with nothing fed leaves it (+0, not -0).
bool Rest(float v) {
  return std::bit_cast<uint32_t>(v) == 0;
}
}  // namespace

void Input::Sample(float dt) {
  if (!fed_ && settled_) {
    // All the full pass below would do now: the keys and buttons stay as they are held.
    if (!axesAtRest_) EaseDrivingAxes(dt);
    return;
  }
  fed_ = false;
  down_.fill(false);
  up_.fill(false);
  // Edges are judged against held_ as it changes. A press then release of an idle key sets both
  // down_ and up_ and ends not held; a repeated press of a held key sets no new down_.
  for (const KeyEvent& e : pending_) {
    size_t i = Index(e.key);
    if (e.press && !held_[i]) down_[i] = true;
    if (!e.press && held_[i]) up_[i] = true;
    held_[i] = e.press;
  }
  // Has to be worked out before the queue is cleared. Releases do not count as use of the
  // keyboard.
  const bool keyPressed = std::any_of(pending_.begin(), pending_.end(),
                                      [](const KeyEvent& e) { return e.press && !e.fromPad; });
  pending_.clear();

  padDown_.fill(false);
  padUp_.fill(false);
  // A strong stick push counts like a button press, even when no button event is queued.
  bool padPressed = padMoved_;
  for (const PadEvent& e : pendingPad_) {
    size_t i = PadIndex(e.button);
    if (e.press && !padHeld_[i]) padDown_[i] = true, padPressed = true;
    if (!e.press && padHeld_[i]) padUp_[i] = true;
    padHeld_[i] = e.press;
  }
  pendingPad_.clear();
  padMoved_ = false;

  mouseDown_.fill(false);
  mouseUp_.fill(false);
  // The button can index the arrays unchecked because PressMouse and ReleaseMouse queue only 0 to
  // 2.
  for (auto [b, press] : pendingMouse_) {
    if (press && !mouseHeld_[b]) mouseDown_[b] = true;
    if (!press && mouseHeld_[b]) mouseUp_[b] = true;
    mouseHeld_[b] = press;
  }
  // Read before the queue is cleared and before Began turns into Stationary below. A mouse release
  // counts here too.
  const bool pointerPressed =
      !pendingMouse_.empty() ||
      std::any_of(pendingTouches_.begin(), pendingTouches_.end(),
                  [](const Touch& t) { return t.phase == TouchPhase::Began; });
  pendingMouse_.clear();
  mouseDelta_ = pendingDelta_;
  pendingDelta_ = {};
  scroll_ = pendingScroll_;
  pendingScroll_ = 0;
  // Readers get the phases as fed; the pending list is then aged for the next frame. Without a new
  // SetTouches, a finger that Began reads Stationary next time, and one that Ended is gone.
  touches_ = pendingTouches_;
  // A touch reported as began or ended is only that for one frame.
  for (Touch& t : pendingTouches_)
    if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved)
      t.phase = TouchPhase::Stationary;
  pendingTouches_.erase(std::remove_if(pendingTouches_.begin(), pendingTouches_.end(),
                                       [](const Touch& t) {
                                         return t.phase == TouchPhase::Ended ||
                                                t.phase == TouchPhase::Canceled;
                                       }),
                        pendingTouches_.end());
  for (Touch& t : pendingTouches_)
    t.deltaPosition = {};

  // The pad takes over the screen's hints on its own press; a key, a click or a touch hands
  // them back. The keys a pad stands for do not count.
  if (padPressed)
    padInUse_ = true;
  else if (pointerPressed || keyPressed)
    padInUse_ = false;

  // Must follow the key replay, since the direction comes from held_.
  EaseDrivingAxes(dt);

  // A key press sets down_, so this stays false and the next Sample runs in full to clear the edge
  // even if nothing is fed. Only the Sample after that can take the short path, with the key still
  // held.
  settled_ = !AnySet(down_) && !AnySet(up_) && !AnySet(padDown_) && !AnySet(padUp_) &&
             !AnySet(mouseDown_) && !AnySet(mouseUp_) && Rest(mouseDelta_.x) &&
             Rest(mouseDelta_.y) && Rest(scroll_) && touches_.empty() && pendingTouches_.empty();
}

// Runs on both paths of Sample, so a held key keeps easing its axis in frames where nothing is
// fed.
void Input::EaseDrivingAxes(float dt) {
  const float h = RawDirection(Key::Left, Key::A, Key::Right, Key::D);
  const float v = RawDirection(Key::Down, Key::S, Key::Up, Key::W);
  horizontal_ = EaseAxis(horizontal_, h, dt);
  vertical_ = EaseAxis(vertical_, v, dt);
  // Eased toward 0 from +0, an axis stays +0 (the frame time is never negative).
  axesAtRest_ = h == 0 && v == 0 && Rest(horizontal_) && Rest(vertical_);
}

// Gives -1, 0 or 1. Two keys for the same side count once, and opposite sides cancel: Left with D
// gives 0.
float Input::RawDirection(Key negA, Key negB, Key posA, Key posB) const {
  float v = 0;
  if (GetKey(posA) || GetKey(posB)) v += 1;
  if (GetKey(negA) || GetKey(negB)) v -= 1;
  return v;
}

// The value is kept until set again and is not clamped here; the readers clamp after adding the
// keys.
void Input::SetExternalAxis(const std::string& axis, float value) {
  if (axis == "Horizontal")
    externalHorizontal_ = value;
  else if (axis == "Vertical")
    externalVertical_ = value;
  else
    external_[axis] = value;
}

float Input::External(const std::string& axis) const {
  if (axis == "Horizontal") return externalHorizontal_;
  if (axis == "Vertical") return externalVertical_;
  auto it = external_.find(axis);
  // Uses find so that asking for an unknown axis reads 0 without adding an entry.
  return it == external_.end() ? 0.0f : it->second;
}

// Keys and external value are summed, then clamped: Right held with 0.5 gives 1, Left held with
// 0.5 gives -0.5. The mouse axes are scaled by 0.1 but not clamped, so a delta of 25 reads 2.5.
float Input::GetAxisRaw(const std::string& axis) const {
  if (axis == "Horizontal")
    return std::clamp(RawDirection(Key::Left, Key::A, Key::Right, Key::D) + externalHorizontal_,
                      -1.0f, 1.0f);
  else if (axis == "Vertical")
    return std::clamp(RawDirection(Key::Down, Key::S, Key::Up, Key::W) + externalVertical_, -1.0f,
                      1.0f);
  else if (axis == "Mouse X")
    return mouseDelta_.x * 0.1f;
  else if (axis == "Mouse Y")
    return mouseDelta_.y * 0.1f;
  else if (axis == "Mouse ScrollWheel")
    return scroll_ * 0.1f;
  return std::clamp(External(axis), -1.0f, 1.0f);
}

// Only the keys' share is eased; the external value is added at full strength at once. Other names
// read the same as in GetAxisRaw.
float Input::GetAxis(const std::string& axis) const {
  if (axis == "Horizontal") return std::clamp(horizontal_ + externalHorizontal_, -1.0f, 1.0f);
  if (axis == "Vertical") return std::clamp(vertical_ + externalVertical_, -1.0f, 1.0f);
  return GetAxisRaw(axis);
}

Touch Input::GetTouch(int i) const {
  // An index out of range gives a default Touch, whose phase is Began, so callers must compare
  // with touchCount() to tell it from a real one.
  if (i < 0 || i >= touchCount()) return {};
  return touches_[static_cast<size_t>(i)];
}

}  // namespace hy
