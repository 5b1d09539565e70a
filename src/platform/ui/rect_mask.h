#pragma once

#include "platform/core/component.h"

namespace hy {

// Its object's children are drawn only inside the object's rectangle: a small map or gauge
// whose contents turn or slide past its edge stays within it.
class RectMask : public Component {};

}  // namespace hy
