#include "vehicle/top_view.h"

#include "platform/core/game.h"
#include "platform/core/scene.h"

namespace hy {

void TopView::LateUpdate() {
  // A view nobody looks through: it leaves the loop for good.
  if (game().options().headless) return Component::LateUpdate();
  if (!target.get())
    if (GameObject* player = scene().FindWithTag("Player")) target = player;
  GameObject* t = target.get();
  if (!t) return;
  // Only the heading turns the view: a truck rocking on its springs leaves it steady.
  Quat heading = Quat::Euler(0, t->transform.eulerAngles().y, 0);
  Vec3 at = t->transform.position();
  Vec3 wanted = at + Vec3{0, height, 0} - heading * Vec3::forward() * behind;
  float k = mathf::Clamp01(time().deltaTime * damping);
  transform().SetPosition(transform().position() + (wanted - transform().position()) * k);
  Vec3 look = at + heading * Vec3::forward() * ahead;
  transform().SetRotation(
      Quat::LookRotation(look - transform().position(), heading * Vec3::forward()));
}

}  // namespace hy
