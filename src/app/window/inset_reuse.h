#pragma once

#include <cstdint>

#include "app/window/render_list.h"
#include "platform/core/math.h"

namespace hy::gfx {

// Where an inset's camera stood and which part of which screen it drew into.
struct InsetView {
  const void* camera = nullptr;
  Vec3 eye;
  Quat rotation;
  PixelRect part;
  int screenW = 0, screenH = 0;
};

// A number that changes whenever anything the renderer reads from the list changes: the view,
// the lights, the sky, every mesh with its material and place, every label. Two lists with the
// same fingerprint draw the same picture (a texture repainted in place is the one thing it does
// not see, which the inset's periodic refresh covers).
uint64_t Fingerprint(const RenderList& list);

// When a kept picture of an inset (the rear-view mirror) can be shown again instead of drawn,
// and when a new one is drawn over two frames. The mirror is a small picture of what lies behind
// the truck, and drawing it costs as many draw calls as a large one: while the world moves, a new
// picture is begun on one frame (the first half of its draws, while the last picture is still
// shown) and finished on the next from the same list, then shown; so every frame pays half a
// mirror instead of every other frame a whole one, and the picture shown is one or two frames
// old, which at 60 frames a second reads as live. While nothing it sees has changed (a paused
// game, a truck at rest in a still lot) the picture is kept until something does. A new camera,
// a new place on the screen, the camera jumping (a respawn) or a screenshot draw the whole
// picture at once.
class InsetReuse {
 public:
  // Frames in a row a picture is shown again without looking at the world, after a whole
  // drawing or a look that found nothing changed.
  static constexpr int kShowFor = 1;
  // A kept picture is drawn again after this many frames whatever the fingerprint says.
  static constexpr int kRefreshEvery = 30;
  // A camera that moved or turned this far since the picture was drawn has jumped.
  static constexpr float kJumpMetres = 2;
  static constexpr float kJumpDegrees = 10;

  enum class Step {
    Show,    // show the kept picture as it is
    Look,    // collect the list and Settle it
    Draw,    // collect and draw the whole picture now
    Begin,   // (from Settle) draw the first half of a new picture; the kept one is shown
    Finish,  // draw the rest of the picture begun last frame, from its list, and show it
  };
  // What this frame needs: Show, Look, Draw or Finish. `exact`: the frame must show the world
  // as it is now (a screenshot).
  Step Next(const InsetView& view, bool exact);
  // After a Look or a Draw, with the list's fingerprint: Show (nothing changed), Begin or Draw.
  Step Settle(Step step, const InsetView& view, uint64_t fingerprint);
  // The kept picture is gone: the next frame draws.
  void Forget() { have_ = pending_ = false; }

 private:
  bool have_ = false;
  bool pending_ = false;  // a picture was begun last frame
  bool exact_ = false;    // the look of this frame is for a screenshot
  InsetView at_;          // where the kept (or begun) picture was drawn from
  uint64_t print_ = 0;
  int sinceLook_ = 0, sinceDrawn_ = 0;
};

}  // namespace hy::gfx
