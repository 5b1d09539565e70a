#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/rect.h"

namespace hy {

// The strip at the foot of a menu that says what the pad's buttons do, "(A) select  (B) back",
// drawn with the glyphs of the pad in use. It shows while a pad runs a menu, a pause menu or a
// dialog (not while it drives, nor once a key, a click or a touch took the screen back), and
// only where it covers no widget: in the free stretch of the foot nearest the middle, else a
// strip higher, or two; with no room there it stays hidden. Its object
// needs a RectTransform on a canvas; it catches no pointer.
class PadHints : public Component {
 public:
  std::string select = "select";
  std::string back = "back";
  Vec2 size{340, 44};  // in canvas units
  float margin = 10;   // from the screen's edges, in canvas units

  void LateUpdate() override;
  // Shown this frame (the painter draws it only then).
  bool shown() const { return shown_; }

 private:
  bool shown_ = false;
};

// On screen, what the hints must never cover: the widgets the pad can reach now (shown, not
// under a dialog, not covered by a panel), those shown greyed out, and the labels no dialog
// holds off.
std::vector<Rect> WidgetRects(const Scene& scene, Vec2 screenSize);

}  // namespace hy
