#include "platform/ui/pad_hints.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/game.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/render_settings.h"
#include "platform/ui/modal.h"
#include "platform/ui/pad_navigation.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace hy {

std::vector<Rect> WidgetRects(const Scene& scene, Vec2 screen) {
  // What the pad can reach (shown, not under a dialog nor covered by a panel), and what shows
  // greyed out, since a player reads it all the same.
  std::vector<Rect> out;
  for (const FocusTarget& t : FocusTargets(scene, screen))
    out.push_back(t.rect);
  for (const Selectable* s : scene.FindObjectsOfType<Selectable>()) {
    if (!s->enabled() || s->interactable || BlockedByModal(s->gameObject())) continue;
    Rect r = ScreenRect(s->gameObject(), screen);
    if (r.width > 0 && r.height > 0) out.push_back(r);
  }
  // And what a label says, where no dialog holds it off: a price, OWNED, a caption.
  for (const Text* t : scene.FindObjectsOfType<Text>()) {
    if (!t->enabled() || t->text.empty() || BlockedByModal(t->gameObject())) continue;
    Rect r = ScreenRect(t->gameObject(), screen);
    if (r.width > 0 && r.height > 0) out.push_back(r);
  }
  return out;
}

void PadHints::LateUpdate() {
  shown_ = false;
  // Asked first: most frames no pad runs the menus, and the look-up below is the dearer part.
  if (!input().padInUse() || !game().pad().navigating()) return;
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  const Vec2 screen = game().render().resolution.size();
  const std::vector<Rect> widgets = WidgetRects(gameObject().scene(), screen);
  rt->sizeDelta = size;
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
  rt->anchoredPosition = {0, 0};
  const Rect unit = ScreenRect(gameObject(), screen);
  if (!(unit.width > 0) || !(unit.height > 0)) return;
  const float scale = unit.width / size.x;  // pixels per canvas unit
  const float w = unit.width, h = unit.height, m = margin * scale;
  // Along the foot first, then a strip higher and another: the free stretch nearest the middle,
  // the strip as near the middle as that stretch allows.
  for (int row = 0; row < 3; ++row) {
    const float y = m + static_cast<float>(row) * (h + m);
    std::vector<std::pair<float, float>> taken;
    for (const Rect& r : widgets)
      if (r.y < y + h && r.yMax() > y) taken.push_back({r.x - m, r.xMax() + m});
    std::sort(taken.begin(), taken.end());
    float bestX = -1, bestOff = std::numeric_limits<float>::max();
    float from = m;
    auto consider = [&](float lo, float hi) {
      if (hi - lo < w) return;
      float x = std::clamp(screen.x * 0.5f - w * 0.5f, lo, hi - w);
      float off = std::fabs(x + w * 0.5f - screen.x * 0.5f);
      if (off < bestOff) bestOff = off, bestX = x;
    };
    for (const auto& [lo, hi] : taken) {
      consider(from, lo);
      from = std::max(from, hi);
    }
    consider(from, screen.x - m);
    if (bestX >= 0) {
      rt->anchoredPosition = {bestX / scale, y / scale};
      shown_ = true;
      return;
    }
  }
}

}  // namespace hy
