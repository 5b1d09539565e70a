#pragma once

#include "platform/core/component.h"

namespace hy {

class RectTransform;

// Keeps its object's rectangle clear of what the platform draws over the screen's top edge (a
// banner strip): it fills its parent minus that strip, so the widgets laid out inside it move
// down rather than sit under the strip.
class SafeArea : public Component {
 public:
  void Awake() override { Fit(); }
  // The rectangle is this component's alone: it is written again only when the strip changes.
  void LateUpdate() override;
  float appliedTop() const { return top_; }

 private:
  void Fit();
  float top_ = 0;
  bool fitted_ = false;
  Ref<RectTransform> rect_;
};

}  // namespace hy
