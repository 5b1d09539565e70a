#include "scenes/layout_check.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/modal.h"
#include "platform/ui/pad_hints.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/ui_query.h"

namespace hy {

namespace {

// Rounding in the canvas scale leaves edges a fraction of a pixel off; a real fault is wider.
constexpr float kSlack = 0.5f;
// Glyph advances are whole pixels at the baked size, then scaled: a pixel either way is noise.
constexpr float kTextSlack = 1.0f;

bool IsAncestor(const GameObject& a, const GameObject& b) {
  for (const Transform* t = b.transform.parent(); t; t = t->parent())
    if (&t->gameObject() == &a) return true;
  return false;
}

std::string Describe(const GameObject& o, const Rect& r) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%s [%.0f,%.0f %.0fx%.0f]", o.name.c_str(), r.x, r.y, r.width,
                r.height);
  return buf;
}

bool Pressable(const GameObject& o, const Modal* top) {
  for (const auto& c : o.components())
    if (const auto* s = dynamic_cast<const Selectable*>(c.get()))
      if (s->IsInteractable()) return !BlockedByModal(o, top);
  return false;
}

// Pixels per canvas unit where `o` is drawn: its outermost canvas decides, as in the window.
float DrawScale(const GameObject& o, Vec2 screen) {
  const Canvas* root = nullptr;
  for (const Transform* t = &o.transform; t; t = t->parent())
    if (const auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
  return root ? root->ScaleFactor(screen) : 1.0f;
}

std::string ShortQuoted(const std::string& text) {
  std::string q = text.size() > 40 ? text.substr(0, 37) + "..." : text;
  for (char& c : q)
    if (c == '\n') c = ' ';
  return "\"" + q + "\"";
}

// The faults of one shown text: drawn too small, or larger than its widget.
void CheckText(const GameObject& o, const Text& text, Rect r, Vec2 screen, const LayoutRules& rules,
               std::vector<std::string>& faults) {
  if (!text.enabled() || text.text.empty() || text.color.a <= 0.01f) return;
  const float pixels = static_cast<float>(text.fontSize) * DrawScale(o, screen);
  char buf[200];
  if (rules.minTextPixels > 0 && pixels < rules.minTextPixels - 0.01f) {
    std::snprintf(buf, sizeof buf, " is drawn %.1f px high, under %.0f px", pixels,
                  rules.minTextPixels);
    faults.push_back(Describe(o, r) + " " + ShortQuoted(text.text) + buf);
  }
  if (!rules.metrics) return;
  // The window wraps at the widget's width, or at one em for a sliver narrower than that.
  TextMetrics::Block b =
      rules.metrics->Measure(text.text, pixels, text.bold, std::max(r.width, pixels));
  if (b.width > r.width + kTextSlack || b.height > r.height + kTextSlack) {
    std::snprintf(buf, sizeof buf, " needs %.0fx%.0f px (%d line%s at %.1f px)", b.width, b.height,
                  b.lines, b.lines == 1 ? "" : "s", pixels);
    faults.push_back(Describe(o, r) + " " + ShortQuoted(text.text) + buf);
  }
}

}  // namespace

std::vector<std::string> LayoutFaults(const Scene& scene, Vec2 screenSize,
                                      const LayoutRules& rules) {
  std::vector<std::string> faults;
  struct Shown {
    const GameObject* object;
    Rect rect;
  };
  std::vector<Shown> pressable;
  std::vector<const GameObject*> outside;
  const Modal* top = TopModal(scene);
  for (const GameObject* o : VisibleUi(scene)) {
    if (!HasWidget(*o)) continue;
    Rect r = ScreenRect(*o, screenSize);
    if (r.width <= 0 || r.height <= 0) continue;
    if (r.x < -kSlack || r.y < -kSlack || r.xMax() > screenSize.x + kSlack ||
        r.yMax() > screenSize.y + kSlack) {
      // One line for a panel past the edge, not one more for each thing it holds.
      bool parentNamed = std::any_of(outside.begin(), outside.end(),
                                     [&](const GameObject* p) { return IsAncestor(*p, *o); });
      if (!parentNamed) faults.push_back(Describe(*o, r) + " reaches past the screen edge");
      outside.push_back(o);
    }
    if (Pressable(*o, top)) pressable.push_back({o, r});
    if (const Text* t = o->GetComponent<Text>()) CheckText(*o, *t, r, screenSize, rules, faults);
  }
  for (size_t i = 0; i < pressable.size(); ++i)
    for (size_t j = i + 1; j < pressable.size(); ++j) {
      const Shown& a = pressable[i];
      const Shown& b = pressable[j];
      if (IsAncestor(*a.object, *b.object) || IsAncestor(*b.object, *a.object)) continue;
      float w = std::min(a.rect.xMax(), b.rect.xMax()) - std::max(a.rect.x, b.rect.x);
      float h = std::min(a.rect.yMax(), b.rect.yMax()) - std::max(a.rect.y, b.rect.y);
      if (w > kSlack && h > kSlack)
        faults.push_back(Describe(*a.object, a.rect) + " overlaps " + Describe(*b.object, b.rect));
    }
  // The pad's hints lie over the menu: they may cover no widget a player can see and reach.
  for (const PadHints* h : scene.FindObjectsOfType<PadHints>()) {
    if (!h->enabled() || !h->shown()) continue;
    Rect r = ScreenRect(h->gameObject(), screenSize);
    for (const Rect& w : WidgetRects(scene, screenSize)) {
      float x = std::min(r.xMax(), w.xMax()) - std::max(r.x, w.x);
      float y = std::min(r.yMax(), w.yMax()) - std::max(r.y, w.y);
      if (x > kSlack && y > kSlack) {
        char at[64];
        std::snprintf(at, sizeof at, " [%.0f,%.0f %.0fx%.0f]", w.x, w.y, w.width, w.height);
        faults.push_back(Describe(h->gameObject(), r) + " covers a widget at" + at);
      }
    }
  }
  return faults;
}

}  // namespace hy
