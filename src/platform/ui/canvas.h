#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hy {

// The root of a UI tree: its RectTransform fills the screen and its children lay out inside it.
class Canvas : public Component {
 public:
  int sortingOrder = 0;  // canvases with a higher order draw on top
  Vec2 referenceResolution{1280, 720};
  // Off: one canvas unit is one pixel. On: the layout is made for referenceResolution and scaled
  // to the screen, leaning on the width (0) or the height (1) as matchWidthOrHeight says.
  bool scaleWithScreen = true;
  float matchWidthOrHeight = 0.5f;

  // Pixels per canvas unit on a screen of this size.
  float ScaleFactor(Vec2 screenSize) const;
};

}  // namespace hy
