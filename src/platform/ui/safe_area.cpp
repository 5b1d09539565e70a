/*
 * Shrinks a rectangle from the top by what the ads service reports covered, refitting when that
 * amount changes or the rectangle is gone.
 */
#include "platform/ui/safe_area.h"

#include "platform/core/game.h"
#include "platform/services/services.h"
#include "platform/ui/rect_transform.h"

namespace hy {

void SafeArea::LateUpdate() {
  if (fitted_ && game().services().ads().CoveredTop() == top_ && rect_.get()) [[likely]]
    return;
  Fit();
}

void SafeArea::Fit() {
  RectTransform* rt = rect_.get();
  if (!rt) [[unlikely]] {
    rt = GetComponent<RectTransform>();
    if (!rt) rt = gameObject().AddComponent<RectTransform>();
    rect_ = rt;
  }
  top_ = game().services().ads().CoveredTop();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.5f, 0.5f};
  rt->sizeDelta = {0, -top_};
  // Moving down by half keeps the bottom edge in place: 800 high with 50 covered spans 0 to 750.
  rt->anchoredPosition = {0, -top_ / 2};
  fitted_ = true;
}

}  // namespace hy
