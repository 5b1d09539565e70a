#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace hy {

class Scene;
class TextMetrics;

// What the check holds texts to, beyond overlaps and the screen's edge.
struct LayoutRules {
  // When set, every shown text must fit its widget as the window draws it: each line no wider
  // than the widget, all lines no taller.
  const TextMetrics* metrics = nullptr;
  // The smallest height a text may be drawn at, in screen pixels (0: any).
  float minTextPixels = 0;
};

// What is wrong with the visible interface of `scene` on a screen of `screenSize` pixels, one
// line per fault, empty when nothing is: two widgets a player can press (interactable, shown,
// not held off by a modal dialog) overlap, the pad's shown hints cover one, a shown widget
// reaches past the screen's edge, a text does not fit its widget or is drawn smaller than the
// rules allow.
// Run it after each panel or dialog opens, at each screen size that matters.
std::vector<std::string> LayoutFaults(const Scene& scene, Vec2 screenSize,
                                      const LayoutRules& rules = {});

}  // namespace hy
