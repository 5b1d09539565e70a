#pragma once

#include <functional>
#include <string>

#include "platform/core/math.h"
#include "platform/ui/text_anchor.h"

namespace hy {

class Button;
class GameObject;
class Scene;
class Text;
class Transform;

// The widgets the local services draw their screens with: the game's own UI objects, laid out in
// the 1280×720 canvas units every scene uses.
namespace service_views {

inline constexpr Color kShade{0.02f, 0.03f, 0.05f, 0.92f};
inline constexpr Color kCard{0.13f, 0.17f, 0.24f, 0.98f};
inline constexpr Color kAccent{0.96f, 0.62f, 0.11f, 1};
inline constexpr Color kQuiet{0.27f, 0.33f, 0.43f, 1};
inline constexpr Color kText{0.96f, 0.96f, 0.96f, 1};
inline constexpr Color kDarkText{0.1f, 0.1f, 0.12f, 1};

// A canvas of its own above everything the scene draws at `order`, filled by `fill` and woken
// as one piece once it is complete (the scene is already running).
GameObject* Layer(Scene& scene, const std::string& name, int order,
                  const std::function<void(GameObject&)>& fill);
// `anchor` is both the anchor and the pivot, as in the scenes' layouts.
GameObject* Box(Scene& scene, Transform& parent, const std::string& name, Vec2 anchor, Vec2 offset,
                Vec2 size, Color color);
GameObject* FullBox(Scene& scene, Transform& parent, const std::string& name, Color color);
Text* Label(Scene& scene, Transform& parent, const std::string& name, const std::string& text,
            Vec2 anchor, Vec2 offset, Vec2 size, int fontSize,
            TextAnchor align = TextAnchor::MiddleCenter, Color color = kText);
Button* PushButton(Scene& scene, Transform& parent, const std::string& name,
                   const std::string& caption, Vec2 anchor, Vec2 offset, Vec2 size,
                   std::function<void()> action, Color color = kAccent);

}  // namespace service_views
}  // namespace hy
