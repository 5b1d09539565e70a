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
// A lit material of one colour that catches no highlight: leaves, bark, rubber.
std::shared_ptr<Material> Matte(const std::string& name, Color color);
// A glowing material (lamps, markings).
std::shared_ptr<Material> Glow(const std::string& name, Color color);
// A matte lit material showing a generated picture (asphalt, grass, brick) that repeats every
// metre of a merged mesh's projected coordinates (see MeshBatch's uvTile).
std::shared_ptr<Material> Textured(const std::string& name, std::shared_ptr<Texture> texture,
                                   Color tint = {1, 1, 1, 1});

// Flat ground of `material` over the rectangle min..max (x, z) at height `y`, its texture
// repeating every `uvTile` metres, laid as pieces at most `piece` metres a side: the renderer
// leaves out the pieces outside the view and pays on each only for the lamps that reach it.
void LayGround(Scene& scene, Transform* parent, const std::string& name,
               const std::shared_ptr<Material>& material, Vec2 min, Vec2 max, float y, float uvTile,
               float piece);
// Ground of `material` round the rectangle min..max and out to the square of `reach` metres
// either side of `centre`, as four strips with nothing under the rectangle itself (which holds
// its own surface), so lamps on that surface do not reach the strips' pixels.
void LayGroundAround(Scene& scene, Transform* parent, const std::string& name,
                     const std::shared_ptr<Material>& material, Vec2 min, Vec2 max, Vec2 centre,
                     float reach, float y, float uvTile);

// Scenery that never moves, gathered into one mesh per material: a whole lot of walls, posts
// and parked trucks costs the renderer a draw per material instead of one per piece. Plain lit
// colours (no texture, glow or see-through) share one mesh whatever the colour, each piece's
// colour kept on its vertices: one draw for the matte ones and one for the glossy ones.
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
  std::shared_ptr<Material> painted_[2];  // the plain colours' shared materials: matte, glossy
};

}  // namespace hy
