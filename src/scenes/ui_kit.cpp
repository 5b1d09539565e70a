/*
 * Builds the menu widgets as trees of scene objects: a canvas at the root, then panels, labels and
 * buttons created under a parent's transform. Each maker creates the object, gives it a
 * RectTransform and then adds what it draws or reacts with. Widgets are positioned either by a
 * Place, through Layout, or by a Slot, where the Place version is built first and Arrange then
 * moves it. The first canvas of a scene also brings in the pad hints.
 */
#include "scenes/ui_kit.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/back_button.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/modal.h"
#include "platform/ui/pad_hints.h"
#include "platform/ui/pad_navigation.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace hy {

namespace {
// Anchor and pivot share one point, so the offset runs from a point of the parent to the same
// point of the widget. With anchor {1, 1} and offset {-20, -20}, the widget's top right corner
// sits 20 units in from the parent's. As both anchors coincide, sizeDelta is the widget's full
// size.
RectTransform* Layout(GameObject& o, const Place& p) {
  auto* rt = o.AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = p.anchor;
  rt->pivot = p.anchor;
  rt->anchoredPosition = p.offset;
  rt->sizeDelta = p.size;
  return rt;
}
}  // namespace

// A null button passes straight through, so the call can wrap a maker's result directly.
Button* AsBack(Button* button) {
  if (button) button->gameObject().AddComponent<BackButton>();
  return button;
}

Button* PadDrivingButton(Button* button, std::optional<PadButton> padButton) {
  if (!button) return button;
  button->gameObject().AddComponent<PadPassesOver>();
  if (padButton) button->gameObject().AddComponent<PadShortcut>()->button = *padButton;
  return button;
}

namespace {
// The pad's button hints, once in each scene that has menus, on a layer above them all.
void AddPadHints(Scene& scene) {
  // MakeCanvas comes here for every canvas, and this lookup by name is what keeps the hints
  // single: it must match the name of the object created below.
  if (scene.Find("PadHints")) return;
  GameObject* layer = scene.CreateObject("PadHintsCanvas");
  layer->AddComponent<RectTransform>()->Stretch();
  layer->AddComponent<Canvas>()->sortingOrder = 900;
  GameObject* hints = scene.CreateObject("PadHints", &layer->transform);
  hints->AddComponent<RectTransform>();
  hints->AddComponent<PadHints>();
}
}  // namespace

GameObject* MakeCanvas(Scene& scene, const std::string& name, int sortingOrder) {
  AddPadHints(scene);
  GameObject* o = scene.CreateObject(name);
  o->AddComponent<RectTransform>()->Stretch();
  o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
  return o;
}

GameObject* MakePanel(Scene& scene, Transform& parent, const std::string& name, const Place& place,
                      Color color) {
  GameObject* o = scene.CreateObject(name, &parent);
  Layout(*o, place);
  o->AddComponent<Image>()->color = color;
  return o;
}

GameObject* MakeFullPanel(Scene& scene, Transform& parent, const std::string& name, Color color) {
  GameObject* o = scene.CreateObject(name, &parent);
  o->AddComponent<RectTransform>()->Stretch();
  o->AddComponent<Image>()->color = color;
  return o;
}

GameObject* MakeVeil(Scene& scene, Transform& parent, const std::string& name, Color color) {
  GameObject* o = MakeFullPanel(scene, parent, name, color);
  o->AddComponent<Modal>();
  return o;
}

Text* MakeLabel(Scene& scene, Transform& parent, const std::string& name, const std::string& text,
                const Place& place, int fontSize, TextAnchor align, Color color) {
  GameObject* o = scene.CreateObject(name, &parent);
  Layout(*o, place);
  auto* t = o->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->alignment = align;
  t->color = color;
  return t;
}

Button* MakeButton(Scene& scene, Transform& parent, const std::string& name,
                   const std::string& caption, const Place& place, std::function<void()> action,
                   Color color) {
  GameObject* o = scene.CreateObject(name, &parent);
  Layout(*o, place);
  o->AddComponent<Image>()->color = color;
  auto* b = o->AddComponent<Button>();
  // An empty std::function throws when called, so a button made without an action gets no
  // listener.
  if (action) b->onClick.AddListener(std::move(action));
  GameObject* label = scene.CreateObject(name + "Label", &o->transform);
  label->AddComponent<RectTransform>()->Stretch();
  auto* t = label->AddComponent<Text>();
  t->text = caption;
  t->fontSize = 30;
  t->bold = true;
  t->alignment = TextAnchor::MiddleCenter;
  // Only the exact kButton colour gets the dark caption; any other, however close, gets the light
  // one.
  t->color = color == palette::kButton ? palette::kDarkLabel : palette::kLabel;
  return b;
}

GameObject* PanelIn(Scene& scene, Transform& parent, const std::string& name, const Slot& slot,
                    Color color) {
  // The empty Place is a stand-by: Arrange overwrites the anchors, pivot, size and position it
  // set.
  return Arrange(MakePanel(scene, parent, name, {}, color), slot);
}

Text* LabelIn(Scene& scene, Transform& parent, const std::string& name, const std::string& text,
              const Slot& slot, int fontSize, TextAnchor align, Color color) {
  Text* t = MakeLabel(scene, parent, name, text, {}, fontSize, align, color);
  Arrange(&t->gameObject(), slot);
  return t;
}

Button* ButtonIn(Scene& scene, Transform& parent, const std::string& name,
                 const std::string& caption, const Slot& slot, std::function<void()> action,
                 Color color, int fontSize) {
  Button* b = MakeButton(scene, parent, name, caption, {}, std::move(action), color);
  Arrange(&b->gameObject(), slot);
  // The caption is found by the name MakeButton gave it; if the two differ, it silently keeps
  // MakeButton's size of 30.
  if (Transform* label = b->gameObject().transform.Find(name + "Label"))
    if (Text* t = label->gameObject().GetComponent<Text>()) t->fontSize = fontSize;
  return b;
}

}  // namespace hy
