/*
 * Switches a renderer between an assigned material and its own clone, which material() makes once
 * and keeps until the next SetSharedMaterial.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/render/material.h"

namespace hy {

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  material_ = std::move(material);
  instanced_ = false;
}

Material& MeshRenderer::material() {
  if (!instanced_) {
    material_ = material_ ? material_->Clone() : Material("Default").Clone();
    instanced_ = true;
  }
  return *material_;
}

}  // namespace hy
