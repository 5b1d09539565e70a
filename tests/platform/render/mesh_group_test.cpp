#include "platform/render/mesh_group.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "support/test_game.h"

namespace hy {
namespace {

// Vertices of one colour, one kind of shading: how many, their sum and their box. Pieces that
// land in the wrong place, lose a colour or take another piece's show here.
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
// Shader kind and colour (rounded to a thousandth) of the vertices; "shadow" for the caster.
using Kind = std::tuple<int, int, int, int>;
using Summary = std::map<Kind, Points>;

Kind KindOf(ShaderKind shader, Color c) {
  auto k = [](float v) { return static_cast<int>(std::lround(v * 1000)); };
  return {static_cast<int>(shader), k(c.r), k(c.g), k(c.b)};
}
const Kind kShadow{-1, 0, 0, 0};

void ExpectSame(const Summary& got, const Summary& want, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (const auto& [kind, w] : want) {
    auto it = got.find(kind);
    ASSERT_NE(it, got.end()) << what << ": no vertices of kind " << std::get<0>(kind) << " "
                             << std::get<1>(kind) << "," << std::get<2>(kind) << ","
                             << std::get<3>(kind);
    const Points& g = it->second;
    ASSERT_EQ(g.count, w.count) << what;
    for (auto [a, b] : {std::pair{g.sum, w.sum}, {g.lo, w.lo}, {g.hi, w.hi}})
      EXPECT_LT((a - b).magnitude(), 1e-3f * std::max<float>(1, static_cast<float>(g.count)))
          << what;
  }
}

// A part that moves as one: pieces of several colours (one on the part's own object, a wedge
// turned and stretched, whose slope's normal only the inverse transpose keeps square, one
// mirrored), a glowing lens, a piece only casting a shadow, glass
// that is blended and a spinner with a group of its own.
struct Part {
  test::TestGame t;
  GameObject* root = nullptr;
  MeshGroup* group = nullptr;
  MeshGroup* spinnerGroup = nullptr;
  std::map<std::string, MeshRenderer*> pieces;  // what the group merges when shown
  MeshRenderer *glass = nullptr, *spun = nullptr;

  MeshRenderer* Piece(Scene& s, Transform* parent, const std::string& name,
                      std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m) {
    GameObject* o = parent ? s.CreateObject(name, parent) : root;
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterial(std::move(m));
    return r;
  }
  Part() {
    t.Open("Group", [&](Scene& s) {
      root = s.CreateObject("Part");
      root->transform.localPosition = {2, 0.5f, -1};
      root->transform.localRotation = Quat::Euler(0, 30, 0);
      group = root->AddComponent<MeshGroup>();
      pieces["Own"] = Piece(s, nullptr, "Own", MakeBox({2, 0.5f, 4}),
                            std::make_shared<Material>("Body", Color{0.8f, 0.1f, 0.1f, 1}));
      Transform& p = root->transform;
      MeshRenderer* turned = Piece(s, &p, "Turned", MakeWedge({1, 1, 1}),
                                   std::make_shared<Material>("Blue", Color{0.1f, 0.2f, 0.9f, 1}));
      turned->transform().localPosition = {0, 1.5f, 0.5f};
      turned->transform().localRotation = Quat::Euler(20, 40, 10);
      turned->transform().localScale = {1, 2, 0.5f};
      turned->castShadows = false;
      pieces["Turned"] = turned;
      // Painted per vertex already, as a merged batch of scenery is.
      auto striped = MakeWedge({1, 0.6f, 1.5f});
      striped->colors.assign(striped->positions.size(), Color{0.5f, 1, 0.5f, 1});
      MeshRenderer* mirrored =
          Piece(s, &p, "Mirrored", striped,
                std::make_shared<Material>("Green", Color{0.2f, 0.8f, 0.4f, 1}));
      mirrored->transform().localPosition = {-1.5f, 0.2f, 1};
      mirrored->transform().localScale = {-1, 1, 1};
      pieces["Mirrored"] = mirrored;
      auto lens = std::make_shared<Material>("Lens", Color{0.3f, 0.1f, 0, 1}, ShaderKind::Unlit);
      lens->emission = {0.6f, 0.3f, 0, 1};
      MeshRenderer* lit = Piece(s, &p, "Lens", MakeBox({0.3f, 0.2f, 0.05f}), lens);
      lit->transform().localPosition = {0.8f, 0.3f, -2};
      lit->castShadows = false;
      pieces["Lens"] = lit;
      MeshRenderer* caster = Piece(s, &p, "Caster", MakeBox({0.5f, 0.5f, 0.5f}), nullptr);
      caster->transform().localPosition = {0, -0.5f, 0};
      caster->shadowsOnly = true;
      pieces["Caster"] = caster;
      glass = Piece(s, &p, "Glass", MakeBox({1, 0.5f, 0.05f}),
                    std::make_shared<Material>("Glass", Color{0.2f, 0.3f, 0.4f, 0.5f},
                                               ShaderKind::Transparent));
      GameObject* spinner = s.CreateObject("Spinner", &p);
      spinner->transform.localPosition = {1, 0, 1.5f};
      spinnerGroup = spinner->AddComponent<MeshGroup>();
      spun = Piece(s, &spinner->transform, "Tyre", MakeCylinder(0.5f, 0.3f, 12, Axis::X),
                   std::make_shared<Material>("Tyre", Color{0.05f, 0.05f, 0.05f, 1}));
    });
  }

  // What the shown pieces would draw on their own, placed by the engine's own transforms.
  Summary Want() const {
    Summary out;
    for (const auto& [name, r] : pieces) {
      if (!r->enabled() || !r->gameObject().activeInHierarchy()) continue;
      const Mesh& mesh = *r->mesh;
      const Material* m = r->sharedMaterial().get();
      for (size_t i = 0; i < mesh.positions.size(); ++i) {
        Vec3 at = r->transform().TransformPoint(mesh.positions[i]);
        if (!r->shadowsOnly) {
          Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::white();
          c = {c.r * m->color.r, c.g * m->color.g, c.b * m->color.b, 1};
          if (m->shader == ShaderKind::Unlit)
            c = {c.r + m->emission.r, c.g + m->emission.g, c.b + m->emission.b, 1};
          out[KindOf(m->shader, c)].Add(at);
        }
        if (r->castShadows) out[kShadow].Add(at);
      }
    }
    return out;
  }
  // What the group draws, placed by its own object's transform.
  Summary Got() const {
    Summary out;
    for (const MeshGroup::Draw& d : group->draws()) {
      const Mesh& mesh = *d.mesh;
      for (size_t i = 0; i < mesh.positions.size(); ++i) {
        Vec3 at = root->transform.TransformPoint(mesh.positions[i]);
        if (d.shadowsOnly) {
          out[kShadow].Add(at);
          continue;
        }
        EXPECT_EQ(d.material->color, Color::white());
        Color c = mesh.colors[i];
        out[KindOf(d.material->shader, c)].Add(at);
      }
    }
    return out;
  }
};

// Every triangle of a merged mesh faces the way its vertices' normals say (the pieces are all
// boxes and wedges, flat-faced, counter-clockwise from outside): a mirrored piece keeps its
// outside out, and a stretched one's normals stay square to its faces.
void ExpectFacesOutward(const MeshGroup& g, const std::string& what) {
  for (const MeshGroup::Draw& d : g.draws()) {
    if (d.shadowsOnly) continue;
    const Mesh& m = *d.mesh;
    ASSERT_EQ(m.normals.size(), m.positions.size());
    int wrong = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
           c = m.positions[m.indices[i + 2]];
      Vec3 face = Cross(b - a, c - a).normalized();
      for (int k = 0; k < 3; ++k)
        wrong += Dot(face, m.normals[m.indices[i + k]].normalized()) < 0.999f;
    }
    EXPECT_EQ(wrong, 0) << what << ": corners whose normal is not square to their face";
  }
}

TEST(MeshGroup, DrawsItsShownPiecesOnePerLookWithTheirColoursAndOneShadowCaster) {
  Part p;
  EXPECT_TRUE(p.group->Refresh());
  ExpectSame(p.Got(), p.Want(), "merged");
  ExpectFacesOutward(*p.group, "merged");
  // Lit, unlit and the caster: three draws for six pieces.
  ASSERT_EQ(p.group->draws().size(), 3u);
  EXPECT_TRUE(p.group->draws().back().shadowsOnly);
  for (const auto& [name, r] : p.pieces)
    EXPECT_TRUE(p.group->Merges(*r)) << name;
  EXPECT_FALSE(p.group->Merges(*p.glass)) << "blended glass is drawn on its own";
  EXPECT_FALSE(p.group->Merges(*p.spun)) << "the spinner's group draws it";
  p.spinnerGroup->Refresh();
  EXPECT_TRUE(p.spinnerGroup->Merges(*p.spun));

  // Nothing changed: nothing is made again.
  const uint64_t builds = p.group->builds();
  EXPECT_FALSE(p.group->Refresh());
  p.t.Frames(3);
  EXPECT_FALSE(p.group->Refresh());
  EXPECT_EQ(p.group->builds(), builds);
}

// Whatever the game does to a piece reaches the merged meshes at the next Refresh, and only the
// draws it touches are made again.
TEST(MeshGroup, EveryChangeToAPieceReachesTheMergedMeshes) {
  struct Case {
    const char* what;
    std::function<void(Part&)> change;
    bool litRemade, casterRemade;
  } cases[] = {
      {"a piece painted anew",
       [](Part& p) {
         p.pieces["Own"]->sharedMaterial()->color = {0.9f, 0.9f, 0.2f, 1};
       },
       true, false},
      {"a lens lit brighter",
       [](Part& p) {
         p.pieces["Lens"]->sharedMaterial()->emission = {1, 0.6f, 0.1f, 1};
       },
       false, false},
      {"a piece hidden with its object",
       [](Part& p) { p.pieces["Turned"]->gameObject().SetActive(false); }, true, false},
      {"a renderer turned off", [](Part& p) { p.pieces["Mirrored"]->SetEnabled(false); }, true,
       true},
      {"a piece moved",
       [](Part& p) {
         p.pieces["Mirrored"]->transform().localPosition = {-2, 0.4f, 1};
       },
       true, true},
      {"a mesh swapped",
       [](Part& p) {
         p.pieces["Own"]->mesh = MakeBox({2, 0.7f, 4.2f});
       },
       true, true},
      {"a piece's own material instance",
       [](Part& p) {
         p.pieces["Turned"]->material().color = {0.3f, 0.3f, 0.3f, 1};
       },
       true, false},
      {"a shadow no longer cast", [](Part& p) { p.pieces["Own"]->castShadows = false; }, false,
       true},
      {"a piece added",
       [](Part& p) {
         GameObject* o = p.t.scene().CreateObject("Added", &p.root->transform);
         o->transform.localPosition = {0, 2, -1};
         auto* r = o->AddComponent<MeshRenderer>();
         r->mesh = MakeBox({0.4f, 0.4f, 0.4f});
         r->SetSharedMaterial(std::make_shared<Material>("Added", Color{1, 0.5f, 0, 1}));
         p.pieces["Added"] = r;
       },
       true, true},
  };
  for (const Case& c : cases) {
    Part p;
    p.group->Refresh();
    std::vector<const Mesh*> before;
    for (const MeshGroup::Draw& d : p.group->draws())
      before.push_back(d.mesh.get());
    c.change(p);
    EXPECT_TRUE(p.group->Refresh()) << c.what;
    ExpectSame(p.Got(), p.Want(), c.what);
    ExpectFacesOutward(*p.group, c.what);
    for (const auto& [name, r] : p.pieces)
      EXPECT_EQ(p.group->Merges(*r), r->enabled() && r->gameObject().activeInHierarchy())
          << c.what << ": " << name;
    const auto& after = p.group->draws();
    ASSERT_EQ(after.size(), 3u) << c.what;
    EXPECT_EQ(after[0].mesh.get() != before[0], c.litRemade) << c.what << ": the lit draw";
    EXPECT_EQ(after[2].mesh.get() != before[2], c.casterRemade) << c.what << ": the caster";
  }
}

// What the window skips or leaves out on its own stays so: triangles past their piece's
// vertices, and a flat piece in the shadow map.
TEST(MeshGroup, LeavesOutBrokenTrianglesAndFlatCasters) {
  Part p;
  auto broken = MakeBox({1, 1, 1});
  const int triangles = broken->triangleCount();
  broken->indices.insert(broken->indices.end(), {0, 1, 999});
  p.pieces["Own"]->mesh = broken;
  MeshRenderer* decal = p.pieces["Turned"];
  decal->mesh = MakePlane(1, 1);
  decal->castShadows = true;
  p.group->Refresh();
  int lit = 0;
  for (const auto& [name, r] : p.pieces)
    if (!r->shadowsOnly && r->sharedMaterial()->shader == ShaderKind::Lit)
      lit += r == p.pieces["Own"] ? triangles : r->mesh->triangleCount();
  EXPECT_EQ(p.group->draws()[0].mesh->triangleCount(), lit);
  for (uint32_t i : p.group->draws()[0].mesh->indices)
    EXPECT_LT(i, p.group->draws()[0].mesh->positions.size());
  const size_t casters = p.pieces["Own"]->mesh->positions.size() +
                         p.pieces["Mirrored"]->mesh->positions.size() +
                         p.pieces["Caster"]->mesh->positions.size();
  EXPECT_EQ(p.group->draws()[2].mesh->positions.size(), casters) << "the flat decal casts nothing";
}

// A mesh made again must be a new object at an address no recent mesh of the group had: the
// window's caches and the mirror's kept picture tell a change by it. A lens dimming frame by
// frame makes its mesh anew each frame.
TEST(MeshGroup, AMeshMadeAgainNeverTakesTheAddressOfOneItJustReplaced) {
  Part p;
  std::vector<const Mesh*> seen;
  std::vector<std::weak_ptr<Mesh>> replaced;
  for (int frame = 0; frame < 6; ++frame) {
    p.pieces["Lens"]->sharedMaterial()->emission = {0.1f * static_cast<float>(frame), 0.05f, 0, 1};
    ASSERT_TRUE(p.group->Refresh());
    const auto& lens = p.group->draws()[1].mesh;
    for (const Mesh* m : seen)
      EXPECT_NE(lens.get(), m) << "frame " << frame;
    seen.push_back(lens.get());
    replaced.push_back(lens);
    // The ones it replaced are still held, so no allocation can take their addresses.
    for (size_t i = replaced.size() >= 3 ? replaced.size() - 3 : 0; i < replaced.size(); ++i)
      EXPECT_FALSE(replaced[i].expired()) << "frame " << frame << ", mesh " << i;
    p.t.Frames(1);
  }
  // Kept only for a few frames.
  for (int frame = 0; frame < 8; ++frame) {
    p.pieces["Lens"]->sharedMaterial()->emission = {0, 0.1f * static_cast<float>(frame), 0, 1};
    p.group->Refresh();
    p.t.Frames(1);
  }
  EXPECT_TRUE(replaced.front().expired());
}

}  // namespace
}  // namespace hy
