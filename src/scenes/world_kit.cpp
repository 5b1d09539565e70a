#include "scenes/world_kit.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace hy {

GameObject* MakeMeshObject(Scene& scene, Transform* parent, const std::string& name,
                           std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                           Vec3 localPosition, Quat localRotation) {
  GameObject* o = scene.CreateObject(name, parent);
  o->transform.localPosition = localPosition;
  o->transform.localRotation = localRotation;
  auto* r = o->AddComponent<MeshRenderer>();
  r->mesh = std::move(mesh);
  r->SetSharedMaterial(std::move(material));
  return o;
}

std::shared_ptr<Material> Paint(const std::string& name, Color color) {
  return std::make_shared<Material>(name, color);
}

std::shared_ptr<Material> Glow(const std::string& name, Color color) {
  auto m = std::make_shared<Material>(name, color, ShaderKind::Unlit);
  m->emission = color;
  return m;
}

}  // namespace hy
