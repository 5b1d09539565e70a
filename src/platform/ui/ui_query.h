#pragma once

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace hy {

// Look-ups over the visible interface, for scripts, tests and the --dump-ui listing. "Visible"
// means active in the hierarchy; within the visible interface a widget's name is unique.

// True when the object carries any widget: Button, Toggle, Slider, Dropdown, InputField,
// PointerEvents, Text, TextMesh or Image.
bool HasWidget(const GameObject& object);

// The first visible object named `name` that carries a W, and that W; null when none does.
template <class W>
W* FindWidget(const Scene& scene, const std::string& name) {
  for (const auto& o : scene.objects())
    if (o->name == name && o->alive() && o->activeInHierarchy())
      if (W* w = o->GetComponent<W>()) return w;
  return nullptr;
}

// The first visible object named `name` that has a RectTransform or a widget.
GameObject* FindVisibleUi(const Scene& scene, const std::string& name);

// Every visible object that has a RectTransform or a widget, in scene order.
std::vector<GameObject*> VisibleUi(const Scene& scene);

// `text` in double quotes on one line (newlines as \n, quotes and backslashes escaped), so a
// listing stays one line per object and reads back by splitting on the quotes.
std::string Quoted(const std::string& text);

// One line naming the object's widgets and their values, such as `Button "Play" [interactable]`,
// `Text "1,400 $"`, `Toggle on` or `Slider 0.5`; parts are joined by "; ". Empty when the object
// has no widget.
std::string DescribeWidget(const GameObject& object);

}  // namespace hy
