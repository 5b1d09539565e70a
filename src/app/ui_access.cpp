/*
 * Reaches the interface by object name and as plain text: pressing a button, reading what a widget
 * shows, printing the tree. ClickByName goes from the widget lookup to the button's own Click,
 * while DumpUi walks from the scene's roots down through DumpTree. Nothing is remembered between
 * calls, so each answer is about the scene as it stands.
 */
#include "app/ui_access.h"

#include <cmath>
#include <ostream>

#include <fmt/format.h>

#include "platform/core/game.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/text_mesh.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_query.h"

namespace hy {

ClickResult ClickByName(Scene& scene, const std::string& name) {
  if (Button* b = FindWidget<Button>(scene, name))
    return b->Click() ? ClickResult::Clicked : ClickResult::NotInteractable;
  // Reached only without a button: a second lookup tells whether the name exists in the scene at
  // all.
  return scene.Find(name) ? ClickResult::NotAButton : ClickResult::NotFound;
}

std::optional<std::string> WidgetText(const GameObject& object) {
  if (auto* t = object.GetComponent<Text>()) return t->text;
  if (auto* t = object.GetComponent<TextMesh>()) return t->text;
  if (auto* f = object.GetComponent<InputField>()) return f->text();
  // What a switch, a list and a slider show: on or off, the chosen entry, the value.
  if (auto* t = object.GetComponent<Toggle>()) return t->isOn() ? "on" : "off";
  if (auto* d = object.GetComponent<Dropdown>()) return d->captionText();
  if (auto* s = object.GetComponent<Slider>())
    return fmt::format("{}", std::round(static_cast<double>(s->value()) * 100) / 100);
  // A button's caption lives on its label child.
  for (Transform* child : object.transform.children())
    if (child->gameObject().activeInHierarchy())
      if (auto* t = child->gameObject().GetComponent<Text>()) return t->text;
  return std::nullopt;
}

namespace {
void DumpTree(const GameObject& o, int depth, std::ostream& out) {
  // An inactive object ends the walk here, so its whole subtree is left out.
  if (!o.activeInHierarchy()) return;
  // An object with neither a widget nor a rect gets no line, and its children are printed at its
  // own depth, so a bare grouping object adds no indent.
  bool shown = HasWidget(o) || o.GetComponent<RectTransform>();
  if (shown) {
    std::string widgets = DescribeWidget(o);
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << o.name;
    if (!widgets.empty()) out << "  " << widgets;
    out << '\n';
  }
  for (const Transform* child : o.transform.children())
    DumpTree(child->gameObject(), shown ? depth + 1 : depth, out);
}
}  // namespace

void DumpUi(Game& game, std::ostream& out) {
  Scene* scene = game.activeScene();
  if (!scene) return;
  out << "scene " << scene->name() << '\n';
  for (GameObject* root : scene->roots())
    DumpTree(*root, 0, out);
}

}  // namespace hy
