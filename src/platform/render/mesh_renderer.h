#pragma once

#include <memory>

#include "platform/core/component.h"

namespace hy {

class Material;
class Mesh;

// Draws a mesh at its object's Transform with one material. Disabling the component hides it.
class MeshRenderer : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
  bool castShadows = true;
  bool receiveShadows = true;
  // Drawn into the sun's shadow map only, never seen: one merged stand-in casts the shadows of
  // many pieces that are drawn apart (one per material) without casting their own.
  bool shadowsOnly = false;

  // The material drawn: the one assigned, or this renderer's own instance once material() has
  // made one.
  const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
  // Assigning drops this renderer's instance, if any: what is assigned is drawn as it is.
  void SetSharedMaterial(std::shared_ptr<Material> material);

  // This renderer's own material. The first call copies the assigned material (or a plain
  // white one when none is assigned), so edits through it change this renderer alone.
  Material& material();
  bool hasInstance() const { return instanced_; }

 private:
  std::shared_ptr<Material> material_;
  bool instanced_ = false;
};

}  // namespace hy
