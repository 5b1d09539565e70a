#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/text_anchor.h"

namespace hy {

// A label drawn in its object's RectTransform.
class Text : public Component {
 public:
  std::string text;  // UTF-8
  int fontSize = 28;
  Color color{0.196f, 0.196f, 0.196f, 1};
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
};

}  // namespace hy
