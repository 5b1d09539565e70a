#include "scenes/parking_lot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "parking/collision_items.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_shapes.h"
#include "platform/ui/text_mesh.h"
#include "scenes/surface_textures.h"
#include "scenes/world_kit.h"

namespace hy {

namespace {

constexpr float kTruckRoom = 6;  // metres round a point the truck's centre passes
constexpr float kClearance = 3;  // open asphalt beyond that
constexpr float kRowDepth = 12;  // a row of parked bays along each wall
constexpr float kBayWidth = 4;   // of the parked rows' bays
constexpr float kBayDepth = 11;  // their painted length
constexpr float kLine = 0.15f;   // painted line width
constexpr float kKerb = 0.3f;    // kerb width, inside the wall
constexpr float kWall = 0.4f;    // wall thickness
constexpr float kWallHeight = 2.6f;
// The asphalt is laid in pieces this size, so a truck's lamps light the few it stands on.
constexpr float kGroundPiece = 24;

// The same pseudo-random draw for the same level and slot on every run.
float Draw(int level, int a, int b) {
  uint32_t h = static_cast<uint32_t>(level) * 2654435761u ^ static_cast<uint32_t>(a) * 40503u ^
               static_cast<uint32_t>(b) * 2246822519u;
  h = (h ^ (h >> 15)) * 2246822519u;
  h ^= h >> 13;
  return static_cast<float>(h & 0xffff) / 65535.0f;
}

void Grow(LotBounds& b, Vec2 p, float r) {
  b.min.x = std::min(b.min.x, p.x - r);
  b.min.y = std::min(b.min.y, p.y - r);
  b.max.x = std::max(b.max.x, p.x + r);
  b.max.y = std::max(b.max.y, p.y + r);
}

// The materials of one lot, shared by its merged meshes.
struct Looks {
  std::shared_ptr<Material> asphalt = Textured("LotAsphalt", surface::Asphalt());
  std::shared_ptr<Material> brick = Textured("LotBrick", surface::Brick());
  std::shared_ptr<Material> concrete = Textured("LotConcrete", surface::Concrete());
  std::shared_ptr<Material> grass = Textured("Grass", surface::Grass());
  std::shared_ptr<Material> white = Paint("LotLine", {0.93f, 0.93f, 0.88f, 1});
  std::shared_ptr<Material> yellow = Paint("LotYellow", {0.95f, 0.76f, 0.12f, 1});
  std::shared_ptr<Material> metal = Paint("LotMetal", {0.45f, 0.47f, 0.5f, 1});
  std::shared_ptr<Material> darkMetal = Paint("LotFrame", {0.14f, 0.14f, 0.16f, 1});
  std::shared_ptr<Material> tyre = Matte("LotTyre", {0.06f, 0.06f, 0.07f, 1});
  std::shared_ptr<Material> glass = Paint("LotGlass", {0.14f, 0.22f, 0.3f, 1});
  std::shared_ptr<Material> roof = Matte("LotRoof", {0.32f, 0.33f, 0.35f, 1});
  std::shared_ptr<Material> door = Paint("LotDoor", {0.55f, 0.58f, 0.6f, 1});
  std::shared_ptr<Material> lens = Glow("LotLampLens", {1.0f, 0.97f, 0.85f, 1});
  std::shared_ptr<Material> leaves = Matte("LotLeaves", {0.2f, 0.4f, 0.17f, 1});
  std::shared_ptr<Material> trunk = Matte("LotTrunk", {0.35f, 0.25f, 0.16f, 1});
  std::shared_ptr<Material> trailer = Paint("LotTrailer", {0.88f, 0.89f, 0.9f, 1});
  std::shared_ptr<Material> cabs[4] = {Paint("LotCabRed", {0.72f, 0.12f, 0.1f, 1}),
                                       Paint("LotCabBlue", {0.12f, 0.28f, 0.65f, 1}),
                                       Paint("LotCabGreen", {0.14f, 0.45f, 0.24f, 1}),
                                       Paint("LotCabYellow", {0.9f, 0.66f, 0.1f, 1})};
  std::shared_ptr<Material> fence = [] {
    auto m = std::make_shared<Material>("LotFenceWire", Color{1, 1, 1, 1}, ShaderKind::Transparent);
    m->mainTexture = surface::ChainLink();
    return m;
  }();
};

// Pieces placed in one pose: offsets in the pose's own space (x right, z forward).
struct Placer {
  MeshBatch& batch;
  Vec3 at;
  Quat turn;
  void Box(const std::shared_ptr<Material>& m, Vec3 size, Vec3 offset, float uvTile = 0) {
    batch.Add(m, *MakeBox(size), at + turn * offset, turn, uvTile);
  }
  void Wheel(const std::shared_ptr<Material>& m, float radius, Vec3 offset) {
    batch.Add(m, *MakeCylinder(radius, 0.4f, 10, Axis::X), at + turn * offset, turn);
  }
};

void ParkedTruck(Placer p, const Looks& l, const std::shared_ptr<Material>& cab, bool boxBody) {
  p.Box(l.darkMetal, {2.2f, 0.35f, 8.6f}, {0, 0.75f, 0});
  p.Box(cab, {2.5f, 2.3f, 2.2f}, {0, 2.1f, 3.3f});
  p.Box(l.glass, {2.2f, 0.8f, 0.06f}, {0, 2.7f, 4.42f});
  p.Box(l.darkMetal, {2.5f, 0.35f, 0.2f}, {0, 0.75f, 4.45f});
  if (boxBody) p.Box(l.trailer, {2.5f, 2.9f, 6.0f}, {0, 2.35f, -1.2f});
  for (float x : {-1.05f, 1.05f})
    for (float z : {3.1f, -2.4f, -3.5f})
      p.Wheel(l.tyre, 0.5f, {x, 0.5f, z});
}

void ParkedTrailer(Placer p, const Looks& l) {
  p.Box(l.trailer, {2.5f, 2.9f, 10.0f}, {0, 2.45f, 0});
  p.Box(l.darkMetal, {2.2f, 0.3f, 9.6f}, {0, 0.85f, 0});
  for (float x : {-0.9f, 0.9f})
    p.Box(l.metal, {0.12f, 0.9f, 0.12f}, {x, 0.45f, 3.4f});
  for (float x : {-1.05f, 1.05f})
    for (float z : {-3.0f, -4.2f})
      p.Wheel(l.tyre, 0.5f, {x, 0.5f, z});
}

void Tree(MeshBatch& b, const Looks& l, Vec3 at, float scale) {
  b.Add(l.trunk, *MakeCylinder(0.2f * scale, 2.4f * scale, 6), at + Vec3{0, 1.2f * scale, 0});
  b.Add(l.leaves, *MakeSphere(1.7f * scale, 4, 7), at + Vec3{0, 3.6f * scale, 0});
  b.Add(l.leaves, *MakeSphere(1.2f * scale, 4, 7), at + Vec3{0.6f * scale, 4.9f * scale, 0.2f});
}

void LampPost(MeshBatch& b, const Looks& l, Vec3 foot, Vec3 inward) {
  Quat face = Quat::LookRotation(inward);
  b.Add(l.metal, *MakeCylinder(0.1f, 7.5f, 6), foot + Vec3{0, 3.75f, 0});
  b.Add(l.metal, *MakeBox({0.1f, 0.1f, 1.6f}), foot + Vec3{0, 7.4f, 0} + inward * 0.75f, face);
  b.Add(l.darkMetal, *MakeBox({0.45f, 0.18f, 0.8f}), foot + Vec3{0, 7.35f, 0} + inward * 1.5f,
        face);
  b.Add(l.lens, *MakeBox({0.36f, 0.04f, 0.66f}), foot + Vec3{0, 7.25f, 0} + inward * 1.5f, face);
}

// One wall of the lot: `from` → `to` along the kerb's inner edge, `out` pointing away from the
// lot. The front wall is a chain-link fence on posts, the others brick.
void Boundary(MeshBatch& b, const Looks& l, Vec2 from, Vec2 to, Vec2 out, bool fence) {
  Vec2 d = to - from;
  float len = d.magnitude();
  Vec3 along{d.x / len, 0, d.y / len};
  Vec3 o{out.x, 0, out.y};
  Vec3 mid{(from.x + to.x) / 2, 0, (from.y + to.y) / 2};
  Quat turn = Quat::LookRotation(along);
  // The kerb, and the wall (or fence) behind it; both run past the corners to close them.
  float run = len + 2 * (kKerb + kWall);
  b.Add(l.concrete, *MakeBox({kKerb, 0.16f, run}), mid + o * (kKerb / 2) + Vec3{0, 0.08f, 0}, turn,
        1.5f);
  Vec3 wallAt = mid + o * (kKerb + kWall / 2);
  if (!fence) {
    b.Add(l.brick, *MakeBox({kWall, kWallHeight, run}), wallAt + Vec3{0, kWallHeight / 2, 0}, turn,
          2);
    b.Add(l.concrete, *MakeBox({kWall + 0.1f, 0.12f, run}),
          wallAt + Vec3{0, kWallHeight + 0.06f, 0}, turn, 1.5f);
    return;
  }
  b.Add(l.concrete, *MakeBox({kWall, 0.5f, run}), wallAt + Vec3{0, 0.25f, 0}, turn, 1.5f);
  int posts = std::max(2, static_cast<int>(run / 3) + 1);
  for (int i = 0; i < posts; ++i) {
    float t = -run / 2 + run * static_cast<float>(i) / static_cast<float>(posts - 1);
    b.Add(l.metal, *MakeCylinder(0.05f, kWallHeight, 6),
          wallAt + along * t + Vec3{0, kWallHeight / 2, 0});
  }
  b.Add(l.metal, *MakeCylinder(0.035f, run, 6, Axis::Z), wallAt + Vec3{0, kWallHeight - 0.05f, 0},
        turn);
  // The wire, one face toward each side.
  for (float roll : {90.0f, -90.0f})
    b.Add(l.fence, *MakePlane(kWallHeight - 0.5f, run),
          wallAt + Vec3{0, 0.5f + (kWallHeight - 0.5f) / 2, 0}, turn * Quat::Euler(0, 0, roll),
          0.5f);
}

// The collider of a parked truck or trailer, in its own space.
Vec3 ParkedSize(bool trailerOnly) {
  return {2.6f, 3.8f, trailerOnly ? 10.0f : 9.0f};
}

}  // namespace

GameObject* BuildParkedTruck(Scene& s, Transform* parent, const std::string& name,
                             const GroundPose& pose, Color paint, bool trailerOnly) {
  GameObject* o = s.CreateObject(name, parent);
  o->transform.localPosition = pose.position();
  o->transform.localRotation = Quat::Euler(0, pose.heading, 0);
  auto* box = o->AddComponent<BoxCollider>();
  box->size = ParkedSize(trailerOnly);
  box->center = {0, box->size->y / 2, 0};
  Looks l;
  MeshBatch batch;
  Placer place{batch, {}, Quat::identity()};
  if (trailerOnly)
    ParkedTrailer(place, l);
  else
    ParkedTruck(place, l, Paint("ParkedCab", paint), true);
  batch.Build(s, &o->transform, name);
  return o;
}

LotBounds LotAround(const LevelSpec& level) {
  LotBounds b{{level.bay.xz.x, level.bay.xz.y}, {level.bay.xz.x, level.bay.xz.y}};
  Grow(b, level.bay.xz, kTruckRoom);
  for (const GroundPose& s : level.spawns)
    Grow(b, s.xz, kTruckRoom);
  for (const PathLeg& leg : level.path)
    for (Vec2 p : leg.points)
      Grow(b, p, kTruckRoom);
  for (const LevelProp& p : level.props)
    Grow(b, p.pose.xz, 3.5f);
  const float pad = kClearance + kRowDepth;
  return {{b.min.x - pad, b.min.y - pad}, {b.max.x + pad, b.max.y + pad}};
}

void BuildParkingLot(Scene& s, Transform& parent, const LevelSpec& level, int index) {
  const LotBounds lot = LotAround(level);
  const Vec2 size = lot.max - lot.min;
  const Vec3 centre{(lot.min.x + lot.max.x) / 2, 0, (lot.min.y + lot.max.y) / 2};
  Looks l;
  MeshBatch ground, things;
  things.cellSize = 24;
  GameObject* root = s.CreateObject("Lot", &parent);

  // The asphalt, and the grass round it out to the horizon.
  const Vec2 paved0{lot.min.x - kKerb, lot.min.y - kKerb},
      paved1{lot.max.x + kKerb, lot.max.y + kKerb};
  LayGround(s, &root->transform, "LotAsphalt", l.asphalt, paved0, paved1, 0.004f, 4, kGroundPiece);
  LayGroundAround(s, &root->transform, "LotGrass", l.grass, paved0, paved1, {centre.x, centre.z},
                  std::max(300.0f, std::max(size.x, size.y) * 2), -0.01f, 6);

  // Walls on three sides and a fence at the near (low z) side, with the colliders that hold the
  // truck in: one static box a side, kerb and wall together.
  struct Side {
    Vec2 from, to, out;
    bool fence;
  } sides[] = {{{lot.min.x, lot.max.y}, {lot.max.x, lot.max.y}, {0, 1}, false},
               {{lot.max.x, lot.min.y}, {lot.max.x, lot.max.y}, {1, 0}, false},
               {{lot.min.x, lot.min.y}, {lot.min.x, lot.max.y}, {-1, 0}, false},
               {{lot.min.x, lot.min.y}, {lot.max.x, lot.min.y}, {0, -1}, true}};
  GameObject* fenceObject = s.CreateObject("LotBoundary", &root->transform);
  const float thick = kKerb + kWall;
  for (const Side& side : sides) {
    Boundary(things, l, side.from, side.to, side.out, side.fence);
    auto* box = fenceObject->AddComponent<BoxCollider>();
    Vec2 mid = (side.from + side.to) * 0.5f + side.out * (thick / 2);
    box->center = {mid.x, kWallHeight / 2, mid.y};
    float len = (side.to - side.from).magnitude() + 2 * thick;
    box->size = side.out.x != 0 ? Vec3{thick, kWallHeight, len} : Vec3{len, kWallHeight, thick};
  }
  fenceObject->AddComponent<CollisionItem>();

  // A row of painted bays along each wall, some taken by a parked truck or trailer.
  int number = 1;
  GameObject* parked = s.CreateObject("ParkedRows", &root->transform);
  for (int sideIndex = 0; sideIndex < 4; ++sideIndex) {
    const Side& side = sides[sideIndex];
    Vec2 along = (side.to - side.from) * (1.0f / (side.to - side.from).magnitude());
    float len = (side.to - side.from).magnitude();
    // The side rows leave the corners to the end rows.
    float start = side.out.x != 0 ? kRowDepth : 1.0f;
    float span = len - 2 * start;
    int bays = static_cast<int>(span / kBayWidth);
    if (bays < 1) continue;
    float first = start + (span - bays * kBayWidth) / 2;
    Vec2 inward = side.out * -1.0f;
    Vec3 in3{inward.x, 0, inward.y};
    Quat lineTurn = Quat::LookRotation(in3);
    for (int i = 0; i <= bays; ++i) {
      Vec2 p = side.from + along * (first + kBayWidth * static_cast<float>(i)) +
               inward * (kBayDepth / 2);
      ground.Add(l.white, *MakeBox({kLine, 0.01f, kBayDepth}), {p.x, 0.012f, p.y}, lineTurn);
    }
    for (int i = 0; i < bays; ++i) {
      Vec2 c = side.from + along * (first + kBayWidth * (static_cast<float>(i) + 0.5f));
      Vec2 mouth = c + inward * (kBayDepth - 1.2f);
      GameObject* label = s.CreateObject("RowNumber", &root->transform);
      label->transform.localPosition = {mouth.x, 0.02f, mouth.y};
      // Lying on the ground, its top toward the wall: read from the lane in front of the row.
      label->transform.localRotation = Quat::LookRotation(Vec3{0, -1, 0}, in3 * -1.0f);
      auto* text = label->AddComponent<TextMesh>();
      text->text = std::to_string(number++);
      text->characterSize = 0.55f;
      text->color = {0.93f, 0.93f, 0.88f, 1};
      float roll = Draw(index, sideIndex, i);
      if (roll > 0.6f) continue;  // an empty bay
      bool noseIn = Draw(index, sideIndex + 10, i) < 0.5f;
      Vec2 at = c + inward * (kBayDepth / 2 + 0.2f);
      Quat turn = Quat::LookRotation(noseIn ? in3 * -1.0f : in3);
      Placer place{things, {at.x, 0, at.y}, turn};
      float length = 0;
      if (roll < 0.42f) {
        ParkedTruck(place, l, l.cabs[(i + sideIndex) % 4], Draw(index, sideIndex + 20, i) < 0.7f);
        length = 9;
      } else {
        ParkedTrailer(place, l);
        length = 10;
      }
      GameObject* body = s.CreateObject("ParkedVehicle", &parked->transform);
      body->transform.localPosition = {at.x, 0, at.y};
      body->transform.localRotation = turn;
      auto* box = body->AddComponent<BoxCollider>();
      box->size = ParkedSize(length > 9.5f);
      box->center = {0, box->size->y / 2, 0};
      body->AddComponent<CollisionItem>();
    }
  }

  // Lamp posts on the walls, leaning over the lot.
  for (const Side& side : sides) {
    float len = (side.to - side.from).magnitude();
    Vec2 along = (side.to - side.from) * (1.0f / len);
    int lamps = std::max(1, static_cast<int>(len / 20));
    for (int i = 0; i < lamps; ++i) {
      Vec2 p = side.from + along * (len * (static_cast<float>(i) + 0.5f) / lamps) +
               side.out * (kKerb + kWall / 2);
      LampPost(things, l, {p.x, 0, p.y}, {-side.out.x, 0, -side.out.y});
    }
  }

  // Behind the far wall a warehouse with loading doors, beside the left wall an office block.
  {
    float w = std::min(size.x + 10, 70.0f), d = 18, h = 9;
    Vec3 at{centre.x, 0, lot.max.y + thick + 2 + d / 2};
    things.Add(l.brick, *MakeBox({w, h, d}), at + Vec3{0, h / 2, 0}, Quat::identity(), 2);
    things.Add(l.roof, *MakeBox({w + 0.6f, 0.4f, d + 0.6f}), at + Vec3{0, h + 0.2f, 0});
    int doors = static_cast<int>(w / 8);
    for (int i = 0; i < doors; ++i) {
      float x = -w / 2 + w * (static_cast<float>(i) + 0.5f) / doors;
      things.Add(l.door, *MakeBox({3.6f, 4.2f, 0.1f}), at + Vec3{x, 2.1f + 0.6f, -d / 2 - 0.05f});
      things.Add(l.glass, *MakeBox({2.4f, 0.9f, 0.1f}), at + Vec3{x, 7.0f, -d / 2 - 0.05f});
    }
  }
  {
    float w = 14, d = std::min(size.y * 0.6f, 40.0f), h = 12;
    Vec3 at{lot.min.x - thick - 3 - w / 2, 0, centre.z + size.y * 0.1f};
    things.Add(l.concrete, *MakeBox({w, h, d}), at + Vec3{0, h / 2, 0}, Quat::identity(), 3);
    things.Add(l.roof, *MakeBox({w + 0.4f, 0.5f, d + 0.4f}), at + Vec3{0, h + 0.25f, 0});
    for (int floor = 0; floor < 3; ++floor)
      things.Add(l.glass, *MakeBox({0.1f, 1.4f, d - 2}),
                 at + Vec3{w / 2 + 0.05f, 2.2f + 3.6f * static_cast<float>(floor), 0});
  }

  // Trees on the grass along the right and near sides.
  for (int i = 0; i < 8; ++i) {
    float t = (static_cast<float>(i) + 0.3f + Draw(index, 40, i) * 0.4f) / 8;
    Tree(things, l, {lot.max.x + thick + 4 + Draw(index, 41, i) * 3, 0, lot.min.y + size.y * t},
         0.9f + Draw(index, 42, i) * 0.5f);
    Tree(things, l, {lot.min.x + size.x * t, 0, lot.min.y - thick - 5 - Draw(index, 43, i) * 4},
         0.9f + Draw(index, 44, i) * 0.5f);
  }

  ground.Build(s, &root->transform, "LotGround", false);
  things.Build(s, &root->transform, "LotScenery");
}

}  // namespace hy
