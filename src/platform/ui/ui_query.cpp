/*
 * Finds the interface objects that are showing in a scene and turns their widgets into text. The
 * look-ups walk the scene's objects in order and share two tests, one for visibility and one for
 * being part of the interface. DescribeWidget collects one part per kind of widget on an object
 * and joins them, with Quoted keeping user text on a single line.
 */
#include "platform/ui/ui_query.h"

#include <fmt/format.h>

#include "platform/core/component.h"
#include "platform/render/model_picture.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/text_mesh.h"
#include "platform/ui/toggle.h"

namespace hy {

namespace {

bool IsVisible(const GameObject& o) {
  return o.alive() && o.activeInHierarchy();
}

bool IsUi(const GameObject& o) {
  // A TextMesh in the 3D world counts too, through HasWidget, although it may have no
  // RectTransform.
  return o.GetComponent<RectTransform>() || HasWidget(o);
}

std::string Locked(const Selectable& s) {
  return s.IsInteractable() ? "" : " [not interactable]";
}

}  // namespace

std::string Quoted(const std::string& s) {
  std::string out = "\"";
  // Working byte by byte is enough for UTF-8: the bytes of a multi-byte character are all 0x80 or
  // above, so none can be mistaken for a character escaped here.
  for (char c : s) {
    if (c == '\n')
      out += "\\n";
    else if (c == '"' || c == '\\')
      out += std::string("\\") + c;
    else
      out += c;
  }
  return out + "\"";
}

bool HasWidget(const GameObject& o) {
  // Toggle, Slider, Dropdown and InputField need no tests of their own because they are
  // Selectables.
  return o.GetComponent<Selectable>() || o.GetComponent<PointerEvents>() ||
         o.GetComponent<Text>() || o.GetComponent<TextMesh>() || o.GetComponent<Image>();
}

GameObject* FindVisibleUi(const Scene& scene, const std::string& name) {
  for (const auto& o : scene.objects())
    if (o->name == name && IsVisible(*o) && IsUi(*o)) return o.get();
  return nullptr;
}

std::vector<GameObject*> VisibleUi(const Scene& scene) {
  std::vector<GameObject*> out;
  for (const auto& o : scene.objects())
    if (IsVisible(*o) && IsUi(*o)) out.push_back(o.get());
  return out;
}

std::string DescribeWidget(const GameObject& o) {
  // The parts follow the fixed order of the tests below, not the order in which components were
  // added, which keeps listings comparable.
  std::vector<std::string> parts;
  // A button has no value of its own: its name is the action it invokes.
  if (auto* b = o.GetComponent<Button>())
    parts.push_back(fmt::format("Button {} [{}]", Quoted(o.name),
                                b->IsInteractable() ? "interactable" : "not interactable"));
  if (auto* t = o.GetComponent<Toggle>())
    parts.push_back(fmt::format("Toggle {}{}", t->isOn() ? "on" : "off", Locked(*t)));
  if (auto* s = o.GetComponent<Slider>())
    parts.push_back(fmt::format("Slider {}{}", s->value(), Locked(*s)));
  if (auto* d = o.GetComponent<Dropdown>())
    parts.push_back(
        fmt::format("Dropdown {} {}{}", d->value(), Quoted(d->captionText()), Locked(*d)));
  if (auto* f = o.GetComponent<InputField>())
    parts.push_back(fmt::format("InputField {}{}", Quoted(f->displayText()), Locked(*f)));
  if (auto* t = o.GetComponent<Text>()) parts.push_back("Text " + Quoted(t->text));
  if (auto* t = o.GetComponent<TextMesh>()) parts.push_back("TextMesh " + Quoted(t->text));
  if (auto* i = o.GetComponent<Image>()) {
    // The first source that is set wins: model, then texture, then sprite name; with none of them
    // the image is "plain".
    std::string what = i->model            ? "model " + Quoted(i->model->name)
                       : i->texture        ? "texture " + Quoted(i->texture->name)
                       : i->sprite.empty() ? "plain"
                                           : Quoted(i->sprite);
    // The fill is listed only when below 1, as in `Image plain fill 0.5`.
    parts.push_back(i->fillAmount < 1 ? fmt::format("Image {} fill {}", what, i->fillAmount)
                                      : "Image " + what);
  }
  if (o.GetComponent<PointerEvents>()) parts.push_back("PointerEvents");

  std::string line;
  for (const std::string& p : parts)
    line += (line.empty() ? "" : "; ") + p;
  return line;
}

}  // namespace hy
