#include "app/window/shadow_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "window_fixture.h"

namespace hy {
namespace {

using gfx::Mat4;
using gfx::ShadowBox;

gfx::ViewInfo View(Vec3 eye, Vec3 euler, float fov = 60, float aspect = 16.0f / 9.0f) {
  gfx::ViewInfo v;
  v.eye = eye;
  v.rotation = Quat::Euler(euler);
  v.fieldOfView = fov;
  v.aspect = aspect;
  v.farPlane = 500;
  return v;
}

// How far inside the box's clip volume the sphere round the near 70 m of the view lies: at
// least 0 when it is wholly inside. Each row of the box's matrix gives one axis of the box.
float RoomLeft(const ShadowBox& box, const gfx::ViewInfo& v, float radius) {
  const Vec3 centre = v.eye + (v.rotation * Vec3::forward()) * 35.0f;
  const Mat4& m = box.viewProjection();
  float room = 1;
  for (int row = 0; row < 3; ++row) {
    Vec3 axis{m(row, 0), m(row, 1), m(row, 2)};
    float at = Dot(axis, centre) + m(row, 3);
    room = std::min(room, 1 - std::fabs(at) - radius * axis.magnitude());
  }
  return room;
}

// A 60 degree, 16:9 view: its near 70 m fit in a sphere of 89.56 m round the point 35 m ahead.
constexpr float kSphere = 89.56f;

// The box must hold the view's sphere wherever the camera goes, step only now and then (each
// step draws the kept map again), and keep texels as fine as a box round the sphere alone.
TEST(ShadowBox, HoldsTheViewWhereverItGoesAndStepsOnlyWhenItLeavesTheMargin) {
  ShadowBox box;
  const Vec3 sun = Quat::Euler(50, 30, 0) * Vec3::forward();
  ASSERT_TRUE(box.Follow(View({0, 4, 0}, {15, 0, 0}), sun, 1024));
  EXPECT_LE(box.texel(), 2 * kSphere / 1024 * 1.0001f) << "shadows coarser than before";
  EXPECT_GE(box.mapSize(), 1024);
  EXPECT_LT(box.biasScale(), 1);  // a deeper box: the same bias in metres is a smaller share

  // Driving on, turning, looking up and down, then reversing back: 600 frames.
  Vec3 eye{0, 4, 0};
  float heading = 0;
  int steps = 0, frames = 0;
  for (int i = 0; i < 600; ++i, ++frames) {
    heading += i < 300 ? 0.6f : -1.5f;
    eye += Quat::Euler(0, heading, 0) * Vec3::forward() * (i < 300 ? 0.25f : -0.15f);
    gfx::ViewInfo v = View(eye, {15 + 10 * std::sin(i * 0.05f), heading, 0});
    steps += box.Follow(v, sun, 1024) ? 1 : 0;
    ASSERT_GE(RoomLeft(box, v, kSphere), -1e-4f) << "frame " << i << ": the view left the box";
  }
  EXPECT_GT(steps, 0);
  EXPECT_LT(steps, frames / 20) << "the box steps too often for a kept map to pay";

  // What changes the box's shape makes a new box at once, even with the view where it was.
  const gfx::ViewInfo still = View(eye, {15, heading, 0});
  box.Follow(still, sun, 1024);
  EXPECT_FALSE(box.Follow(still, sun, 1024)) << "the same view stepped";
  struct Case {
    const char* what;
    gfx::ViewInfo view;
    Vec3 sun;
    int texels;
  } cases[] = {
      {"the sun turns", still, Quat::Euler(50, 31, 0) * Vec3::forward(), 1024},
      {"a larger map", still, sun, 2048},
      {"a narrower camera", View(eye, {15, heading, 0}, 40), sun, 1024},
      {"a taller window", View(eye, {15, heading, 0}, 60, 4.0f / 3.0f), sun, 1024},
  };
  for (const Case& c : cases) {
    box.Follow(still, sun, 1024);
    const uint64_t before = box.steps();
    EXPECT_TRUE(box.Follow(c.view, c.sun, c.texels)) << c.what;
    EXPECT_EQ(box.steps(), before + 1) << c.what;
  }
}

std::shared_ptr<Mesh> Cube() {
  static std::shared_ptr<Mesh> m = MakeBox({1, 1, 1});
  return m;
}

gfx::DrawItem Caster(const void* source, bool still, Vec3 at) {
  gfx::DrawItem item;
  item.mesh = Cube();
  item.source = source;
  item.still = still;
  item.world = Mat4::Translation(at);
  return item;
}

// One caster through its frames: a still one is kept from the first frame, one a script moves
// is not until it has stood for kSteadyFrames, a rigidbody's never, and a mesh uploaded again
// counts as a change.
TEST(SteadyCasters, KeepOnlyWhatHasStoodStillForLongEnough) {
  gfx::SteadyCasters steady;
  int a = 0, b = 0, c = 0;
  auto frame = [&](Vec3 aAt, uint64_t aUpload, bool bSeen) {
    bool kept = steady.Steady(Caster(&a, true, aAt), aUpload);
    if (bSeen) {
      EXPECT_FALSE(steady.Steady(Caster(&b, false, {}), 1)) << "a rigidbody's mesh";
    }
    steady.EndFrame();
    return kept;
  };
  EXPECT_TRUE(frame({0, 0, 0}, 1, true)) << "scenery is kept from its first frame";
  EXPECT_TRUE(frame({0, 0, 0}, 1, true));
  EXPECT_FALSE(frame({0, 0, 1}, 1, true)) << "moved this frame";
  for (int i = 1; i < gfx::SteadyCasters::kSteadyFrames; ++i)
    ASSERT_FALSE(frame({0, 0, 1}, 1, true)) << "kept after " << i << " still frames";
  EXPECT_TRUE(frame({0, 0, 1}, 1, true)) << "never kept again after it stopped";
  EXPECT_FALSE(frame({0, 0, 1}, 2, true)) << "its mesh was uploaded again";
  // Without a source there is nothing to know it by from frame to frame.
  EXPECT_FALSE(steady.Steady(Caster(nullptr, true, {}), 1));
  EXPECT_TRUE(steady.Steady(Caster(&c, true, {}), 1));
  steady.Steady(Caster(&a, true, {0, 0, 1}), 2);
  steady.EndFrame();
  EXPECT_EQ(steady.tracked(), 2u);
  steady.Steady(Caster(&c, true, {}), 1);
  steady.EndFrame();
  EXPECT_EQ(steady.tracked(), 1u) << "a caster gone from the scene is still followed";
}

TEST(SteadyCasters, KeptSetsCompareInAnyOrderAndCoverOnlyTheTexelsTheyCanWrite) {
  int a = 0, b = 0;
  const Mat4 here = Mat4::Translation({1, 0, 0}), there = Mat4::Translation({1, 0, 1e-3f});
  using Set = std::vector<gfx::KeptCaster>;
  struct Case {
    const char* what;
    Set x, y;
    bool same;
  } cases[] = {
      {"the same", {{&a, 1, here}, {&b, 1, there}}, {{&a, 1, here}, {&b, 1, there}}, true},
      {"in another order", {{&a, 1, here}, {&b, 1, there}}, {{&b, 1, there}, {&a, 1, here}}, true},
      {"one moved a millimetre", {{&a, 1, here}}, {{&a, 1, there}}, false},
      {"its mesh uploaded again", {{&a, 1, here}}, {{&a, 2, here}}, false},
      {"one more", {{&a, 1, here}}, {{&a, 1, here}, {&b, 1, here}}, false},
      {"another caster in its place", {{&a, 1, here}}, {{&b, 1, here}}, false},
  };
  for (Case& c : cases)
    EXPECT_EQ(gfx::SameCasters(c.x, c.y), c.same) << c.what;

  // A unit box at the middle of a 100 texel map spanning -10..10: 5 texels plus one each side.
  const Mat4 clip = Mat4::Orthographic(-10, 10, -10, 10, -10, 10);
  const gfx::Bounds unit{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
  gfx::TexelRect r = gfx::CoverOf(clip, unit, 100);
  EXPECT_EQ(r.x0, 46);
  EXPECT_EQ(r.x1, 54);
  EXPECT_EQ(r.y0, 46);
  EXPECT_EQ(r.y1, 54);
  // Across the map's edge: cut at it; wholly off it: nothing.
  r = gfx::CoverOf(clip * Mat4::Translation({9.8f, 0, 0}), unit, 100);
  EXPECT_EQ(r.x1, 100);
  EXPECT_TRUE(gfx::CoverOf(clip * Mat4::Translation({30, 0, 0}), unit, 100).empty());
  r.Add({10, 10, 20, 20});
  EXPECT_EQ(r.x0, 10);
  EXPECT_EQ(r.y0, 10);
  EXPECT_EQ(r.x1, 100);
  EXPECT_EQ(r.y1, 54);
  r.Add({});
  EXPECT_EQ(r.x0, 10) << "an empty rectangle widened the union";
}

// The window: a yard seen from behind a truck, the scenery's shadows kept, the truck's drawn
// every frame. Its casters are shadow-only, so what changes on screen is their shadows alone.
struct Yard {
  test::WindowedGame w{480, 270, 1};
  GameObject* camera = nullptr;
  GameObject* truck = nullptr;  // moved by physics: never kept
  GameObject* shed = nullptr;   // scenery
  GameObject* cone = nullptr;   // scenery
  GameObject* wall = nullptr;   // scenery, seen too

  static GameObject* Block(Scene& s, const std::string& name, Vec3 at, Vec3 size, bool shadowOnly) {
    GameObject* o = s.CreateObject(name);
    o->transform.localPosition = at;
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = MakeBox(size);
    r->shadowsOnly = shadowOnly;
    r->SetSharedMaterial(std::make_shared<Material>(name, Color{0.7f, 0.7f, 0.7f, 1}));
    return o;
  }

  Yard() {
    if (!w.opened) return;
    w.Open("Yard", [&](Scene& s) {
      camera = s.CreateObject("Camera");
      camera->tag = "MainCamera";
      camera->transform.localPosition = {0, 7, -12};
      camera->transform.localRotation = Quat::Euler(25, 0, 0);
      camera->AddComponent<Camera>()->farClipPlane = 300;
      auto* sun = s.CreateObject("Sun")->AddComponent<Light>();
      sun->transform().localRotation = Quat::Euler(45, 35, 0);
      sun->shadows = LightShadows::Hard;
      GameObject* ground = s.CreateObject("Ground");
      auto* r = ground->AddComponent<MeshRenderer>();
      r->mesh = MakePlane(400, 400);
      r->SetSharedMaterial(std::make_shared<Material>("Ground", Color{0.6f, 0.6f, 0.6f, 1}));
      wall = Block(s, "Wall", {-8, 1.5f, 14}, {6, 3, 0.5f}, false);
      shed = Block(s, "Shed", {5, 2, 10}, {3, 4, 3}, true);
      cone = Block(s, "Cone", {-3, 0.5f, 4}, {0.6f, 1, 0.6f}, true);
      truck = Block(s, "Truck", {0, 1.5f, 2}, {2.5f, 3, 6}, true);
      truck->AddComponent<Rigidbody>()->SetKinematic(true);
    });
    w.Frames(2);
  }

  // The frame drawn with the kept map as it now stands, then the same frame drawn with every
  // caster drawn afresh (which leaves the kept map alone): how far apart they are, at most.
  int CachedAgainstFresh(Picture& cached) {
    cached = w.front.Capture();
    w.front.SetShadowCache(false);
    Picture fresh = w.front.Capture();
    w.front.SetShadowCache(true);
    int worst = 0;
    for (size_t i = 0; i < fresh.rgba.size() && i < cached.rgba.size(); ++i)
      worst = std::max(worst, std::abs(static_cast<int>(fresh.rgba[i]) - cached.rgba[i]));
    return cached.rgba.size() == fresh.rgba.size() ? worst : 256;
  }
  uint64_t keptDraws() const { return w.front.lastDraw().keptShadowDraws; }
};

size_t Changed(const Picture& a, const Picture& b) {
  size_t n = 0;
  for (size_t i = 0; i + 2 < a.rgba.size() && i + 2 < b.rgba.size(); i += 4)
    n += std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) > 24;
  return n;
}

TEST(ShadowCache, TheTrucksShadowFollowsItOverTheKeptMapAndLeavesNoTrace) {
  Yard y;
  ASSERT_TRUE(y.w.opened) << y.w.error;
  Picture before;
  ASSERT_EQ(y.CachedAgainstFresh(before), 0);
  const uint64_t kept = y.keptDraws();
  ASSERT_GT(kept, 0u);
  // Along the yard and back where it was: each frame as drawing everything draws it.
  for (float z : {2.5f, 4.0f, 7.0f, 2.0f}) {
    y.truck->transform.localPosition = Vec3{0, 1.5f, z};
    Picture now;
    EXPECT_EQ(y.CachedAgainstFresh(now), 0) << "truck at z " << z;
    if (z != 2.0f) {
      EXPECT_GT(Changed(before, now), 200u) << "its shadow did not move, at z " << z;
    }
  }
  Picture back = y.w.front.Capture();
  EXPECT_EQ(Changed(before, back), 0u) << "a trace of the truck's shadow stayed behind";
  EXPECT_EQ(y.keptDraws(), kept) << "the kept map was drawn again for a moving truck";
  EXPECT_EQ(y.w.front.lastDraw().shadowCasters, 1) << "the scenery was drawn with the truck";

  // Standing still, nothing is drawn into the shadow map; driving on, the truck is again.
  Picture still = y.w.front.Capture();
  EXPECT_EQ(y.w.front.lastDraw().shadowCasters, 0);
  EXPECT_EQ(Changed(back, still), 0u);
  y.truck->transform.localPosition = Vec3{0, 1.5f, 5};
  Picture moved;
  EXPECT_EQ(y.CachedAgainstFresh(moved), 0) << "the shadow stayed where the truck stood";
  EXPECT_GT(Changed(still, moved), 200u);
}

TEST(ShadowCache, SceneryThatMovesOrGoesIsDrawnAgainAndAlwaysMovingScenerySettlesOutOfIt) {
  Yard y;
  ASSERT_TRUE(y.w.opened) << y.w.error;
  Picture before, now;
  ASSERT_EQ(y.CachedAgainstFresh(before), 0);
  uint64_t kept = y.keptDraws();
  // A shed without a rigidbody moved by hand, then a wall turned off: the map must follow.
  y.shed->transform.localPosition = Vec3{7, 2, 12};
  EXPECT_EQ(y.CachedAgainstFresh(now), 0);
  EXPECT_GT(Changed(before, now), 200u) << "the shed's shadow did not move";
  EXPECT_EQ(y.keptDraws(), kept + 1);
  y.wall->SetActive(false);
  EXPECT_EQ(y.CachedAgainstFresh(now), 0);
  EXPECT_EQ(y.keptDraws(), kept + 2);
  // A cone a script turns every frame has the map drawn again once, then is drawn with the
  // moving casters, and is kept again once it has stood still long enough; so is the shed,
  // which has stood still since it moved. Each capture below is two frames.
  const int frames = gfx::SteadyCasters::kSteadyFrames;
  for (int i = 1; i <= 2 * frames; ++i) {
    if (i <= frames) y.cone->transform.localRotation = Quat::Euler(0, 9.0f * i, 0);
    ASSERT_EQ(y.CachedAgainstFresh(now), 0) << "frame " << i;
  }
  EXPECT_EQ(y.keptDraws(), kept + 5) << "moving scenery had the kept map drawn every frame";
}

TEST(ShadowCache, TheKeptMapIsDrawnAgainWhenTheBoxStepsAndOnlyThen) {
  Yard y;
  ASSERT_TRUE(y.w.opened) << y.w.error;
  Picture now;
  ASSERT_EQ(y.CachedAgainstFresh(now), 0);
  const uint64_t kept = y.keptDraws(), steps = y.w.front.lastDraw().shadowBoxSteps;
  // A few metres: the box stays and so does the map.
  y.camera->transform.localPosition = Vec3{1.5f, 7, -10};
  EXPECT_EQ(y.CachedAgainstFresh(now), 0);
  EXPECT_EQ(y.w.front.lastDraw().shadowBoxSteps, steps);
  EXPECT_EQ(y.keptDraws(), kept);
  // Far back and high up, the yard still in view: the view's middle is 50 m from where it was.
  y.camera->transform.localPosition = Vec3{0, 30, -60};
  EXPECT_EQ(y.CachedAgainstFresh(now), 0);
  EXPECT_EQ(y.w.front.lastDraw().shadowBoxSteps, steps + 1);
  EXPECT_EQ(y.keptDraws(), kept + 1);
}

}  // namespace
}  // namespace hy
