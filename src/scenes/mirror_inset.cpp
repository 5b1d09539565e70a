#include "scenes/mirror_inset.h"

#include <algorithm>

#include "platform/core/game.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"
#include "platform/ui/rect_transform.h"

namespace hy {

namespace {
constexpr float kLookUpEvery = 0.5f;  // seconds between searches while no mirror is found
}

void MirrorUnderLine::LateUpdate() {
  Camera* mirror = mirror_.get();
  if (!mirror) {
    if (time().time < nextLookUp_) return;
    nextLookUp_ = time().time + kLookUpEvery;
    if (GameObject* o = scene().FindWithTag("dikiz")) mirror_ = mirror = o->GetComponent<Camera>();
    if (!mirror) return;
  }
  const GameObject* above = line.get();
  const ScreenResolution& res = game().render().resolution;
  if (!above || res.height <= 0) return;
  // The line's foot in fractions of the screen from the bottom, as a camera's rectangle counts.
  const Rect r = ScreenRect(*above, res.size());
  const float top = (r.y - gapPixels) / static_cast<float>(res.height);
  mirror->rect.y = std::clamp(top - mirror->rect.height, 0.0f, 1.0f - mirror->rect.height);
}

}  // namespace hy
