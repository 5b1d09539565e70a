#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace hy {

class Scene;

// What is wrong with the visible interface of `scene` on a screen of `screenSize` pixels, one
// line per fault, empty when nothing is: two widgets a player can press (interactable, shown,
// not held off by a modal dialog) overlap, the pad's shown hints cover one, or a shown widget
// reaches past the screen's edge.
// Run it after each panel or dialog opens, at each screen size that matters.
std::vector<std::string> LayoutFaults(const Scene& scene, Vec2 screenSize);

}  // namespace hy
