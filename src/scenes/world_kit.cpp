/*
 * Builds static scenery: mesh objects, the materials they wear, ground laid in pieces, and batches
 * that merge many parts into few meshes. MeshBatch::Add collects parts by material and grid
 * square; Build turns each collected mesh into an object through MakeMeshObject, then empties the
 * batch. LayGround runs a batch of its own for each piece, so ground gets the same centring as
 * other scenery, and LayGroundAround calls it once per strip.
 */
#include "scenes/world_kit.h"
#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/material.h"
#include "platform/render/mesh_merge.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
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

std::shared_ptr<Material> Matte(const std::string& name, Color color) {
  auto m = std::make_shared<Material>(name, color);
  m->glossy = false;
  return m;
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
  m->glossy = false;
  return m;
}

void LayGround(Scene& scene, Transform* parent, const std::string& name,
               const std::shared_ptr<Material>& material, Vec2 min, Vec2 max, float y, float uvTile,
               float piece) {
  const Vec2 size = max - min;
  // The negated test turns away NaN sizes too, along with the empty strips LayGroundAround can
  // pass.
  if (!(size.x > 0 && size.y > 0)) return;
  // Rounding up keeps each piece within the limit: 25 metres with a `piece` of 10 gives 3 pieces
  // of about 8.33, which together fill the width.
  const int nx = std::max(1, static_cast<int>(std::ceil(size.x / piece)));
  const int nz = std::max(1, static_cast<int>(std::ceil(size.y / piece)));
  const float w = size.x / static_cast<float>(nx), d = size.y / static_cast<float>(nz);
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < nz; ++j) {
      // A batch per piece: a single one would merge them all back into one mesh, as they share a
      // material.
      MeshBatch one;
      Vec3 at{min.x + w * (static_cast<float>(i) + 0.5f), y,
              min.y + d * (static_cast<float>(j) + 0.5f)};
      one.Add(material, *MakePlane(w, d), at, Quat::identity(), uvTile);
      one.Build(scene, parent, name, false);
    }
}

void LayGroundAround(Scene& scene, Transform* parent, const std::string& name,
                     const std::shared_ptr<Material>& material, Vec2 min, Vec2 max, Vec2 centre,
                     float reach, float y, float uvTile) {
  const Vec2 lo{centre.x - reach, centre.y - reach}, hi{centre.x + reach, centre.y + reach};
  // Cuts the rectangle to the square, so no strip gets a negative size. With a square from -100 to
  // 100, a rectangle from 40 to 130 in x ends at 100; its right-hand strip then has no width and
  // is skipped.
  min = {std::clamp(min.x, lo.x, hi.x), std::clamp(min.y, lo.y, hi.y)};
  max = {std::clamp(max.x, lo.x, hi.x), std::clamp(max.y, lo.y, hi.y)};
  // Near and far strips the whole width, the side strips between them.
  const float inf = 1e9f;
  LayGround(scene, parent, name, material, lo, {hi.x, min.y}, y, uvTile, inf);
  LayGround(scene, parent, name, material, {lo.x, max.y}, hi, y, uvTile, inf);
  LayGround(scene, parent, name, material, {lo.x, min.y}, {min.x, max.y}, y, uvTile, inf);
  LayGround(scene, parent, name, material, {max.x, min.y}, {hi.x, max.y}, y, uvTile, inf);
}

namespace {

// A plain lit colour: it can share a mesh with others, each piece keeping its colour per vertex.
bool PlainPaint(const Material& m) {
  return m.shader == ShaderKind::Lit && !m.mainTexture && m.color.a >= 0.999f &&
         m.emission.r <= 0 && m.emission.g <= 0 && m.emission.b <= 0;
}

}  // namespace

void MeshBatch::Add(const std::shared_ptr<Material>& material, const Mesh& part, Vec3 position,
                    Quat rotation, float uvTile) {
  // floor rather than a plain cast, which would take both -0.25 and 0.25 to 0: with squares of 20,
  // x = -5 lands in square -1 and x = 5 in square 0. A part goes whole into the square of its
  // position, however far it reaches.
  int cx = cellSize > 0 ? static_cast<int>(std::floor(position.x / cellSize)) : 0;
  int cz = cellSize > 0 ? static_cast<int>(std::floor(position.z / cellSize)) : 0;
  const bool painted = material && PlainPaint(*material);
  std::shared_ptr<Material> group = material;
  if (painted) {
    std::shared_ptr<Material>& shared = painted_[material->glossy ? 1 : 0];
    if (!shared) {
      shared = std::make_shared<Material>(material->glossy ? "Painted" : "PaintedMatte");
      shared->glossy = material->glossy;
    }
    group = shared;
  }
  Part* into = nullptr;
  // Materials are matched by pointer, so two alike but separately made textured materials end up
  // in separate meshes.
  for (Part& p : parts_)
    if (p.material == group && p.cellX == cx && p.cellZ == cz) into = &p;
  if (!into) {
    parts_.push_back({group, cx, cz, std::make_shared<Mesh>()});
    into = &parts_.back();
  }
  AppendMesh(*into->mesh, part, position, rotation, uvTile);
  // resize fills only the vertices just appended: with 24 there and 8 added, the first 24 keep
  // their colours and the last 8 get this one.
  if (painted) into->mesh->colors.resize(into->mesh->positions.size(), material->color);
}

namespace {

// Moves `mesh` so its box's middle is at its origin, and says where that middle was: the object
// holding it stands there, so the renderer can tell how near it is.
Vec3 Centre(Mesh& mesh) {
  // Starting from the first vertex instead of zero keeps the origin from stretching the box; an
  // empty mesh gives a zero middle.
  Vec3 lo = mesh.positions.empty() ? Vec3{} : mesh.positions.front(), hi = lo;
  for (Vec3 p : mesh.positions) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  Vec3 mid = (lo + hi) * 0.5f;
  for (Vec3& p : mesh.positions)
    p = p - mid;
  return mid;
}

}  // namespace

void MeshBatch::Build(Scene& scene, Transform* parent, const std::string& name, bool castShadows) {
  // The shadow map needs no materials: each square's pieces cast as one mesh, and the meshes
  // drawn in colour cast nothing themselves.
  struct Caster {
    int cellX, cellZ;
    std::shared_ptr<Mesh> mesh;
  };
  std::vector<Caster> casters;
  for (Part& part : parts_) {
    const auto& material = part.material;
    const auto& mesh = part.mesh;
    if (castShadows) {
      Caster* into = nullptr;
      for (Caster& c : casters)
        if (c.cellX == part.cellX && c.cellZ == part.cellZ) into = &c;
      if (!into) {
        casters.push_back({part.cellX, part.cellZ, std::make_shared<Mesh>()});
        into = &casters.back();
      }
      // Has to run before Centre shifts this mesh: the copy needs positions in the batch's space,
      // or the shadow would be cast from the wrong place.
      AppendMesh(*into->mesh, *mesh, {});
    }
    mesh->name = name + material->name;
    Vec3 mid = Centre(*mesh);
    GameObject* o = MakeMeshObject(scene, parent, name + material->name, mesh, material, mid);
    o->GetComponent<MeshRenderer>()->castShadows = false;
  }
  for (Caster& c : casters) {
    c.mesh->name = name + "Shadow";
    Vec3 mid = Centre(*c.mesh);
    GameObject* o = MakeMeshObject(scene, parent, name + "Shadow", c.mesh, nullptr, mid);
    o->GetComponent<MeshRenderer>()->shadowsOnly = true;
  }
  // The meshes now hang on scene objects and have been recentred, so a later Add must start new
  // ones instead of appending to them.
  parts_.clear();
  painted_[0] = painted_[1] = nullptr;
}

}  // namespace hy
