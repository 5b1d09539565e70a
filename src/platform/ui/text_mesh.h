#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/text_anchor.h"

namespace hy {

// Text placed in the 3D world at its object's Transform, such as a number painted on a bay.
class TextMesh : public Component {
 public:
  std::string text;         // UTF-8; '\n' breaks lines
  float characterSize = 1;  // glyph scale in world units
  int fontSize = 0;         // 0: the font's own size
  Color color = Color::white();
  TextAnchor anchor = TextAnchor::MiddleCenter;  // the point of the text at the object's origin
};

}  // namespace hy
