#include "platform/render/model_picture.h"

#include <algorithm>
#include <cmath>

#include "platform/core/fnv_hash.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace hy {

uint64_t ModelPicture::Hash() const {
  FnvHash h;
  h.Add(eye);
  h.Add(rotation);
  h.Add(fieldOfView);
  h.Add(background);
  h.Add(size);
  for (const ModelPart& p : parts) {
    // A mesh is known by its address and its size: the game builds meshes once and never edits
    // them, and the description holds them, so an address is not reused while it lives.
    h.Add(p.mesh.get());
    h.Add(p.mesh ? p.mesh->positions.size() : 0);
    h.Add(p.mesh ? p.mesh->indices.size() : 0);
    h.Add(p.position);
    h.Add(p.rotation);
    h.Add(p.scale);
    h.Add(p.backdrop);
    if (const Material* m = p.material.get()) {
      h.Add(m->color);
      h.Add(m->emission);
      h.Add(m->shader);
      h.Add(m->mainTexture.get());
      h.Add(m->mainTextureScale.x), h.Add(m->mainTextureScale.y);
      h.Add(m->mainTextureOffset.x), h.Add(m->mainTextureOffset.y);
    } else {
      h.Add(0);
    }
  }
  return h.h;
}

void Bounds::Add(Vec3 p) {
  if (empty) {
    min = max = p;
    empty = false;
    return;
  }
  min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
  max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

Vec3 PartPoint(const ModelPart& part, Vec3 vertex) {
  return part.position + part.rotation * Scale(part.scale, vertex);
}

Bounds PartsBounds(const std::vector<ModelPart>& parts) {
  Bounds b;
  for (const ModelPart& p : parts)
    if (p.mesh && !p.backdrop)
      for (Vec3 v : p.mesh->positions)
        b.Add(PartPoint(p, v));
  return b;
}

void FrameParts(ModelPicture& picture, Vec3 viewDirection, float fill) {
  Bounds b = PartsBounds(picture.parts);
  if (b.empty || !(viewDirection.magnitude() > 1e-6f)) return;
  const Vec3 forward = viewDirection.normalized();
  const Vec3 up = std::fabs(forward.y) > 0.99f ? Vec3::forward() : Vec3::up();
  picture.rotation = Quat::LookRotation(forward, up);
  const Quat toView = picture.rotation.inverse();
  const float tanHalf = std::tan(std::clamp(picture.fieldOfView, 1.0f, 170.0f) * 0.5f * kDeg2Rad) *
                        std::clamp(fill, 0.05f, 1.0f);
  const Vec3 centre = b.centre();
  // For each corner at (x, y, z) from the centre in the camera's axes, the eye must stand at
  // least max(|x|, |y|) / tan - z behind the centre for the corner to land inside.
  float distance = 0;
  for (int i = 0; i < 8; ++i) {
    Vec3 corner{i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z};
    Vec3 c = toView * (corner - centre);
    distance = std::max(distance, std::max(std::fabs(c.x), std::fabs(c.y)) / tanHalf - c.z);
  }
  // A point of a model has no size; keep the eye off it.
  distance = std::max(distance, 0.01f);
  picture.eye = centre - forward * distance;
}

Vec3 PicturePoint(const ModelPicture& picture, Vec3 point) {
  Vec3 c = picture.rotation.inverse() * (point - picture.eye);
  const float tanHalf = std::tan(std::clamp(picture.fieldOfView, 1.0f, 170.0f) * 0.5f * kDeg2Rad);
  if (!(c.z > 1e-6f)) return {0, 0, c.z};
  return {c.x / (c.z * tanHalf), c.y / (c.z * tanHalf), c.z};
}

}  // namespace hy
