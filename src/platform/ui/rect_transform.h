#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/rect.h"

namespace hy {

// The layout of a UI object inside its parent's rectangle: anchors, pivot, offset and size.
// UI layout reads only these fields; the object's Transform position plays no part in it.
class RectTransform : public Component {
 public:
  // Fractions of the parent's rectangle. Equal anchors pin a point; differing ones stretch.
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};    // the point of this rectangle that anchoredPosition places
  Vec2 anchoredPosition;     // pivot relative to the anchors' reference point, in canvas units
  Vec2 sizeDelta{100, 100};  // size beyond the anchors' span, in canvas units

  // Makes the rectangle fill its parent exactly.
  void Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
  }

  // This rectangle laid out in the parent's rectangle (both in the same units).
  Rect RectIn(const Rect& parent) const;
  // This rectangle in canvas units, laid out through the chain of parent RectTransforms. The
  // top of the chain fills a canvas of `canvasSize` when it carries the Canvas, and is laid out
  // in it otherwise.
  Rect CanvasRect(Vec2 canvasSize) const;
};

// The object's rectangle in screen pixels, through its root canvas' scaling. An object without
// a RectTransform has an empty rectangle.
Rect ScreenRect(const GameObject& object, Vec2 screenSize);

}  // namespace hy
