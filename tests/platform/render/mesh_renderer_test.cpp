/*
 * Checks how a renderer moves between a shared material and a private copy of it. Calling
 * material() makes the copy on first use and returns that same copy afterwards, so edits stay with
 * one renderer. SetSharedMaterial() discards the copy, and both tests watch the switch through
 * sharedMaterial() and hasInstance().
 */
#include "platform/render/mesh_renderer.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/render/material.h"
#include "support/test_game.h"

namespace hy {
namespace {

TEST(MeshRenderer, MaterialInstanceLeavesTheSharedMaterialAndOtherRenderersAlone) {
  auto paint = std::make_shared<Material>("TruckPaint", Color::red());
  test::TestGame t;
  MeshRenderer *mine = nullptr, *other = nullptr;
  t.Open("T", [&](Scene& s) {
    mine = s.CreateObject("Mine")->AddComponent<MeshRenderer>();
    other = s.CreateObject("Other")->AddComponent<MeshRenderer>();
    mine->SetSharedMaterial(paint);
    other->SetSharedMaterial(paint);
  });

  mine->material().color = Color::green();
  mine->material().mainTextureOffset = {0.5f, 0};  // the same instance, not a second copy
  EXPECT_EQ(paint->color, Color::red());
  EXPECT_EQ(paint->mainTextureOffset, (Vec2{0, 0}));
  EXPECT_EQ(other->sharedMaterial(), paint);
  // Once a copy exists, sharedMaterial() returns the copy, so the pointer no longer equals paint
  // even though paint was the one assigned.
  EXPECT_NE(mine->sharedMaterial(), paint);
  EXPECT_EQ(mine->sharedMaterial()->color, Color::green());
  EXPECT_EQ(mine->sharedMaterial()->mainTextureOffset, (Vec2{0.5f, 0}));
  EXPECT_EQ(mine->sharedMaterial()->name, "TruckPaint (Instance)");
  EXPECT_TRUE(mine->hasInstance());
  EXPECT_FALSE(other->hasInstance());

  // Assigning again drops the instance: the shared material is drawn as it is.
  mine->SetSharedMaterial(paint);
  EXPECT_FALSE(mine->hasInstance());
  // The next material() call after a reset must copy again, or this black would land in paint and
  // on the other renderer.
  mine->material().color = Color::black();
  EXPECT_EQ(paint->color, Color::red());
}

TEST(MeshRenderer, MaterialWithoutASharedOneIsAPlainWhiteInstance) {
  test::TestGame t;
  MeshRenderer* r = nullptr;
  t.Open("T", [&](Scene& s) { r = s.CreateObject("R")->AddComponent<MeshRenderer>(); });
  EXPECT_EQ(r->sharedMaterial(), nullptr);
  EXPECT_EQ(r->material().color, Color::white());
  // The white material was created by the material() call above and is now held by the renderer.
  EXPECT_NE(r->sharedMaterial(), nullptr);
}

}  // namespace
}  // namespace hy
