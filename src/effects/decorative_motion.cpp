#include "effects/decorative_motion.h"

#include "platform/core/game.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"

namespace hy {

void Rotator::OnEnable() {
  target = &gameObject();
}

void Rotator::Update() {
  // Spinning for the eye only: without a window it leaves the loop for good.
  if (game().options().headless) return Component::Update();
  if (GameObject* o = target.get())
    o->transform.Rotate(dir * speed * time().deltaTime, Space::Self);
}

void Parallax::Update() {
  // From the clock rather than summed frame steps, so the offset is the same at any frame rate.
  offset.x = start + time().time * speed;
  if (Image* image = GetComponent<Image>()) image->textureOffset = offset;
}

}  // namespace hy
