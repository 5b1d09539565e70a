/*
 * Builds the plain UI pieces that service screens are composed of. Layer opens a canvas and hands
 * its root to the caller's fill function, which adds boxes, labels and buttons beneath it. Each
 * piece is a new scene object under the given parent, and the returned pointer lets the caller
 * adjust it further.
 */
#include "platform/services/service_views.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace hy::service_views {

namespace {
// Sharing one point for both anchors and the pivot makes the offset run from the matching edge of
// the parent: anchor {0.5, 1} with offset {0, -30} puts the top edge 30 units below the parent's
// top, centred.
void Place(GameObject& o, Vec2 anchor, Vec2 offset, Vec2 size) {
  auto* rt = o.AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
  rt->anchoredPosition = offset;
  rt->sizeDelta = size;
}
}  // namespace

GameObject* Layer(Scene& scene, const std::string& name, int order,
                  const std::function<void(GameObject&)>& fill) {
  // The lambda holds `order` and `fill` by reference, so this template must not be kept beyond the
  // call.
  Template layer{name, [&](GameObject& o) {
                   o.AddComponent<RectTransform>()->Stretch();
                   o.AddComponent<Canvas>()->sortingOrder = order;
                   fill(o);
                 }};
  return scene.Instantiate(layer, {}, Quat::identity());
}

GameObject* Box(Scene& scene, Transform& parent, const std::string& name, Vec2 anchor, Vec2 offset,
                Vec2 size, Color color) {
  GameObject* o = scene.CreateObject(name, &parent);
  Place(*o, anchor, offset, size);
  o->AddComponent<Image>()->color = color;
  return o;
}

GameObject* FullBox(Scene& scene, Transform& parent, const std::string& name, Color color) {
  GameObject* o = scene.CreateObject(name, &parent);
  o->AddComponent<RectTransform>()->Stretch();
  o->AddComponent<Image>()->color = color;
  return o;
}

Text* Label(Scene& scene, Transform& parent, const std::string& name, const std::string& text,
            Vec2 anchor, Vec2 offset, Vec2 size, int fontSize, TextAnchor align, Color color) {
  GameObject* o = scene.CreateObject(name, &parent);
  Place(*o, anchor, offset, size);
  auto* t = o->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->alignment = align;
  t->color = color;
  return t;
}

Button* PushButton(Scene& scene, Transform& parent, const std::string& name,
                   const std::string& caption, Vec2 anchor, Vec2 offset, Vec2 size,
                   std::function<void()> action, Color color) {
  GameObject* o = Box(scene, parent, name, anchor, offset, size, color);
  auto* b = o->AddComponent<Button>();
  // An empty action adds no listener, as calling an empty std::function would throw.
  if (action) b->onClick.AddListener(std::move(action));
  // The label takes the button's full size, so the caption centres on it. Dark text goes only with
  // exactly kAccent; any other colour gets the light text.
  Text* t = Label(scene, o->transform, name + "Label", caption, {0.5f, 0.5f}, {}, size, 28,
                  TextAnchor::MiddleCenter, color == kAccent ? kDarkText : kText);
  t->bold = true;
  return b;
}

}  // namespace hy::service_views
