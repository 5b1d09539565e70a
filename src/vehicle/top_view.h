#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hy {

// A view from high above the player's truck that follows it, turned with it so the truck's nose
// points up the screen: the whole outline and the bay lines show at once for the last metres.
class TopView : public Component {
 public:
  Ref<GameObject> target;  // the truck, found by its tag "Player" once it is there
  float height = 24;       // above the truck
  float behind = 7;        // back along the truck's heading, so the view leans a little forward
  float ahead = 2;         // the point looked at, ahead of the truck's middle
  float damping = 4;       // follow rate, per second

  void LateUpdate() override;
};

}  // namespace hy
