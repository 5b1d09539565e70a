#include "platform/ui/focus_group.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace hy {

std::vector<Button*> FocusGroup::Pressable() const {
  std::vector<Button*> out;
  for (Button* b : gameObject().GetComponentsInChildren<Button>())
    if (b->IsInteractable()) out.push_back(b);
  return out;
}

Button* FocusGroup::focused() const {
  return focused_.get();
}

void FocusGroup::Highlight(Button* target) {
  if (Button* old = focused_.get())
    if (Image* img = old->GetComponent<Image>()) img->color = focusedBase_;
  focused_ = target;
  if (!target) return;
  if (Image* img = target->GetComponent<Image>()) {
    focusedBase_ = img->color;
    img->color = Color{focusedBase_.r + (1 - focusedBase_.r) * 0.45f,
                       focusedBase_.g + (1 - focusedBase_.g) * 0.45f,
                       focusedBase_.b + (1 - focusedBase_.b) * 0.45f, focusedBase_.a};
  }
}

void FocusGroup::Update() {
  std::vector<Button*> buttons = Pressable();
  if (buttons.empty()) {
    Highlight(nullptr);
    return;
  }
  auto at = std::find(buttons.begin(), buttons.end(), focused_.get());
  // Without a focus, or when the focused button went away, the last one takes it: panels make
  // their way out (close, not now) last, the safe press for a player who did not look.
  if (at == buttons.end()) {
    Highlight(buttons.back());
    return;
  }
  const Input& in = input();
  size_t index = static_cast<size_t>(at - buttons.begin());
  bool next = in.GetKeyDown(Key::Right) || in.GetKeyDown(Key::Down) || in.GetKeyDown(Key::Tab);
  bool previous = in.GetKeyDown(Key::Left) || in.GetKeyDown(Key::Up);
  if (next) Highlight(buttons[(index + 1) % buttons.size()]);
  if (previous) Highlight(buttons[(index + buttons.size() - 1) % buttons.size()]);
  if (in.GetKeyDown(Key::Return) || in.GetKeyDown(Key::Space))
    if (Button* b = focused_.get()) b->Click();
}

}  // namespace hy
