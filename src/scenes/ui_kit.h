#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/input/input.h"
#include "platform/ui/text_anchor.h"
#include "scenes/ui_layout.h"

namespace hy {

class Button;
class GameObject;
class Scene;
class Text;
class Transform;

// A button action that calls `f` on a component while the component lives, and does nothing
// once it is gone.
template <class C, class F>
std::function<void()> ButtonAction(C* component, F f) {
  Ref<C> ref(component);
  return [ref, f] {
    if (C* c = ref.get()) f(*c);
  };
}

// The game's look for menus, in one place so every scene matches.
namespace palette {
inline constexpr Color kBackdrop{0.09f, 0.12f, 0.17f, 1};
inline constexpr Color kPanel{0.13f, 0.17f, 0.24f, 0.94f};
inline constexpr Color kButton{0.96f, 0.62f, 0.11f, 1};
inline constexpr Color kButtonQuiet{0.27f, 0.33f, 0.43f, 1};
inline constexpr Color kLabel{0.96f, 0.96f, 0.96f, 1};
inline constexpr Color kDarkLabel{0.1f, 0.1f, 0.12f, 1};
inline constexpr Color kCoin{1.0f, 0.84f, 0.25f, 1};
}  // namespace palette

GameObject* MakeCanvas(Scene& scene, const std::string& name, int sortingOrder = 0);
// A rectangle of colour; `stretch` makes it fill its parent.
GameObject* MakePanel(Scene& scene, Transform& parent, const std::string& name, const Place& place,
                      Color color);
GameObject* MakeFullPanel(Scene& scene, Transform& parent, const std::string& name, Color color);
// A dialog's backdrop over the whole screen: it dims what lies under it and holds off its
// presses (a Modal); the dialog is its child.
GameObject* MakeVeil(Scene& scene, Transform& parent, const std::string& name, Color color);
Text* MakeLabel(Scene& scene, Transform& parent, const std::string& name, const std::string& text,
                const Place& place, int fontSize = 28, TextAnchor align = TextAnchor::MiddleCenter,
                Color color = palette::kLabel);
// A button named after its action, with a caption child named "<name>Label".
Button* MakeButton(Scene& scene, Transform& parent, const std::string& name,
                   const std::string& caption, const Place& place, std::function<void()> action,
                   Color color = palette::kButton);

// Makes `button` the panel's way back: the back key (Escape, a pad's B) presses it while it
// can be pressed. Returns it.
Button* AsBack(Button* button);
// Makes `button` one of the heads-up buttons the pad drives past (its focus never stops there,
// so the pad keeps driving); `padButton`, if given, presses it while driving. Returns it.
Button* PadDrivingButton(Button* button, std::optional<PadButton> padButton);

// The same widgets placed in a slot of the layout helper (ui_layout.h), for panels that cut
// their area into rows, columns and grids.
GameObject* PanelIn(Scene& scene, Transform& parent, const std::string& name, const Slot& slot,
                    Color color);
Text* LabelIn(Scene& scene, Transform& parent, const std::string& name, const std::string& text,
              const Slot& slot, int fontSize = 28, TextAnchor align = TextAnchor::MiddleCenter,
              Color color = palette::kLabel);
Button* ButtonIn(Scene& scene, Transform& parent, const std::string& name,
                 const std::string& caption, const Slot& slot, std::function<void()> action,
                 Color color = palette::kButton, int fontSize = 30);

}  // namespace hy
