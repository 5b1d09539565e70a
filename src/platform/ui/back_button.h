#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hy {

class Button;
class Scene;

// Marks the button that backs out of its panel or dialog (DONE, CLOSE, NO): the back key
// (Escape, a pad's B, Back or Start) presses it while a player could press it.
class BackButton : public Component {};

// When the back key went down this frame and a marked button can be reached (as the pad's
// focus would reach it: shown, interactable, not under a modal dialog nor covered), presses the
// frontmost one and takes the key, so nothing else in the frame reads it as well; a panel that
// closes does not also open the quit prompt under it. Returns the button pressed, or null.
Button* PressBackButton(Scene& scene, Vec2 screenSize);

}  // namespace hy
