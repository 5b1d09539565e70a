#include "platform/render/camera.h"

#include <cmath>

#include "platform/core/game.h"
#include "platform/core/scene.h"
#include "platform/render/render_settings.h"

namespace hy {

float Camera::aspect() const {
  return aspect_ ? *aspect_ : game().render().resolution.aspect();
}

float Camera::AspectFor(Vec2 screen) const {
  if (aspect_) return *aspect_;
  return screen.y > 0 ? screen.x / screen.y : 1.0f;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, Vec2 screen) const {
  Vec3 local = transform().rotation().inverse() * (world - transform().position());
  float tanHalf = std::tan(fieldOfView * 0.5f * kDeg2Rad);
  // A point in the camera's own plane has no projection; keep it finite.
  float z = std::fabs(local.z) < 1e-6f ? 1e-6f : local.z;
  float ndcX = local.x / (z * tanHalf * AspectFor(screen));
  float ndcY = local.y / (z * tanHalf);
  return {(ndcX + 1) * 0.5f * screen.x, (ndcY + 1) * 0.5f * screen.y, local.z};
}

Ray Camera::ScreenPointToRay(Vec2 point, Vec2 screen) const {
  float tanHalf = std::tan(fieldOfView * 0.5f * kDeg2Rad);
  float ndcX = screen.x > 0 ? point.x / screen.x * 2 - 1 : 0;
  float ndcY = screen.y > 0 ? point.y / screen.y * 2 - 1 : 0;
  Vec3 local{ndcX * tanHalf * AspectFor(screen), ndcY * tanHalf, 1};
  Vec3 dir = (transform().rotation() * local).normalized();
  // Picking starts at the near plane, as nothing closer is drawn.
  return {transform().position() + dir * (nearClipPlane / Dot(dir, transform().forward())), dir};
}

Camera* MainCamera(const Scene& scene) {
  // An inset (a mirror drawn in a corner of the screen) is no main view while a camera that
  // fills the screen is on, however deep it sits.
  Camera *deepest = nullptr, *deepestInset = nullptr;
  for (Camera* c : scene.FindObjectsOfType<Camera>()) {
    if (!c->enabled()) continue;
    if (c->gameObject().CompareTag("MainCamera")) return c;
    bool inset = c->rect.width < 1 || c->rect.height < 1;
    Camera*& best = inset ? deepestInset : deepest;
    if (!best || c->depth > best->depth) best = c;
  }
  return deepest ? deepest : deepestInset;
}

}  // namespace hy
