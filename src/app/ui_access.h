#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace hy {

class Game;
class GameObject;
class Scene;

enum class ClickResult { Clicked, NotInteractable, NotAButton, NotFound };

// Presses the visible button named `name`, as a player's tap would.
ClickResult ClickByName(Scene& scene, const std::string& name);

// The text an object shows: a label, a 3D label or a text field's contents.
std::optional<std::string> WidgetText(const GameObject& object);

// Prints the visible interface: one line per object, indented by depth, with its widgets.
void DumpUi(Game& game, std::ostream& out);

}  // namespace hy
