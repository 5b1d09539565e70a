#pragma once

#include <functional>
#include <string>

namespace hy {

class Button;
class GameObject;
class InputField;
class Scene;

// A keyboard drawn on screen for typing with a gamepad: keys for digits, letters and a few
// marks, SHIFT (the next letter upper or lower case; the text starts with a capital), SPACE, DEL
// (the last character) and DONE, over a strip that shows the text as it stands. It is a Modal on a
// canvas above every other, so the pad's focus stays on its keys. Each key types into `field` as a
// player's typing would (the field's type and limit apply); DONE calls `close`. The keys are named
// `Key<c>` for a character c
// (`KeyA`, `Key1`), `KeyShift`, `KeySpace`, `KeyDelete` and `KeyDone`.
GameObject* BuildOnScreenKeyboard(Scene& scene, InputField& field, std::function<void()> close);

// The key the focus starts on: the first digit for a number, the first letter otherwise.
Button* FirstKey(GameObject& keyboard, const InputField& field);
// The key of that name on the keyboard, or null.
Button* FindKey(GameObject& keyboard, const std::string& name);

// `text` without its last character (a whole UTF-8 code point).
std::string WithoutLastCharacter(const std::string& text);

}  // namespace hy
