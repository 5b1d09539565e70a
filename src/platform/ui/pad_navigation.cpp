#include "platform/ui/pad_navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/game.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/render_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/modal.h"
#include "platform/ui/onscreen_keyboard.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace hy {

namespace {

// A held direction repeats after this long, then at this pace, as a held key does.
constexpr float kRepeatDelay = 0.4f, kRepeatEvery = 0.15f;
// How far the stick must lean to count as a push.
constexpr float kStickPush = 0.5f;
// How many covered widgets the focus remembers to go back to: panels nest only so deep.
constexpr size_t kCoveredKept = 8;

std::vector<const Canvas*> CanvasesByOrder(const Scene& scene) {
  std::vector<const Canvas*> out;
  for (Canvas* c : scene.FindObjectsOfType<Canvas>())
    if (c->enabled() && c->gameObject().activeInHierarchy()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  return out;
}

bool StopsPointer(const GameObject& o) {
  if (!o.GetComponent<RectTransform>()) return false;
  if (const auto* i = o.GetComponent<Image>(); i && i->enabled()) return true;
  if (const auto* s = o.GetComponent<Selectable>(); s && s->enabled()) return true;
  if (const auto* p = o.GetComponent<PointerEvents>(); p && p->enabled()) return true;
  return false;
}

// Every visible object of one canvas in drawing order, nested canvases left to their own layer.
template <class Visit>
void Walk(GameObject& o, const Canvas& owner, const Visit& visit) {
  if (!o.activeInHierarchy()) return;
  if (const Canvas* c = o.GetComponent<Canvas>(); c && c != &owner) return;
  visit(o);
  for (Transform* child : o.transform.children())
    Walk(child->gameObject(), owner, visit);
}

bool Within(const GameObject& o, const GameObject& ancestor) {
  for (const Transform* t = &o.transform; t; t = t->parent())
    if (&t->gameObject() == &ancestor) return true;
  return false;
}

bool InPadPassesOver(const GameObject& o) {
  for (const Transform* t = &o.transform; t; t = t->parent())
    if (const auto* m = t->gameObject().GetComponent<PadPassesOver>(); m && m->enabled())
      return true;
  return false;
}

bool Focusable(const Selectable& s) {
  return dynamic_cast<const Button*>(&s) || dynamic_cast<const Toggle*>(&s) ||
         dynamic_cast<const Slider*>(&s) || dynamic_cast<const Dropdown*>(&s) ||
         dynamic_cast<const InputField*>(&s);
}

Vec2 Direction(const Input& in) {
  // A tap that went down and up again within one (slow) frame still counts as a push.
  auto pushed = [&](PadButton b) { return in.GetPadButton(b) || in.GetPadButtonDown(b); };
  Vec2 d;
  if (pushed(PadButton::DpadLeft)) d.x -= 1;
  if (pushed(PadButton::DpadRight)) d.x += 1;
  if (pushed(PadButton::DpadUp)) d.y += 1;
  if (pushed(PadButton::DpadDown)) d.y -= 1;
  if (d.x != 0 || d.y != 0) return d.x != 0 && d.y != 0 ? Vec2{0, d.y} : d;
  float x = in.GetPadAxis(PadAxis::LeftX), y = in.GetPadAxis(PadAxis::LeftY);
  if (std::max(std::fabs(x), std::fabs(y)) < kStickPush) return {};
  // The stronger lean wins, so a slightly crooked push still goes one way.
  return std::fabs(x) > std::fabs(y) ? Vec2{x > 0 ? 1.0f : -1.0f, 0}
                                     : Vec2{0, y > 0 ? 1.0f : -1.0f};
}

Rect RectOf(const Selectable& s, const std::vector<FocusTarget>& targets) {
  for (const FocusTarget& t : targets)
    if (t.widget == &s) return t.rect;
  return {};
}

float Distance(Vec2 a, Vec2 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

std::vector<FocusTarget> FocusTargets(const Scene& scene, Vec2 screen) {
  // What a press on each spot would reach: the frontmost pointer-stopping object, drawn last.
  std::vector<std::pair<GameObject*, Rect>> stoppers;
  std::vector<FocusTarget> out;
  for (const Canvas* canvas : CanvasesByOrder(scene))
    Walk(canvas->gameObject(), *canvas, [&](GameObject& o) {
      if (!StopsPointer(o)) return;
      Rect r = ScreenRect(o, screen);
      if (!(r.width > 0) || !(r.height > 0)) return;
      stoppers.push_back({&o, r});
      auto* s = o.GetComponent<Selectable>();
      if (!s || !s->IsInteractable() || !Focusable(*s) || BlockedByModal(o) || InPadPassesOver(o))
        return;
      out.push_back({s, r});
    });
  // A widget covered at its middle by something drawn over it (a panel, a veil) is out of
  // reach, as it is for the pointer. What lies on the widget itself, its own label or picture,
  // does not cover it.
  std::erase_if(out, [&](const FocusTarget& t) {
    Vec2 c = t.rect.center();
    for (auto it = stoppers.rbegin(); it != stoppers.rend(); ++it)
      if (it->second.Contains(c)) return !Within(*it->first, t.widget->gameObject());
    return true;
  });
  return out;
}

Selectable* NearestInDirection(const std::vector<FocusTarget>& targets, const Rect& from, Vec2 d) {
  const Vec2 c = from.center();
  // In line first: a widget that overlaps `from` across the push, the nearest along it. Only
  // when none does, the nearest by distance along plus three times the sideways offset.
  Selectable* inLine = nullptr;
  Selectable* aside = nullptr;
  float inLineAlong = std::numeric_limits<float>::max();
  float asideScore = std::numeric_limits<float>::max();
  for (const FocusTarget& t : targets) {
    Vec2 v = t.rect.center() - c;
    float along = v.x * d.x + v.y * d.y;
    if (along <= 1) continue;  // beside or behind: not that way
    float lo = d.x != 0 ? t.rect.y : t.rect.x, hi = d.x != 0 ? t.rect.yMax() : t.rect.xMax();
    float flo = d.x != 0 ? from.y : from.x, fhi = d.x != 0 ? from.yMax() : from.xMax();
    if (lo < fhi && hi > flo) {
      if (along < inLineAlong) {
        inLineAlong = along;
        inLine = t.widget;
      }
      continue;
    }
    float score = along + 3 * std::fabs(d.x != 0 ? v.y : v.x);
    if (score < asideScore) {
      asideScore = score;
      aside = t.widget;
    }
  }
  return inLine ? inLine : aside;
}

Selectable* PadNavigator::focused() const {
  return focus_.get();
}

Key PadNavigator::DrivingKey(PadButton b) {
  switch (b) {
    case PadButton::DpadUp:
      return Key::Up;
    case PadButton::DpadDown:
      return Key::Down;
    case PadButton::DpadLeft:
      return Key::Left;
    case PadButton::DpadRight:
      return Key::Right;
    case PadButton::A:
      return Key::Space;
    case PadButton::X:
      return Key::R;
    case PadButton::Y:
      return Key::C;
    case PadButton::LeftShoulder:
      return Key::H;
    case PadButton::B:
    case PadButton::Back:
    case PadButton::Start:
      return Key::Escape;
    default:
      return Key::None;
  }
}

void PadNavigator::Focus(Selectable* widget) {
  if (Selectable* old = focus_.get(); old && old != widget) old->focused = false;
  focus_ = widget;
  if (widget) widget->focused = true;
}

void PadNavigator::Step(Game& game) {
  Scene* scene = game.activeScene();
  if (!scene) return;
  // A new scene is a new screen: its focus starts afresh in the middle.
  if (scene != scene_) {
    scene_ = scene;
    hadFocus_ = false;
    covered_.clear();
    seen_.clear();
  }
  if (keyboard_ && !keyboard_.get()->activeInHierarchy()) CloseKeyboard(false);
  // The field it types into went away with its screen: so does the keyboard.
  if (keyboard_ && !typingInto_) CloseKeyboard(false);
  std::vector<FocusTarget> targets = FocusTargets(*scene, game.render().resolution.size());
  const bool navigate = !targets.empty();
  Input& in = game.input();
  if (navigate && !navigating_) {
    // Driving stops: let go of what the pad held down, so no key stays stuck.
    for (size_t i = 0; i < drivingHeld_.size(); ++i)
      if (drivingHeld_[i]) {
        Key k = DrivingKey(static_cast<PadButton>(i));
        if (k != Key::Escape) in.ReleaseKey(k);
        drivingHeld_[i] = k == Key::Escape;  // the back key comes up with its button
      }
    in.SetExternalAxis("Horizontal", 0);
    in.SetExternalAxis("Vertical", 0);
  }
  navigating_ = navigate;
  if (navigate)
    Navigate(game, targets);
  else {
    Focus(nullptr);
    hadFocus_ = false;
    shown_ = false;
    Drive(game);
  }
}

void PadNavigator::Drive(Game& game) {
  Input& in = game.input();
  // A scene's shortcut takes its button over from driving (Back pumps fuel on the road while
  // Start and B still pause).
  std::vector<PadShortcut*> claims;
  if (Scene* scene = game.activeScene()) claims = scene->FindObjectsOfType<PadShortcut>();
  auto claimed = [&](PadButton b) {
    return std::any_of(claims.begin(), claims.end(),
                       [b](PadShortcut* k) { return k->enabled() && k->button == b; });
  };
  for (int i = 0; i < static_cast<int>(PadButton::Count); ++i) {
    auto b = static_cast<PadButton>(i);
    Key k = DrivingKey(b);
    if (k == Key::None || (claimed(b) && !drivingHeld_[static_cast<size_t>(i)])) continue;
    if (in.GetPadButtonDown(b)) {
      in.PressKey(k, true);
      drivingHeld_[static_cast<size_t>(i)] = true;
    }
    if (in.GetPadButtonUp(b) && drivingHeld_[static_cast<size_t>(i)]) {
      in.ReleaseKey(k);
      drivingHeld_[static_cast<size_t>(i)] = false;
    }
  }
  // Gathered first: a press may change what the scene holds.
  std::vector<Ref<Button>> shortcuts;
  for (PadShortcut* k : claims)
    if (k->enabled() && in.GetPadButtonDown(k->button))
      if (auto* b = k->GetComponent<Button>()) shortcuts.push_back(b);
  for (const Ref<Button>& b : shortcuts)
    if (Button* x = b.get(); x && x->IsInteractable()) x->Click();
  float steer = in.GetPadAxis(PadAxis::LeftX);
  float drive = in.GetPadAxis(PadAxis::TriggerRight) - in.GetPadAxis(PadAxis::TriggerLeft) +
                in.GetPadAxis(PadAxis::LeftY);
  in.SetExternalAxis("Horizontal", steer);
  in.SetExternalAxis("Vertical", std::clamp(drive, -1.0f, 1.0f));
}

void PadNavigator::Navigate(Game& game, const std::vector<FocusTarget>& targets) {
  Input& in = game.input();
  // The back buttons keep their meaning everywhere; a shown keyboard takes B as its own.
  for (PadButton b : {PadButton::B, PadButton::Back, PadButton::Start}) {
    auto i = static_cast<size_t>(b);
    if (in.GetPadButtonDown(b)) {
      if (keyboard_ && b == PadButton::B) {
        CloseKeyboard(true);
        return;
      }
      in.PressKey(Key::Escape, true);
      drivingHeld_[i] = true;
    }
    if (in.GetPadButtonUp(b) && drivingHeld_[i]) {
      in.ReleaseKey(Key::Escape);
      drivingHeld_[i] = false;
    }
  }

  // Until the pad is taken up the focus stays out of sight; the press that takes it up (after
  // the keyboard or the mouse had the screen) only shows it.
  const bool wasShown = shown_;
  shown_ = in.padInUse();
  // The widgets in reach at the step before, to tell what has just come into sight.
  std::vector<const Selectable*> before;
  before.swap(seen_);
  for (const FocusTarget& t : targets)
    seen_.push_back(t.widget);
  if (!shown_) return;
  Selectable* now = focus_.get();
  const bool reachable = now && std::any_of(targets.begin(), targets.end(),
                                            [&](const FocusTarget& t) { return t.widget == now; });
  if (!reachable) {
    auto reach = [&](const Selectable* w) {
      return w && std::any_of(targets.begin(), targets.end(),
                              [&](const FocusTarget& t) { return t.widget == w; });
    };
    Selectable* heir = nullptr;
    if (now && now->IsInteractable()) {
      // Still there but out of reach: a panel or dialog opened over it. The focus goes into
      // what opened and comes back here when that closes.
      std::erase_if(covered_, [&](const Ref<Selectable>& r) { return !r || r.get() == now; });
      covered_.push_back(now);
    } else {
      // Gone: its panel closed, and the focus goes back to where it was before that panel
      // opened; or its screen gave way to another, and it is remembered to come back to.
      auto back = std::find_if(covered_.rbegin(), covered_.rend(),
                               [&](const Ref<Selectable>& r) { return reach(r.get()); });
      if (back != covered_.rend()) {
        heir = back->get();
        covered_.erase(std::prev(back.base()), covered_.end());
      } else if (now) {
        covered_.push_back(now);
      }
    }
    if (covered_.size() > kCoveredKept) covered_.erase(covered_.begin());
    // Otherwise its nearest reachable neighbour takes over, or, on a fresh screen, the one
    // nearest the middle.
    Vec2 from = hadFocus_ ? lastRect_.center() : game.render().resolution.size() * 0.5f;
    // What just came into sight (the panel or dialog that opened) goes first.
    float best = std::numeric_limits<float>::max(), bestNew = best;
    Selectable *nearest = nullptr, *nearestNew = nullptr, *first = nullptr;
    for (const FocusTarget& t : targets) {
      float d = Distance(t.rect.center(), from);
      if (d < best) best = d, nearest = t.widget;
      if (std::find(before.begin(), before.end(), t.widget) != before.end()) continue;
      if (d < bestNew) bestNew = d, nearestNew = t.widget;
      if (t.widget->GetComponent<FocusFirst>()) first = t.widget;
    }
    if (!heir) heir = first ? first : nearestNew ? nearestNew : nearest;
    Focus(heir);
    if (heir) {
      // The press that brought the focus up only shows it: what it lands on is not pressed.
      lastRect_ = RectOf(*heir, targets);
      hadFocus_ = true;
      heldDirection_ = Direction(in);
      heldFor_ = 0;
      repeatAt_ = kRepeatDelay;
    }
    return;
  }
  lastRect_ = RectOf(*now, targets);
  if (!wasShown) {
    heldDirection_ = Direction(in);
    heldFor_ = 0;
    repeatAt_ = kRepeatDelay;
    return;
  }

  // A push moves once, then repeats while held.
  Vec2 d = Direction(in);
  bool step = false;
  if (d.x != heldDirection_.x || d.y != heldDirection_.y) {
    heldDirection_ = d;
    heldFor_ = 0;
    repeatAt_ = kRepeatDelay;
    step = d.x != 0 || d.y != 0;
  } else if (d.x != 0 || d.y != 0) {
    heldFor_ += game.time().unscaledDeltaTime;
    if (heldFor_ >= repeatAt_) {
      step = true;
      repeatAt_ += kRepeatEvery;
    }
  }
  if (step) {
    const bool sideways = d.y == 0;
    if (sideways && (dynamic_cast<Slider*>(now) || dynamic_cast<Dropdown*>(now)))
      Adjust(*now, d.x > 0 ? 1 : -1);
    else
      Move(d, targets);
  }
  if (in.GetPadButtonDown(PadButton::A))
    if (Selectable* f = focus_.get()) Submit(game, *f);
}

void PadNavigator::Move(Vec2 d, const std::vector<FocusTarget>& targets) {
  Selectable* now = focus_.get();
  if (!now) return;
  if (Selectable* next = NearestInDirection(targets, RectOf(*now, targets), d)) {
    Focus(next);
    lastRect_ = RectOf(*next, targets);
  }
}

void PadNavigator::Adjust(Selectable& w, int step) {
  if (auto* s = dynamic_cast<Slider*>(&w)) {
    float span = s->maxValue() - s->minValue();
    float by = s->wholeNumbers() ? std::max(1.0f, std::round(span / 10)) : span / 10;
    s->SetValue(s->value() + by * static_cast<float>(step));
  } else if (auto* d = dynamic_cast<Dropdown*>(&w)) {
    d->SetValue(d->value() + step);
  }
}

void PadNavigator::Submit(Game& game, Selectable& w) {
  if (auto* b = dynamic_cast<Button*>(&w))
    b->Click();
  else if (auto* t = dynamic_cast<Toggle*>(&w))
    t->Click();
  else if (auto* d = dynamic_cast<Dropdown*>(&w)) {
    // Steps round the list, so A alone reaches every entry.
    int n = static_cast<int>(d->options().size());
    if (n > 0) d->SetValue((d->value() + 1) % n);
  } else if (auto* f = dynamic_cast<InputField*>(&w))
    OpenKeyboard(game, *f);
}

void PadNavigator::OpenKeyboard(Game& game, InputField& field) {
  if (keyboard_) return;
  Scene* scene = game.activeScene();
  if (!scene) return;
  Ref<InputField> typed = &field;
  keyboard_ = BuildOnScreenKeyboard(*scene, field, [this] { CloseKeyboard(true); });
  typingInto_ = typed;
  if (GameObject* k = keyboard_.get())
    if (Button* first = FirstKey(*k, field)) Focus(first);
}

void PadNavigator::CloseKeyboard(bool endEdit) {
  GameObject* k = keyboard_.get();
  keyboard_ = nullptr;
  if (k) k->scene().Destroy(k);
  if (InputField* f = typingInto_.get()) {
    if (endEdit) f->EndEdit();
    // Back on the field the keyboard typed into.
    Focus(f);
  }
  typingInto_ = nullptr;
}

}  // namespace hy
