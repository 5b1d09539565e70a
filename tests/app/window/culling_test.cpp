#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/window/frustum.h"
#include "app/window/mat4.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "window_fixture.h"

namespace hy {
namespace {

using gfx::Bounds;
using gfx::Mat4;

// A camera at the origin looking along +z, 60 degrees high, 16:9, from 0.5 to 100 m.
Mat4 ViewProjection() {
  return Mat4::Perspective(60, 16.0f / 9.0f, 0.5f, 100) * gfx::ViewMatrix({}, Quat::identity());
}

TEST(Frustum, KeepsEveryBoxThatCanShowAndDropsOnlyThoseWhollyBeyondOnePlane) {
  struct Case {
    const char* what;
    Vec3 at, half;
    bool shows;
  } cases[] = {
      {"straight ahead", {0, 0, 10}, {1, 1, 1}, true},
      {"behind the camera", {0, 0, -10}, {1, 1, 1}, false},
      {"beyond the far plane", {0, 0, 120}, {1, 1, 1}, false},
      {"wholly left of the view", {-40, 0, 10}, {1, 1, 1}, false},
      {"wholly above the view", {0, 30, 10}, {1, 1, 1}, false},
      {"across the left edge", {-10, 0, 10}, {3, 1, 1}, true},
      {"across the near plane", {0, 0, 0.5f}, {1, 1, 1}, true},
      {"round the camera", {0, 0, 0}, {50, 50, 50}, true},
      {"a flat ground under the camera", {0, -2, 0}, {300, 0, 300}, true},
  };
  const Mat4 vp = ViewProjection();
  for (const Case& c : cases) {
    Bounds box{c.at - c.half, c.at + c.half};
    EXPECT_EQ(gfx::MayShow(vp, box), c.shows) << c.what;
    // The same box as a unit mesh placed by a world matrix gives the same answer.
    Mat4 world = Mat4::TRS(c.at, Quat::identity(), c.half * 2.0f);
    EXPECT_EQ(gfx::MayShow(vp * world, {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}), c.shows)
        << c.what << " (placed)";
  }
}

TEST(Frustum, WorldBoundsHoldTheTurnedBoxAndLampsReachOnlyWhatTheirRangeTouches) {
  // A 2 x 2 x 4 box turned 90 degrees about y and moved: its world box swaps x and z.
  Mat4 world = Mat4::TRS({5, 1, -3}, Quat::Euler(0, 90, 0), {1, 1, 1});
  Bounds b = gfx::WorldBounds(world, {{-1, -1, -2}, {1, 1, 2}});
  EXPECT_NEAR(b.lo.x, 3, 1e-4f);
  EXPECT_NEAR(b.hi.x, 7, 1e-4f);
  EXPECT_NEAR(b.lo.z, -4, 1e-4f);
  EXPECT_NEAR(b.hi.z, -2, 1e-4f);
  // Turned 45 degrees, the unit square's world box is the square of its diagonal.
  Bounds d = gfx::WorldBounds(Mat4::TRS({}, Quat::Euler(0, 45, 0), {1, 1, 1}),
                              {{-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}});
  EXPECT_NEAR(d.hi.x, std::sqrt(0.5f), 1e-4f);

  const Bounds box{{0, 0, 0}, {2, 2, 2}};
  EXPECT_TRUE(gfx::Touches({1, 1, 1}, 0.1f, box));      // inside
  EXPECT_TRUE(gfx::Touches({3.9f, 1, 1}, 2, box));      // off a face, within reach
  EXPECT_FALSE(gfx::Touches({4.1f, 1, 1}, 2, box));     // just out of reach
  EXPECT_FALSE(gfx::Touches({3.5f, 3.5f, 1}, 2, box));  // off a corner: 2.12 m away
  EXPECT_TRUE(gfx::Touches({3.4f, 3.4f, 1}, 2, box));   // 1.98 m away
}

// A spot lamp adds nothing outside its cone, so a draw may leave it out there, and only there.
TEST(Frustum, ASpotsConeReachesOnlyBoxesItsBeamCanFall) {
  // A lamp at the origin shining along +z, its beam 30 degrees to the edge.
  const float cosEdge = std::cos(30 * kDeg2Rad);
  const Vec3 half{0.5f, 0.5f, 0.5f};
  struct Case {
    const char* what;
    Vec3 at;
    bool reaches;
  } cases[] = {
      {"on the axis ahead", {0, 0, 10}, true},
      {"behind the lamp", {0, 0, -10}, false},
      {"beside the lamp", {5, 0, 0}, false},
      {"round the lamp", {0, 0, 0}, true},
      {"just behind, touching the lamp", {0, 0, -0.4f}, true},
      {"ahead, well outside the edge", {8, 0, 10}, false},  // 38.7 degrees off
      {"ahead, across the edge", {5.9f, 0, 10}, true},      // its corner is inside the beam
      {"ahead, its near corner just inside", {6.1f, 0, 10}, true},
      {"ahead, its nearest corner 32 degrees off", {7.2f, 0, 10}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(gfx::ConeReaches({}, {0, 0, 1}, cosEdge, {c.at - half, c.at + half}), c.reaches)
        << c.what;
  // The axis need not be of unit length, and a beam of a right angle or wider reaches all.
  EXPECT_FALSE(
      gfx::ConeReaches({}, {0, 0, 4}, cosEdge, {Vec3{0, 0, -10} - half, Vec3{0, 0, -10} + half}));
  EXPECT_TRUE(gfx::ConeReaches({}, {0, 0, 1}, 0, {Vec3{0, 0, -10} - half, Vec3{0, 0, -10} + half}));
}

double MeanLuma(const Picture& p, int x0, int y0, int x1, int y1) {
  double sum = 0;
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* px = &p.rgba[(static_cast<size_t>(p.height - 1 - y) * p.width + x) * 4];
      sum += 0.3 * px[0] + 0.59 * px[1] + 0.11 * px[2];
      ++n;
    }
  return sum / n / 255;
}

GameObject* Block(Scene& s, const std::string& name, Vec3 at, Vec3 size, Color c) {
  GameObject* o = s.CreateObject(name);
  o->transform.localPosition = at;
  auto* r = o->AddComponent<MeshRenderer>();
  r->mesh = MakeBox(size);
  r->SetSharedMaterial(std::make_shared<Material>(name, c));
  return o;
}

// Leaving out what cannot show must not change a pixel: a ring of blocks round the camera (in
// view, across the view's edges, behind it), one past the far plane, a lamp beside the road,
// and a tower behind the camera whose shadow falls into the view.
TEST(Culling, LeavesThePictureAsItIsWithEveryCasterAndLampThatReachesTheView) {
  test::WindowedGame w{480, 270, 1};
  ASSERT_TRUE(w.opened) << w.error;
  GameObject* tower = nullptr;
  w.Open("Ring", [&](Scene& s) {
    GameObject* cam = s.CreateObject("Camera");
    cam->tag = "MainCamera";
    cam->transform.localPosition = {0, 2, 0};
    cam->transform.localRotation = Quat::Euler(10, 0, 0);
    cam->AddComponent<Camera>()->farClipPlane = 120;
    auto* sun = s.CreateObject("Sun")->AddComponent<Light>();
    sun->transform().localRotation = Quat::Euler(30, 0, 0);  // from behind the camera
    sun->shadows = LightShadows::Hard;
    GameObject* ground = s.CreateObject("Ground");
    auto* r = ground->AddComponent<MeshRenderer>();
    r->mesh = MakePlane(200, 200);
    r->SetSharedMaterial(std::make_shared<Material>("Ground", Color{0.6f, 0.6f, 0.6f, 1}));
    for (int i = 0; i < 24; ++i) {
      float a = static_cast<float>(i) * 15 * kDeg2Rad;
      Color c{0.2f + 0.03f * static_cast<float>(i), 0.9f - 0.03f * static_cast<float>(i), 0.4f, 1};
      Block(s, "Ring" + std::to_string(i), {15 * std::sin(a), 1.5f, 15 * std::cos(a)}, {2, 3, 2},
            c);
    }
    Block(s, "PastTheFarPlane", {0, 5, 150}, {10, 10, 2}, {1, 0, 0, 1});
    tower = Block(s, "Tower", {0, 4, -4}, {2, 8, 2}, {0.5f, 0.5f, 0.5f, 1});
    GameObject* lamp = s.CreateObject("Lamp");
    lamp->transform.localPosition = {3.9f, 1.5f, 10.5f};  // 3 m before a block of the ring
    auto* light = lamp->AddComponent<Light>();
    light->type = LightType::Point;
    light->color = {1, 0.5f, 0.1f, 1};
    light->intensity = 4;
    light->range = 4;
  });
  w.Frames(2);

  Picture culled = w.front.Capture();
  const int leftOut = w.front.lastDraw().culled;
  ASSERT_GT(leftOut, 0) << "the scene must have something to leave out";
  w.front.SetCulling(false);
  Picture all = w.front.Capture();
  EXPECT_EQ(w.front.lastDraw().culled, 0);
  EXPECT_GT(w.front.lastDraw().drawCalls, 0);
  ASSERT_EQ(culled.rgba.size(), all.rgba.size());
  int worst = 0;
  size_t differing = 0;
  for (size_t i = 0; i < all.rgba.size(); ++i) {
    int d = std::abs(static_cast<int>(culled.rgba[i]) - static_cast<int>(all.rgba[i]));
    worst = std::max(worst, d);
    differing += d > 1;
  }
  EXPECT_LE(worst, 1) << differing << " channels differ by more than one step";

  // The tower is out of view, yet its shadow lies on the road ahead.
  w.front.SetCulling(true);
  const double shaded = MeanLuma(culled, 225, 10, 255, 50);
  tower->SetActive(false);
  Picture sunlit = w.front.Capture();
  EXPECT_LT(shaded, MeanLuma(sunlit, 225, 10, 255, 50) - 0.08) << "the tower's shadow is gone";
}

// A spot lamp is left out of a draw only where its beam cannot fall: a spot across the road
// ahead, a block in its beam, and blocks beside and behind it that lie in its reach but outside
// its beam, drawn with the leaving out on and off.
TEST(Culling, ASpotIsLeftOutOnlyOfWhatItsBeamMisses) {
  test::WindowedGame w{320, 180, 1};
  ASSERT_TRUE(w.opened) << w.error;
  w.Open("Beam", [&](Scene& s) {
    GameObject* cam = s.CreateObject("Camera");
    cam->tag = "MainCamera";
    cam->transform.localPosition = {0, 2, 0};
    cam->transform.localRotation = Quat::Euler(10, 0, 0);
    cam->AddComponent<Camera>();
    s.CreateObject("Sun")->AddComponent<Light>()->transform().localRotation =
        Quat::Euler(50, 30, 0);
    GameObject* spot = s.CreateObject("Spot");
    spot->transform.localPosition = {6, 1.5f, 8};
    spot->transform.localRotation = Quat::Euler(0, -90, 0);  // shining along -x
    auto* beam = spot->AddComponent<Light>();
    beam->type = LightType::Spot;
    beam->color = {0.2f, 0.5f, 1, 1};
    beam->intensity = 5;
    beam->range = 14;
    beam->spotAngle = 50;
    const Color grey{0.7f, 0.7f, 0.7f, 1};
    Block(s, "InTheBeam", {1, 1, 8}, {1, 2, 1}, grey);
    Block(s, "BehindTheSpot", {8, 1, 9}, {1, 2, 1}, grey);
    Block(s, "BesideTheSpot", {4, 1, 13}, {1, 2, 1}, grey);
  });
  w.Frames(2);
  Picture culled = w.front.Capture();
  w.front.SetCulling(false);
  Picture all = w.front.Capture();
  ASSERT_EQ(culled.rgba.size(), all.rgba.size());
  int worst = 0;
  for (size_t i = 0; i < all.rgba.size(); ++i)
    worst =
        std::max(worst, std::abs(static_cast<int>(culled.rgba[i]) - static_cast<int>(all.rgba[i])));
  EXPECT_LE(worst, 1);
}

// The lit shader is written out for the number of suns a scene has: the second sun's light must
// show on what only it faces.
TEST(LitShader, EachOfTwoSunsLightsWhatFacesIt) {
  test::WindowedGame w{320, 180, 1};
  ASSERT_TRUE(w.opened) << w.error;
  Light* second = nullptr;
  w.Open("TwoSuns", [&](Scene& s) {
    GameObject* cam = s.CreateObject("Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    // The first (brighter) sun shines straight down, on the block's top alone.
    auto* first = s.CreateObject("HighSun")->AddComponent<Light>();
    first->transform().localRotation = Quat::Euler(90, 0, 0);
    first->shadows = LightShadows::Hard;
    // The second shines along the view, on the face the camera sees.
    second = s.CreateObject("LowSun")->AddComponent<Light>();
    second->intensity = 0.8f;
    Block(s, "Block", {0, 0, 6}, {3, 3, 1}, {0.8f, 0.8f, 0.8f, 1});
  });
  w.Frames(2);
  const double both = MeanLuma(w.front.Capture(), 150, 80, 170, 100);
  second->SetEnabled(false);
  const double firstOnly = MeanLuma(w.front.Capture(), 150, 80, 170, 100);
  EXPECT_GT(both, firstOnly + 0.2) << "the second sun does not light the block's face";
}

}  // namespace
}  // namespace hy
