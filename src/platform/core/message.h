#pragma once

#include <string>
#include <variant>

namespace hy {

class GameObject;

// The one argument a message or a button action may carry.
using MessageArg = std::variant<std::monostate, int, float, std::string, GameObject*>;

}  // namespace hy
