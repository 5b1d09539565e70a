/*
 * Makes the form widgets that other screens place by anchor, offset and size. The Make functions
 * share one path: Placed creates the named object with its rectangle, then the widget component is
 * added, given its starting state and returned for the caller to wire up.
 */
#include "scenes/form_kit.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace hy {

namespace {
// Anchors and pivot are one point, so size is the true size and offset runs from the matching
// point of the parent. With anchor {0, 1} and offset {20, -99} the left edge is 20 in and the top
// edge 99 down.
GameObject* Placed(Scene& scene, Transform& parent, const std::string& name, const Place& p) {
  GameObject* o = scene.CreateObject(name, &parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = p.anchor;
  rt->pivot = p.anchor;
  rt->anchoredPosition = p.offset;
  rt->sizeDelta = p.size;
  return o;
}
}  // namespace

InputField* MakeInputField(Scene& scene, Transform& parent, const std::string& name,
                           const Place& place, int characterLimit) {
  auto* f = Placed(scene, parent, name, place)->AddComponent<InputField>();
  f->SetCharacterLimit(characterLimit);
  return f;
}

Toggle* MakeToggle(Scene& scene, Transform& parent, const std::string& name, const Place& place) {
  auto* t = Placed(scene, parent, name, place)->AddComponent<Toggle>();
  t->SetIsOnWithoutNotify(false);
  return t;
}

Dropdown* MakeDropdown(Scene& scene, Transform& parent, const std::string& name, const Place& place,
                       std::vector<std::string> options) {
  auto* d = Placed(scene, parent, name, place)->AddComponent<Dropdown>();
  d->SetOptions(std::move(options));
  return d;
}

Slider* MakeSlider(Scene& scene, Transform& parent, const std::string& name, const Place& place,
                   float minValue, float maxValue, float value) {
  auto* s = Placed(scene, parent, name, place)->AddComponent<Slider>();
  // The range goes in before the value, so the value is never set against the slider's default
  // limits.
  s->SetRange(minValue, maxValue);
  s->SetValueWithoutNotify(value);
  return s;
}

// Finds the caption by name among the button's direct children: for "skydegis" it looks for
// "skydegisLabel". Renaming either object breaks the match, and then the size silently stays as it
// was. A null button is ignored.
void SetCaptionSize(Button* button, int fontSize) {
  if (!button) return;
  for (Transform* child : button->gameObject().transform.children())
    if (child->gameObject().name == button->gameObject().name + "Label")
      if (auto* t = child->gameObject().GetComponent<Text>()) t->fontSize = fontSize;
}

Image* MakePicture(Scene& scene, Transform& parent, const std::string& name, const Place& place,
                   std::shared_ptr<Texture> texture, Color color) {
  auto* img = Placed(scene, parent, name, place)->AddComponent<Image>();
  img->texture = std::move(texture);
  img->color = color;
  return img;
}

}  // namespace hy
