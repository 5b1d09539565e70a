#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace hy {

class GameObject;
class Material;
class Mesh;
class Texture;
class Scene;
class Transform;

// A child object showing `mesh` in `material`, placed in its parent's space.
GameObject* MakeMeshObject(Scene& scene, Transform* parent, const std::string& name,
                           std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                           Vec3 localPosition = {}, Quat localRotation = {});
// A lit material of one colour.
std::shared_ptr<Material> Paint(const std::string& name, Color color);
// A glowing material (lamps, markings).
std::shared_ptr<Material> Glow(const std::string& name, Color color);
// A lit material showing a generated picture that repeats every metre of a merged mesh's
// projected coordinates (see MeshBatch's uvTile).
std::shared_ptr<Material> Textured(const std::string& name, std::shared_ptr<Texture> texture,
                                   Color tint = {1, 1, 1, 1});

// Scenery that never moves, gathered into one mesh per material: a whole lot of walls, posts
// and parked trucks costs the renderer a draw per material instead of one per piece.
class MeshBatch {
 public:
  // Adds `part` turned by `rotation` and placed at `position` in the batch's space; `uvTile`
  // above 0 gives it projected texture coordinates of that many metres a repeat.
  void Add(const std::shared_ptr<Material>& material, const Mesh& part, Vec3 position,
           Quat rotation = Quat::identity(), float uvTile = 0);
  // One mesh object per material under `parent`, named `name` + the material's name.
  void Build(Scene& scene, Transform* parent, const std::string& name, bool castShadows = true);
  size_t meshCount() const { return parts_.size(); }

  // Above 0: pieces are merged per material and per square of this many metres, so the
  // renderer can draw what is near before what it hides.
  float cellSize = 0;

 private:
  struct Part {
    std::shared_ptr<Material> material;
    int cellX = 0, cellZ = 0;
    std::shared_ptr<Mesh> mesh;
  };
  std::vector<Part> parts_;
};

}  // namespace hy
