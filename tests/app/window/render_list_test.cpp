/*
 * Checks the data a frame is drawn from by reading gfx::RenderList directly instead of comparing
 * pixels. The first two tests hold its view-projection matrix and gfx::WorldMatrix against the
 * answers of the game's own Camera and Transform. The others build a small scene inside the Open
 * callback, run gfx::CollectRenderList over it and look at which list each object landed in, in
 * what order and with which flags. Objects are recognised by material name, since Mesh names the
 * material after its object. A test that changes the scene or the render settings afterwards
 * collects again before it checks.
 */
#include "app/window/render_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/window/mat4.h"
#include "platform/core/game.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_group.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/render_settings.h"
#include "platform/ui/text_mesh.h"
#include "support/test_game.h"

namespace hy {
namespace {

using gfx::Mat4;

// Passed both to CollectRenderList and to WorldToScreenPoint; the projections agree only when the
// two get the same size.
constexpr Vec2 kScreen{1280, 720};

// Builds the camera the tests look through. The clip planes set here, 0.5 and 200, are repeated as
// plain numbers in the projection test's depth checks, so change them together.
GameObject* Cam(Scene& s, Vec3 at, Vec3 euler, float fov = 60) {
  GameObject* o = s.CreateObject("Cam");
  o->tag = "MainCamera";
  o->transform.localPosition = at;
  o->transform.localRotation = Quat::Euler(euler);
  auto* c = o->AddComponent<Camera>();
  c->fieldOfView = fov;
  c->nearClipPlane = 0.5f;
  c->farClipPlane = 200;
  return o;
}

// The renderer's matrices must put every point where the game's own camera says it lands: the
// game picks, aims and places its markers with WorldToScreenPoint.
TEST(ViewMatrices, ProjectPointsWhereTheGameCameraSaysTheyLand) {
  // The camera is off the origin, turned about three axes and given a field of view other than the
  // helper's default, so a swapped axis, a wrong rotation order or an ignored setting shows up as
  // a shifted point.
  test::TestGame t;
  Camera* cam = nullptr;
  t.Open("View", [&](Scene& s) {
    cam = Cam(s, {1, 2, -5}, {12, 25, 3}, 50)->GetComponent<Camera>();
  });
  gfx::RenderList list = gfx::CollectRenderList(t.scene(), t.game.render(), kScreen, 8);
  ASSERT_TRUE(list.hasCamera);
  for (Vec3 p : {Vec3{0, 0, 0}, Vec3{3, 1, 4}, Vec3{-2, 5, 10}, Vec3{1, 2, 50}}) {
    Vec3 ndc = list.view.viewProjection.TransformPoint(p);
    Vec3 want = cam->WorldToScreenPoint(p, kScreen);
    // Maps -1..1 onto pixels: 0 gives (0 + 1) * 0.5 * 1280 = 640, the middle column. Neither axis
    // is flipped, so y grows upwards on both sides of the comparison.
    EXPECT_NEAR((ndc.x + 1) * 0.5f * kScreen.x, want.x, 0.05f) << p.x << "," << p.y << "," << p.z;
    EXPECT_NEAR((ndc.y + 1) * 0.5f * kScreen.y, want.y, 0.05f) << p.x << "," << p.y << "," << p.z;
  }
  Vec3 fwd = cam->transform().forward();
  Vec3 eye = cam->transform().position();
  // Depth runs from -1 on the near plane to 1 on the far plane. The points lie 0.5 and 200 along
  // the view direction, exactly on the planes Cam sets.
  EXPECT_NEAR(list.view.viewProjection.TransformPoint(eye + fwd * 0.5f).z, -1, 1e-4);
  EXPECT_NEAR(list.view.viewProjection.TransformPoint(eye + fwd * 200).z, 1, 1e-4);
  // The product with the inverse must come back as the identity, within rounding.
  Mat4 round = list.view.viewProjection.Inverse() * list.view.viewProjection;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(round(r, c), r == c ? 1 : 0, 1e-4);
}

TEST(ViewMatrices, WorldMatrixPlacesPointsAsTheTransformChainDoes) {
  test::TestGame t;
  t.Open("Chain", [](Scene& s) {
    GameObject* a = s.CreateObject("A");
    a->transform.localPosition = {3, 0, -2};
    a->transform.localRotation = Quat::Euler(0, 40, 10);
    a->transform.localScale = {2, 1, 0.5f};  // non-uniform: the child is sheared
    GameObject* b = s.CreateObject("B", &a->transform);
    b->transform.localPosition = {0, 1, 2};
    b->transform.localRotation = Quat::Euler(30, 0, 0);
    b->transform.localScale = {1, 3, 1};
  });
  const Transform& b = t.scene().Find("B")->transform;
  Mat4 m = gfx::WorldMatrix(b);
  // The origin tests the chained offsets alone; the other two points also bring in the rotations
  // and the uneven scales.
  for (Vec3 p : {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0.5f, -1, 2}}) {
    Vec3 want = b.TransformPoint(p), got = m.TransformPoint(p);
    EXPECT_NEAR(got.x, want.x, 1e-4);
    EXPECT_NEAR(got.y, want.y, 1e-4);
    EXPECT_NEAR(got.z, want.z, 1e-4);
  }
}

// Gives each renderer a material of its own carrying the object's name, which is how the tests
// find it again in the lists. The renderer is returned so that a caller can switch it off, strip
// its mesh or reparent it.
MeshRenderer* Mesh(Scene& s, const std::string& name, Vec3 at, Color c,
                   ShaderKind kind = ShaderKind::Lit) {
  GameObject* o = s.CreateObject(name);
  o->transform.localPosition = at;
  auto* r = o->AddComponent<MeshRenderer>();
  r->mesh = MakeBox({1, 1, 1});
  r->SetSharedMaterial(std::make_shared<Material>(name, c, kind));
  return r;
}

// The range of 5 matters when lamps compete for places: a lamp at z 10 starts to light things at z
// 5.
Light* Lamp(Scene& s, const std::string& name, LightType type, Vec3 at, float intensity) {
  GameObject* o = s.CreateObject(name);
  o->transform.localPosition = at;
  auto* l = o->AddComponent<Light>();
  l->type = type;
  l->intensity = intensity;
  l->range = 5;
  return l;
}

// Keeps the order of the list, so comparing the result checks sorting as well as membership.
std::vector<std::string> Names(const std::vector<gfx::DrawItem>& items) {
  std::vector<std::string> out;
  for (auto& i : items)
    out.push_back(i.material->name);
  return out;
}

TEST(CollectRenderList, HoldsWhatIsShownAndTheLightsThatShine) {
  test::TestGame t;
  t.Open("Yard", [](Scene& s) {
    Cam(s, {0, 0, 0}, {0, 0, 0});
    Mesh(s, "Shown", {0, 0, 5}, Color::red());
    Mesh(s, "Disabled", {0, 0, 5}, Color::red())->SetEnabled(false);
    Mesh(s, "Inactive", {0, 0, 5}, Color::red())->gameObject().SetActive(false);
    // The mesh is taken away after the helper has set it, leaving an enabled renderer with nothing
    // to draw.
    Mesh(s, "NoMesh", {0, 0, 5}, Color::red())->mesh = nullptr;
    Mesh(s, "NearGlass", {0, 0, 3}, {1, 1, 1, 0.4f}, ShaderKind::Transparent);
    // Keeps the default Lit kind, so its alpha of 0.4 alone must send it to the transparent list.
    // It is also created after NearGlass, yet expected before it: blended items go from far to
    // near, whatever their creation order.
    Mesh(s, "FarGlass", {0, 0, 30}, {1, 1, 1, 0.4f});
    Lamp(s, "Sun", LightType::Directional, {}, 1.2f);
    Lamp(s, "Moon", LightType::Directional, {}, 0.3f);
    Lamp(s, "BrakeOff", LightType::Point, {0, 0, 2}, 0);
    Lamp(s, "Unplugged", LightType::Point, {0, 0, 2}, 3)->SetEnabled(false);
    // Six lamps at z 10, 20 and so on up to 60, more than the limit of four passed to the
    // collector below.
    for (int i = 0; i < 6; ++i)
      Lamp(s, "Street" + std::to_string(i), LightType::Point, {0, 0, 10.0f + 10 * i}, 1);
    // A reversing lamp that is on, with its lens on the same object.
    Light* reverse = Lamp(s, "Reverse", LightType::Spot, {0, 0, 4}, 1.5f);
    // This renderer gets no material, so it is expected in the opaque list under the name
    // "Default".
    auto* lens = reverse->gameObject().AddComponent<MeshRenderer>();
    lens->mesh = MakeBox({0.3f, 0.2f, 0.05f});
    reverse->color = {1, 0.5f, 0, 1};
    GameObject* label = s.CreateObject("Bay");
    label->AddComponent<TextMesh>()->text = "3";
    s.CreateObject("Blank")->AddComponent<TextMesh>();
  });
  // BrakeOff has zero intensity and Unplugged is disabled; neither may take one of the four
  // places, although both stand nearer than the street lamps.
  gfx::RenderList list = gfx::CollectRenderList(t.scene(), t.game.render(), kScreen, 4);
  EXPECT_EQ(Names(list.opaque), (std::vector<std::string>{"Shown", "Default"}));
  EXPECT_EQ(Names(list.transparent), (std::vector<std::string>{"FarGlass", "NearGlass"}));
  ASSERT_EQ(list.suns.size(), 2u);
  EXPECT_FLOAT_EQ(list.suns[0].intensity, 1.2f);  // brightest first: it casts the shadows
  // Four lamps at most, those that reach the view first: the reverse lamp and the nearest three.
  ASSERT_EQ(list.lamps.size(), 4u);
  EXPECT_EQ(list.lamps[0].type, LightType::Spot);
  EXPECT_FLOAT_EQ(list.lamps[1].position.z, 10);
  EXPECT_FLOAT_EQ(list.lamps[3].position.z, 30);
  // The green channel is 0.5 and the intensity 1.5, which gives 0.75.
  EXPECT_FLOAT_EQ(list.lamps[0].color.y, 0.75f);  // colour times intensity
  // Bay is the one label expected; Blank has had no text set and must be left out.
  ASSERT_EQ(list.texts.size(), 1u);
  EXPECT_EQ(list.texts[0].text->text, "3");
}

// The shadow pass keeps what never moves by physics in a map of its own: a body's meshes, down
// to its wheels' children, must never count as still, and every renderer must be told apart.
TEST(CollectRenderList, CallsStillOnlyWhatNoRigidbodyCarries) {
  test::TestGame t;
  t.Open("Lot", [](Scene& s) {
    Cam(s, {0, 0, 0}, {0, 0, 0});
    Mesh(s, "Wall", {0, 0, 5}, Color::red());
    MeshRenderer* truck = Mesh(s, "Truck", {2, 0, 5}, Color::red());
    // A kinematic body counts as moving too, because game code can still carry it about.
    truck->gameObject().AddComponent<Rigidbody>()->SetKinematic(true);
    MeshRenderer* wheel = Mesh(s, "Wheel", {2, 0, 6}, Color::red());
    wheel->transform().SetParent(&truck->transform());
    // Two levels below the body, so looking only at the direct parent would wrongly call it still.
    Mesh(s, "Hub", {2, 0, 6}, Color::red())->transform().SetParent(&wheel->transform());
    // Has a parent but no Rigidbody above it: being a child is not enough to count as moving.
    Mesh(s, "Sign", {-2, 0, 5}, Color::red())
        ->transform()
        .SetParent(&s.CreateObject("Post")->transform);
  });
  gfx::RenderList list = gfx::CollectRenderList(t.scene(), t.game.render(), kScreen, 8);
  std::map<std::string, bool> still;
  std::set<const void*> sources;
  for (const gfx::DrawItem& i : list.opaque) {
    // Keyed by material name, so the object names in this scene have to stay distinct or entries
    // would overwrite each other.
    still[i.material->name] = i.still;
    sources.insert(i.source);
  }
  EXPECT_EQ(
      still,
      (std::map<std::string, bool>{
          {"Wall", true}, {"Sign", true}, {"Truck", false}, {"Wheel", false}, {"Hub", false}}));
  // A set drops duplicates, so equal sizes mean that no two items share a source.
  EXPECT_EQ(sources.size(), list.opaque.size());
  EXPECT_EQ(sources.count(nullptr), 0u);
}

// A mesh group's pieces are drawn as its merged meshes, placed by the group's object, with one
// shadow caster and each carried as the group is; a blended piece stays on its own, and with the
// group off every piece is drawn as itself again.
TEST(CollectRenderList, DrawsAGroupsPiecesAsItsMergedMeshesInTheirPlace) {
  test::TestGame t;
  MeshGroup* group = nullptr;
  t.Open("Rig", [&](Scene& s) {
    Cam(s, {0, 0, 0}, {0, 0, 0});
    GameObject* rig = s.CreateObject("Rig");
    rig->transform.localPosition = {1, 0, 8};
    rig->AddComponent<Rigidbody>()->SetKinematic(true);
    group = rig->AddComponent<MeshGroup>();
    for (const char* name : {"Cab", "Box", "Glass"}) {
      // The glass differs from the other pieces in both alpha and shader kind. The name is wrapped
      // in std::string because comparing two char pointers would compare addresses.
      MeshRenderer* r =
          Mesh(s, name, {0, 0, 0}, {0.5f, 0.5f, 0.5f, std::string(name) == "Glass" ? 0.5f : 1},
               std::string(name) == "Glass" ? ShaderKind::Transparent : ShaderKind::Lit);
      r->transform().SetParent(&rig->transform, false);
    }
    Mesh(s, "Wall", {0, 0, 5}, Color::red());
  });
  gfx::RenderList list = gfx::CollectRenderList(t.scene(), t.game.render(), kScreen, 8);
  std::vector<std::string> opaque;
  for (const gfx::DrawItem& i : list.opaque) {
    opaque.push_back(i.material->name);
    // These checks run only if a merged item turns up; the comparison of the sorted names after
    // the loop is what proves there is exactly one.
    if (i.material->name == "RigMerged") {
      EXPECT_FALSE(i.still) << "the rig's rigidbody carries its merged mesh";
      EXPECT_FALSE(i.castShadows) << "its caster casts for it";
      EXPECT_FLOAT_EQ(i.world.TransformPoint({}).z, 8);
    }
  }
  // Sorted because this test is about which items are present, not the order they are drawn in.
  std::sort(opaque.begin(), opaque.end());
  EXPECT_EQ(opaque, (std::vector<std::string>{"RigMerged", "Wall"}));
  ASSERT_EQ(list.shadowsOnly.size(), 1u);
  // The group's shadow caster is the last entry of its draws(), and it goes to the list that casts
  // without being seen.
  EXPECT_EQ(list.shadowsOnly[0].mesh, group->draws().back().mesh);
  ASSERT_EQ(list.transparent.size(), 1u);
  EXPECT_EQ(list.transparent[0].material->name, "Glass");

  // The same scene with only the group switched off: Cab and Box return under their own names and
  // the separate caster disappears.
  group->SetEnabled(false);
  list = gfx::CollectRenderList(t.scene(), t.game.render(), kScreen, 8);
  opaque.clear();
  for (const gfx::DrawItem& i : list.opaque)
    opaque.push_back(i.material->name);
  std::sort(opaque.begin(), opaque.end());
  EXPECT_EQ(opaque, (std::vector<std::string>{"Box", "Cab", "Wall"}));
  EXPECT_TRUE(list.shadowsOnly.empty());
}

TEST(CollectRenderList, SkyComesFromTheSkyMaterialElseTheCameraBackground) {
  test::TestGame t;
  t.Open("Sky", [](Scene& s) {
    Cam(s, {}, {})->GetComponent<Camera>()->clearColor = {0.1f, 0.2f, 0.3f, 1};
  });
  // No skybox has been set yet, so the camera's clear colour is expected; once one is set below,
  // its colour wins although the clear colour is unchanged.
  EXPECT_EQ(gfx::CollectRenderList(t.scene(), t.game.render(), kScreen, 8).sky,
            (Color{0.1f, 0.2f, 0.3f, 1}));
  t.game.render().skybox = std::make_shared<Material>("Sky", Color{0.5f, 0.7f, 0.9f, 1});
  EXPECT_EQ(gfx::CollectRenderList(t.scene(), t.game.render(), kScreen, 8).sky,
            (Color{0.5f, 0.7f, 0.9f, 1}));

  // No enabled camera: nothing of the world is drawn.
  t.scene().Find("Cam")->GetComponent<Camera>()->SetEnabled(false);
  EXPECT_FALSE(gfx::CollectRenderList(t.scene(), t.game.render(), kScreen, 8).hasCamera);
}

}  // namespace
}  // namespace hy
