#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "effects/lamp_glow.h"
#include "garage/t_shop.h"
#include "parking/level_setup.h"
#include "platform/core/game_object.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_group.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/model_picture.h"
#include "scenes/accessory_kit.h"
#include "scenes/driving_kit.h"
#include "scenes/trailer_template.h"
#include "scenes/truck_data.h"
#include "scenes/truck_template.h"
#include "support/test_game.h"
#include "vehicle/vehicle_controller.h"

namespace hy {
namespace {

struct Points {
  size_t count = 0;
  Vec3 sum, lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  void Add(Vec3 p) {
    ++count;
    sum = sum + p;
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
};

void ExpectSamePoints(const Points& got, const Points& want, const std::string& what) {
  ASSERT_EQ(got.count, want.count) << what;
  for (auto [a, b] : {std::pair{got.sum, want.sum}, {got.lo, want.lo}, {got.hi, want.hi}})
    EXPECT_LT((a - b).magnitude(), 1e-3f * std::max<float>(1, static_cast<float>(got.count)))
        << what;
}

// A truck of the garage, built as the scenes build it.
struct BuiltTruck {
  test::TestGame t;
  GameObject* root = nullptr;
  explicit BuiltTruck(int index) {
    t.Open("Looks", [&](Scene& s) {
      root = s.Instantiate(TruckTemplate(ShippedTrucks()[static_cast<size_t>(index)], index),
                           {3, 0.6f, -2}, Quat::Euler(0, 30, 0));
    });
  }
  MeshRenderer* Renderer(const std::string& name) const {
    Transform* o = root->transform.Find(name);
    return o ? o->gameObject().GetComponent<MeshRenderer>() : nullptr;
  }
};

// The still parts share one mesh: exactly seven boxes (frame, windscreen, two side windows,
// grille, both bumpers) in their own colours, with a shadow caster of the same vertices; what
// is recoloured, steered, spun, lit or left off a tractor (the load box) keeps a mesh of its own.
TEST(TruckLooks, StillPartsAreOneMeshAndWhatChangesOnItsOwnStaysApart) {
  const size_t boxVertices = MakeBox({1, 1, 1})->positions.size();
  for (int index : {0, static_cast<int>(ShippedTrucks().size()) - 1}) {
    SCOPED_TRACE("truck " + std::to_string(index));
    BuiltTruck b(index);
    const TruckSpec& spec = ShippedTrucks()[static_cast<size_t>(index)];
    MeshRenderer* looks = b.Renderer(std::string(truck_parts::kStillLooks) + "Painted");
    MeshRenderer* shadow = b.Renderer(std::string(truck_parts::kStillLooks) + "Shadow");
    ASSERT_TRUE(looks && shadow);
    EXPECT_FALSE(looks->castShadows);
    EXPECT_TRUE(shadow->shadowsOnly);
    ASSERT_EQ(looks->mesh->positions.size(), 7 * boxVertices);
    Points drawn, cast;
    for (Vec3 p : looks->mesh->positions)
      drawn.Add(looks->transform().TransformPoint(p));
    for (Vec3 p : shadow->mesh->positions)
      cast.Add(shadow->transform().TransformPoint(p));
    ExpectSamePoints(cast, drawn, "the shadow caster holds the drawn vertices");
    // From the side windows' outer faces to the bumpers' ends, in the truck's own space.
    const float w = spec.size.x, len = spec.size.z;
    Points local;
    for (Vec3 p : looks->mesh->positions)
      local.Add(static_cast<Vec3>(looks->transform().localPosition) + p);
    EXPECT_NEAR(local.lo.x, -w / 2 - 0.035f, 1e-3f);
    EXPECT_NEAR(local.hi.x, w / 2 + 0.035f, 1e-3f);
    EXPECT_NEAR(local.lo.z, -len / 2 - 0.1f, 1e-3f);
    EXPECT_NEAR(local.hi.z, len / 2 + 0.125f, 1e-3f);
    std::set<std::tuple<float, float, float>> colours;
    for (Color c : looks->mesh->colors)
      colours.insert({c.r, c.g, c.b});
    std::set<std::tuple<float, float, float>> want = {{0.16f, 0.16f, 0.18f},  // frame, bumpers
                                                      {0.12f, 0.2f, 0.28f},   // glass
                                                      {0.75f, 0.76f, 0.8f}};  // grille
    EXPECT_EQ(colours, want);
    MeshRenderer* loadBox = b.Renderer(truck_parts::kLoadBox);
    ASSERT_TRUE(loadBox);
    EXPECT_EQ(loadBox->sharedMaterial()->color, spec.cabColor);

    // The paint shop's material is the cab's alone.
    MeshRenderer* cab = b.Renderer("CabModel");
    ASSERT_TRUE(cab);
    EXPECT_EQ(cab->sharedMaterial(), b.root->GetComponent<ColorLoader>()->mat);
    auto* controller = b.root->GetComponent<VehicleController2017>();
    ASSERT_EQ(controller->Wheel_Transforms.size(), 4u);
    for (const auto& wheel : controller->Wheel_Transforms)
      EXPECT_TRUE(wheel && wheel->GetComponent<MeshRenderer>());
    ASSERT_TRUE(controller->steeringWheel);
    EXPECT_TRUE(controller->steeringWheel->GetComponent<MeshRenderer>());
    // Every lamp's lens is its own mesh, with the glow that lights it.
    int lenses = 0;
    for (Light* l : b.root->GetComponentsInChildren<Light>(true)) {
      auto* lens = l->gameObject().GetComponent<MeshRenderer>();
      ASSERT_TRUE(lens) << l->gameObject().name;
      EXPECT_TRUE(l->gameObject().GetComponent<LampGlow>()) << l->gameObject().name;
      EXPECT_NE(lens->mesh, looks->mesh);
      ++lenses;
    }
    EXPECT_GT(lenses, 0);
  }
}

// Each accessory the garage shows and hides is one holder: its plain parts are merged under it
// into one mesh with their own vertices (the shop's picture is made of the same parts), each
// glowing part stays a mesh of its own, and the holder still shows and hides it all.
TEST(TruckLooks, EveryAccessoryHoldsItsOwnPartsMergedUnderItsHolder) {
  BuiltTruck b(0);
  const TruckSpec& spec = ShippedTrucks()[0];
  std::vector<std::pair<ItemType, std::vector<std::vector<GameObject*>>>> kinds;
  auto groups = [](GroupDisplay* d) {
    std::vector<std::vector<GameObject*>> out;
    for (int i = 0; i < GroupDisplay::kGroups; ++i) {
      out.emplace_back();
      for (const auto& o : *d->Group(i))
        out.back().push_back(o.get());
    }
    return out;
  };
  auto list = [](const std::vector<Ref<GameObject>>& items) {
    std::vector<std::vector<GameObject*>> out;
    for (const auto& o : items)
      out.push_back({o.get()});
    return out;
  };
  kinds.push_back({ItemType::Ring, groups(b.root->GetComponent<T_Rings>())});
  kinds.push_back({ItemType::Teker, groups(b.root->GetComponent<T_Teker>())});
  kinds.push_back({ItemType::Sticker, groups(b.root->GetComponent<T_Sticker>())});
  kinds.push_back({ItemType::Horn, list(b.root->GetComponent<T_Horn>()->Horns)});
  kinds.push_back({ItemType::Guard, list(b.root->GetComponent<T_Guard>()->Guards)});
  kinds.push_back({ItemType::Roof, list(b.root->GetComponent<T_Roof>()->Roofs)});
  kinds.push_back({ItemType::Exhaust, list(b.root->GetComponent<T_Exhaust>()->Exhausts)});
  int merged = 0;
  for (auto& [kind, items] : kinds)
    for (size_t item = 0; item < items.size(); ++item) {
      const std::string what = AccessoryName(kind, static_cast<int>(item));
      auto picture = AccessoryPicture(kind, static_cast<int>(item), spec);
      for (GameObject* holder : items[item]) {
        ASSERT_TRUE(holder) << what;
        Points want;
        size_t glows = 0, plain = 0;
        if (picture)
          for (const ModelPart& part : picture->parts) {
            // What the picture adds round the item: the tyre it stands on, the panel.
            if (part.material->name.rfind("Picture", 0) == 0) continue;
            (part.material->shader == ShaderKind::Unlit ? glows : plain) += 1;
            for (Vec3 v : part.mesh->positions)
              want.Add(holder->transform.TransformPoint(PartPoint(part, v)));
          }
        Points got;
        size_t meshes = 0;
        for (MeshRenderer* r : holder->GetComponentsInChildren<MeshRenderer>(true)) {
          if (r->shadowsOnly) continue;
          ++meshes;
          for (Vec3 p : r->mesh->positions)
            got.Add(r->transform().TransformPoint(p));
        }
        ExpectSamePoints(got, want, what);
        EXPECT_EQ(meshes, glows + (plain > 0 ? 1 : 0)) << what;
        if (plain > 1) ++merged;
        // Hidden with its holder, every mesh of it.
        holder->SetActive(false);
        for (MeshRenderer* r : holder->GetComponentsInChildren<MeshRenderer>(true))
          EXPECT_FALSE(r->gameObject().activeInHierarchy()) << what;
      }
    }
  EXPECT_GT(merged, 0) << "some item has several plain parts, merged into one";
}

// Triangles of each colour a truck shows, by the colour its shader starts from: the material's
// times the vertex's, plus an unlit lens's glow.
using Colours = std::map<std::tuple<int, int, int, int>, int>;
void Count(Colours& out, const Mesh& mesh, const Material& m) {
  auto k = [](float v) { return static_cast<int>(std::lround(v * 1000)); };
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const uint32_t v = mesh.indices[i];
    Color c = v < mesh.colors.size() ? mesh.colors[v] : Color::white();
    c = {c.r * m.color.r, c.g * m.color.g, c.b * m.color.b, 1};
    if (m.shader == ShaderKind::Unlit)
      c = {c.r + m.emission.r, c.g + m.emission.g, c.b + m.emission.b, 1};
    ++out[{static_cast<int>(m.shader), k(c.r), k(c.g), k(c.b)}];
  }
}

// The truck is drawn as a few merged meshes: every piece it shows is merged by exactly one of
// its groups, whose meshes hold the pieces' triangles in their colours; what the garage and the
// lamps change (the tyres' tint, another rim, a guard taken off, a lens lit) reaches them at the
// next refresh, and a piece hidden leaves them.
TEST(TruckLooks, TheTruckIsDrawnAsAFewMergedMeshesThatFollowWhatChanges) {
  BuiltTruck b(0);
  auto expectMerged = [&](const std::string& what) {
    SCOPED_TRACE(what);
    std::vector<MeshGroup*> groups = b.root->GetComponentsInChildren<MeshGroup>();
    for (MeshGroup* g : groups)
      g->Refresh();
    Colours pieces, merged;
    int shown = 0, draws = 0;
    for (MeshRenderer* r : b.root->GetComponentsInChildren<MeshRenderer>()) {
      if (!r->enabled()) continue;
      int by = 0;
      for (MeshGroup* g : groups)
        by += g->Merges(*r);
      EXPECT_EQ(by, 1) << r->gameObject().name;
      if (r->shadowsOnly) continue;
      ++shown;
      Count(pieces, *r->mesh, *r->sharedMaterial());
    }
    for (MeshGroup* g : groups)
      for (const MeshGroup::Draw& d : g->draws())
        if (!d.shadowsOnly) {
          ++draws;
          Count(merged, *d.mesh, *d.material);
        }
    EXPECT_EQ(merged, pieces);
    // Four wheels, the steering wheel, the body's lit pieces and its lenses.
    EXPECT_LE(draws, 7) << "for " << shown << " pieces";
    return pieces;
  };
  const Colours stock = expectMerged("as built");

  auto* wheel = b.Renderer("WheelFLModel");
  ASSERT_TRUE(wheel);
  wheel->sharedMaterial()->color = {1, 0, 0, 1};  // as the paint shop tints the tyres
  EXPECT_NE(expectMerged("tyres tinted"), stock);
  b.root->GetComponent<T_Rings>()->Preview(3);
  expectMerged("another rim");
  b.root->GetComponent<T_Guard>()->Preview(2);
  expectMerged("a guard fitted");
  b.root->GetComponent<T_Guard>()->Preview(0);
  expectMerged("the guard taken off");
  b.Renderer("BrakeLightL")->material().emission = {0.9f, 0.05f, 0.05f, 1};
  expectMerged("a brake lamp lit");
  b.Renderer("CabModel")->gameObject().SetActive(false);
  expectMerged("the cab hidden");
}

// A tractor carries its load on the trailer: the load box and its solid are left off, and the
// merged meshes the body is drawn with leave the box out too.
TEST(TruckLooks, ATractorIsDrawnWithoutTheLoadBox) {
  const int index = 0;
  const TruckSpec& spec = ShippedTrucks()[static_cast<size_t>(index)];
  auto drawnBox = [&](const Template& made) {
    test::TestGame t;
    GameObject* root = nullptr;
    t.Open("Looks", [&](Scene& s) { root = s.Instantiate(made, {0, 0.6f, 0}, Quat::identity()); });
    Transform* box = root->transform.Find(truck_parts::kLoadBox);
    Transform* solid = root->transform.Find("LoadShape");
    EXPECT_TRUE(box && solid);
    if (!box || !solid) return std::pair{-1, false};
    // Vertices drawn at the box's top, behind the cab, in the body's merged meshes.
    const float top = spec.size.y - spec.wheelRadius;
    int atBoxTop = 0;
    for (MeshGroup* g : root->GetComponentsInChildren<MeshGroup>()) {
      g->Refresh();
      for (const MeshGroup::Draw& d : g->draws()) {
        if (d.shadowsOnly) continue;
        for (Vec3 p : d.mesh->positions)
          if (std::abs(p.y - top) < 1e-3f && p.z < 0) ++atBoxTop;
      }
    }
    return std::pair{atBoxTop, solid->gameObject().activeInHierarchy()};
  };
  auto [garageTop, garageSolid] = drawnBox(TruckTemplate(spec, index));
  EXPECT_GT(garageTop, 0);
  EXPECT_TRUE(garageSolid);
  auto [tractorTop, tractorSolid] = drawnBox(MissionTruckTemplate(spec, index));
  EXPECT_EQ(tractorTop, 0);
  EXPECT_FALSE(tractorSolid);
}

}  // namespace
}  // namespace hy
