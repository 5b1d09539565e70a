#include "scenes/mirror_inset.h"

#include <algorithm>

#include "platform/core/game.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"
#include "platform/services/services.h"
#include "platform/ui/rect_transform.h"

namespace hy {

namespace {
constexpr float kLookUpEvery = 0.5f;  // seconds between searches while no mirror is found
}

void MirrorUnderLine::LateUpdate() {
  // Where the mirror's picture sits matters only to a window's drawing.
  if (game().options().headless) return Component::LateUpdate();
  Camera* mirror = mirror_.get();
  if (!mirror) {
    if (time().time < nextLookUp_) return;
    nextLookUp_ = time().time + kLookUpEvery;
    if (GameObject* o = scene().FindWithTag("dikiz")) mirror_ = mirror = o->GetComponent<Camera>();
    if (!mirror) return;
    placed_ = {};  // a new mirror starts where its truck put it
  }
  // The line moves only with the screen's size and the banner's strip over its top. The HUD's
  // safe area follows the strip in its own LateUpdate, which may come after this one: the place
  // is worked out again a frame after a change.
  const ScreenResolution& res = game().render().resolution;
  const Placed now{res.width, res.height, game().services().ads().CoveredTop()};
  if (now == placed_ && settled_) return;
  const GameObject* above = line.get();
  if (!above || res.height <= 0) return;
  settled_ = now == placed_;
  placed_ = now;
  // The line's foot in fractions of the screen from the bottom, as a camera's rectangle counts.
  const Rect r = ScreenRect(*above, res.size());
  const float top = (r.y - gapPixels) / static_cast<float>(res.height);
  mirror->rect.y = std::clamp(top - mirror->rect.height, 0.0f, 1.0f - mirror->rect.height);
}

}  // namespace hy
