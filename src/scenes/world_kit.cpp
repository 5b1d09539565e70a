#include "scenes/world_kit.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/material.h"
#include "platform/render/mesh_merge.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"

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

std::shared_ptr<Material> Textured(const std::string& name, std::shared_ptr<Texture> texture,
                                   Color tint) {
  auto m = std::make_shared<Material>(name, tint);
  m->mainTexture = std::move(texture);
  return m;
}

void MeshBatch::Add(const std::shared_ptr<Material>& material, const Mesh& part, Vec3 position,
                    Quat rotation, float uvTile) {
  std::shared_ptr<Mesh>* into = nullptr;
  for (auto& [m, mesh] : parts_)
    if (m == material) into = &mesh;
  if (!into) {
    parts_.push_back({material, std::make_shared<Mesh>()});
    into = &parts_.back().second;
  }
  AppendMesh(**into, part, position, rotation, uvTile);
}

void MeshBatch::Build(Scene& scene, Transform* parent, const std::string& name, bool castShadows) {
  for (auto& [material, mesh] : parts_) {
    mesh->name = name + material->name;
    GameObject* o = MakeMeshObject(scene, parent, name + material->name, mesh, material);
    o->GetComponent<MeshRenderer>()->castShadows = castShadows;
  }
  parts_.clear();
}

}  // namespace hy
