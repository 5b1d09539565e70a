/*
 * Lays a rectangle out by recursing up the parents to the full canvas and applying RectIn on the
 * way back down, then scales the result to pixels.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"

namespace hy {

namespace {

const RectTransform* ParentRect(const RectTransform& rt) {
  const Transform* parent = rt.transform().parent();
  // A parent without a RectTransform ends the chain, just as having no parent does.
  return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

}  // namespace

Rect RectTransform::RectIn(const Rect& parent) const {
  Vec2 lo{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
  Vec2 hi{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
  Vec2 span = hi - lo;
  // Across a 200 wide parent, anchors 0 and 1 with sizeDelta -20 and a centred pivot give size
  // 180, pivot at 100, left edge at 10.
  Vec2 size = span + sizeDelta;
  Vec2 pivotAt{lo.x + span.x * pivot.x + anchoredPosition.x,
               lo.y + span.y * pivot.y + anchoredPosition.y};
  return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
}

Rect RectTransform::CanvasRect(Vec2 canvasSize) const {
  Rect full{0, 0, canvasSize.x, canvasSize.y};
  const RectTransform* parent = ParentRect(*this);
  if (!parent) return GetComponent<Canvas>() ? full : RectIn(full);
  return RectIn(parent->CanvasRect(canvasSize));
}

Rect ScreenRect(const GameObject& object, Vec2 screenSize) {
  const auto* rt = object.GetComponent<RectTransform>();
  if (!rt) return {};
  // The outermost canvas decides the scale; a nested canvas only sorts.
  const Canvas* root = nullptr;
  for (const Transform* t = &object.transform; t; t = t->parent())
    if (const auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
  float scale = root ? root->ScaleFactor(screenSize) : 1.0f;
  // Layout runs in canvas units: at scale 2, a 1920 pixel width is laid out as 960.
  Rect r = rt->CanvasRect({screenSize.x / scale, screenSize.y / scale});
  return {r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}

}  // namespace hy
