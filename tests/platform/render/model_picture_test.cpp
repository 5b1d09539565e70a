#include "platform/render/model_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_shapes.h"

namespace hy {
namespace {

ModelPart Part(Vec3 size, Vec3 at = {}, Quat rot = {}) {
  ModelPart p;
  p.mesh = MakeBox(size);
  p.material = std::make_shared<Material>("m");
  p.position = at;
  p.rotation = rot;
  return p;
}

// How far the farthest vertex of the framed parts lands from the middle, across the square.
float Reach(const ModelPicture& p) {
  float reach = 0;
  for (const ModelPart& part : p.parts) {
    if (part.backdrop) continue;
    for (Vec3 v : part.mesh->positions) {
      Vec3 at = PicturePoint(p, PartPoint(part, v));
      EXPECT_GT(at.z, 0) << p.name;
      reach = std::max({reach, std::fabs(at.x), std::fabs(at.y)});
    }
  }
  return reach;
}

// Whatever the size, shape and place of what is framed, and whichever way the camera looks,
// all of it lands inside the square and the farthest corner at the edge of the fill.
TEST(ModelPicture, FramingFitsTheBoundsTightlyFromAnyDirection) {
  struct Case {
    const char* name;
    std::vector<ModelPart> parts;
    Vec3 look;
  } cases[] = {
      {"a cube", {Part({1, 1, 1})}, {0, 0, 1}},
      {"a grain of sand", {Part({0.002f, 0.001f, 0.003f})}, {0.5f, -0.4f, 0.7f}},
      {"a long thin bar far off", {Part({12, 0.05f, 0.05f}, {40, -3, 9})}, {0.2f, -0.3f, -1}},
      {"a tall mast seen from above", {Part({0.1f, 8, 0.1f})}, {0.1f, -1, 0.1f}},
      {"two parts apart, one turned",
       {Part({0.3f, 0.3f, 0.3f}, {-2, 0, 0}),
        Part({1, 0.2f, 0.2f}, {2, 1, 0}, Quat::Euler(0, 45, 30))},
       {1, -0.2f, 0.3f}},
  };
  for (Case& c : cases) {
    ModelPicture p;
    p.name = c.name;
    p.parts = c.parts;
    FrameParts(p, c.look, 0.8f);
    float reach = Reach(p);
    EXPECT_LE(reach, 0.8f + 1e-3f) << c.name;
    EXPECT_GT(reach, 0.55f) << c.name << ": framed too loosely";
  }
}

// A backdrop is drawn but not framed: the subject fills the picture as it would alone.
TEST(ModelPicture, ABackdropDoesNotWidenTheFraming) {
  ModelPicture alone, withBackdrop;
  alone.parts = {Part({0.5f, 0.1f, 0.02f})};
  withBackdrop.parts = alone.parts;
  ModelPart panel = Part({20, 10, 0.01f}, {0, 0, 0.1f});
  panel.backdrop = true;
  withBackdrop.parts.push_back(panel);
  FrameParts(alone, {0, 0, 1});
  FrameParts(withBackdrop, {0, 0, 1});
  EXPECT_NEAR(Distance(alone.eye, withBackdrop.eye), 0, 1e-5f);
  EXPECT_GT(Reach(withBackdrop), 0.8f);

  ModelPicture empty;
  empty.eye = {1, 2, 3};
  FrameParts(empty, {0, 0, 1});
  EXPECT_EQ(empty.eye, (Vec3{1, 2, 3})) << "nothing to frame leaves the camera alone";
}

// The window renders a picture again exactly when its hash changes.
TEST(ModelPicture, HashFollowsWhatThePictureShows) {
  auto material = std::make_shared<Material>("paint", Color{0.8f, 0.1f, 0.1f, 1});
  ModelPicture p;
  p.parts = {Part({1, 1, 1})};
  p.parts[0].material = material;
  FrameParts(p, {0, 0, 1});
  const uint64_t before = p.Hash();
  ModelPicture copy = p;
  EXPECT_EQ(copy.Hash(), before) << "the same description";
  p.name = "renamed";
  EXPECT_EQ(p.Hash(), before) << "the name is not drawn";

  struct Change {
    const char* what;
    std::function<void(ModelPicture&)> apply;
  } changes[] = {
      {"paint colour",
       [&](ModelPicture&) {
         material->color = {0.1f, 0.1f, 0.8f, 1};
       }},
      {"glow",
       [&](ModelPicture&) {
         material->emission = {1, 1, 0, 1};
       }},
      {"part moved", [](ModelPicture& q) { q.parts[0].position.x += 0.01f; }},
      {"part turned", [](ModelPicture& q) { q.parts[0].rotation = Quat::Euler(0, 10, 0); }},
      {"other mesh",
       [](ModelPicture& q) {
         q.parts[0].mesh = MakeBox({1, 1, 1});
       }},
      {"camera", [](ModelPicture& q) { q.eye.y += 0.5f; }},
      {"background", [](ModelPicture& q) { q.background = Color::black(); }},
      {"size", [](ModelPicture& q) { q.size *= 2; }},
  };
  uint64_t last = before;
  for (Change& c : changes) {
    c.apply(p);
    EXPECT_NE(p.Hash(), last) << c.what;
    last = p.Hash();
  }
}

}  // namespace
}  // namespace hy
