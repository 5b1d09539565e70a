#pragma once

#include "platform/core/component.h"

namespace hy {

class Canvas;

// Marks a panel as a modal dialog: while it is shown, presses reach only the widgets inside it
// (and those on canvases drawn above its own), never what lies under it, wherever the press
// lands. Of several shown at once, the one on the highest canvas, then the last made, holds
// the presses.
class Modal : public Component {};

// The modal that holds the presses now, or null when none is shown.
Modal* TopModal(const Scene& scene);

// True when a shown modal stands between `widget` and the player: `widget` is outside it and on
// a canvas drawn at or below the modal's.
bool BlockedByModal(const GameObject& widget);
// The same against a modal found once (TopModal), for a walk over many widgets.
bool BlockedByModal(const GameObject& widget, const Modal* top);

}  // namespace hy
