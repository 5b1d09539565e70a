#include "app/window/inset_reuse.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/render/material.h"
#include "platform/render/mesh_shapes.h"
#include "platform/ui/text_mesh.h"

namespace hy {
namespace {

using gfx::InsetReuse;
using gfx::InsetView;
using Step = InsetReuse::Step;

int camera1, camera2;  // stand-ins for two cameras: only their addresses count

InsetView Mirror() {
  InsetView v;
  v.camera = &camera1;
  v.eye = {0, 2, 0};
  v.rotation = Quat::Euler(4, 164, 0);
  v.part = {460, 518, 358, 108};
  v.screenW = 1280;
  v.screenH = 720;
  return v;
}

// A reuse that has just drawn the picture of `Mirror()`.
InsetReuse Drawn() {
  InsetReuse r;
  EXPECT_EQ(r.Next(Mirror(), false), Step::Draw) << "nothing is kept at first";
  EXPECT_EQ(r.Settle(Step::Draw, Mirror(), 1), Step::Draw);
  return r;
}

// A reuse that has just begun a new picture of `Mirror()` over two frames.
InsetReuse Begun() {
  InsetReuse r = Drawn();
  EXPECT_EQ(r.Next(Mirror(), false), Step::Show);
  EXPECT_EQ(r.Next(Mirror(), false), Step::Look);
  EXPECT_EQ(r.Settle(Step::Look, Mirror(), 2), Step::Begin) << "the world moved";
  return r;
}

TEST(InsetReuse, WhatTheFrameAfterADrawingNeedsForEachChange) {
  struct Case {
    const char* what;
    std::function<void(InsetView&)> change;
    bool exact;
    Step first;
  } cases[] = {
      {"nothing", [](InsetView&) {}, false, Step::Show},
      {"a screenshot", [](InsetView&) {}, true, Step::Look},
      {"driving on half a metre", [](InsetView& v) { v.eye.z += 0.5f; }, false, Step::Show},
      {"turning three degrees", [](InsetView& v) { v.rotation = Quat::Euler(4, 167, 0); }, false,
       Step::Show},
      {"a respawn three metres away", [](InsetView& v) { v.eye.x += 3; }, false, Step::Draw},
      {"a turn of fifteen degrees at once",
       [](InsetView& v) { v.rotation = Quat::Euler(4, 179, 0); }, false, Step::Draw},
      {"the mirror moved down the screen", [](InsetView& v) { v.part.y -= 20; }, false, Step::Draw},
      {"the mirror resized", [](InsetView& v) { v.part.width += 2; }, false, Step::Draw},
      {"the window resized", [](InsetView& v) { v.screenW = 1920; }, false, Step::Draw},
      {"another camera", [](InsetView& v) { v.camera = &camera2; }, false, Step::Draw},
  };
  for (const Case& c : cases) {
    InsetReuse r = Drawn();
    InsetView v = Mirror();
    c.change(v);
    EXPECT_EQ(r.Next(v, c.exact), c.first) << c.what;
    // The frame after a picture was begun finishes it from its list, unless the whole picture
    // must be drawn now: the same changes draw it, and a screenshot cannot wait for the rest.
    InsetReuse b = Begun();
    EXPECT_EQ(b.Next(v, c.exact), c.exact || c.first == Step::Draw ? Step::Draw : Step::Finish)
        << "begun, then " << c.what;
  }
  InsetReuse r = Drawn();
  r.Forget();
  EXPECT_EQ(r.Next(Mirror(), false), Step::Draw) << "a forgotten picture is drawn again";
  InsetReuse b = Begun();
  b.Forget();
  EXPECT_EQ(b.Next(Mirror(), false), Step::Draw) << "a forgotten begun picture is drawn whole";
}

TEST(InsetReuse, ALookSettlesOnShowingBeginningOrDrawingWhole) {
  InsetReuse r = Drawn();
  r.Next(Mirror(), false);
  ASSERT_EQ(r.Next(Mirror(), false), Step::Look);
  EXPECT_EQ(r.Settle(Step::Look, Mirror(), 1), Step::Show) << "nothing changed";
  ASSERT_EQ(r.Next(Mirror(), true), Step::Look);
  EXPECT_EQ(r.Settle(Step::Look, Mirror(), 2), Step::Draw)
      << "a screenshot of a changed world is drawn whole, never begun";
  r.Next(Mirror(), false);
  ASSERT_EQ(r.Next(Mirror(), false), Step::Look);
  EXPECT_EQ(r.Settle(Step::Look, Mirror(), 3), Step::Begin);
  EXPECT_EQ(r.Next(Mirror(), false), Step::Finish);
  EXPECT_EQ(r.Next(Mirror(), false), Step::Look) << "the frame after a finish looks again";
}

// Frame after frame with a fingerprint of the world each frame: what each frame does with the
// picture ("D" draws it whole, "B" begins a new one, "F" finishes it, "." shows the kept one).
std::string Drawings(int frames, const std::function<uint64_t(int)>& world) {
  InsetReuse r;
  std::string out;
  for (int f = 0; f < frames; ++f) {
    Step s = r.Next(Mirror(), false);
    if (s == Step::Look || s == Step::Draw) s = r.Settle(s, Mirror(), world(f));
    out += s == Step::Draw ? 'D' : s == Step::Begin ? 'B' : s == Step::Finish ? 'F' : '.';
  }
  return out;
}

TEST(InsetReuse, AMovingWorldDrawsHalfAPictureEveryFrameAndAStillOneOnlyToRefresh) {
  EXPECT_EQ(Drawings(12, [](int f) { return static_cast<uint64_t>(f); }), "D.BFBFBFBFBF");
  // Still: drawn once, then again (over two frames) only after the refresh interval.
  std::string still = Drawings(2 * InsetReuse::kRefreshEvery + 2, [](int) { return 7u; });
  std::string expected(still.size(), '.');
  expected[0] = 'D';
  for (size_t f = InsetReuse::kRefreshEvery; f < expected.size(); f += InsetReuse::kRefreshEvery)
    expected[f] = 'B', expected[f + 1] = 'F';
  EXPECT_EQ(still, expected);
  // Something starts to move behind a still truck: begun at the next look.
  EXPECT_EQ(Drawings(8, [](int f) { return f < 4 ? 7u : static_cast<uint64_t>(f); }), "D...BFBF");
}

TEST(InsetReuse, TheFingerprintChangesWithEverythingTheRendererReads) {
  // The same objects in every list: a list built anew from them is the same picture, and each
  // change below is made in place, so only what changed can tell the lists apart.
  auto text = std::make_shared<TextMesh>();
  text->text = "P1";
  const std::shared_ptr<Mesh> box = MakeBox({1, 1, 1});
  const auto paint = std::make_shared<Material>("Paint", Color{0.7f, 0.1f, 0.1f, 1});
  const Material painted = *paint;
  auto base = [&] {
    gfx::RenderList l;
    l.hasCamera = true;
    l.view.viewProjection = gfx::Mat4::Perspective(45, 3.3f, 0.3f, 80);
    gfx::DrawItem item;
    item.mesh = box;
    item.material = paint;
    l.opaque.push_back(item);
    l.transparent.push_back(item);
    l.suns.push_back({});
    gfx::LightItem lamp;
    lamp.type = LightType::Point;
    l.lamps.push_back(lamp);
    l.texts.push_back({text.get(), gfx::Mat4()});
    return l;
  };
  const uint64_t same = gfx::Fingerprint(base());
  EXPECT_EQ(gfx::Fingerprint(base()), same) << "built alike: the same picture";
  struct Case {
    const char* what;
    std::function<void(gfx::RenderList&)> change;
  } cases[] = {
      {"the camera turned", [](gfx::RenderList& l) { l.view.viewProjection(0, 2) += 0.01f; }},
      {"a mesh moved", [](gfx::RenderList& l) { l.opaque[0].world(0, 3) += 0.01f; }},
      {"a see-through mesh moved", [](gfx::RenderList& l) { l.transparent[0].world(1, 3) = 2; }},
      {"another mesh",
       [](gfx::RenderList& l) {
         l.opaque[0].mesh = MakeBox({1, 1, 1});
       }},
      {"a mesh more", [](gfx::RenderList& l) { l.opaque.push_back(l.opaque[0]); }},
      {"a colour changed", [&](gfx::RenderList&) { paint->color.g = 0.5f; }},
      {"a lens lit up",
       [&](gfx::RenderList&) {
         paint->emission = {1, 0.5f, 0, 1};
       }},
      {"a texture slid", [&](gfx::RenderList&) { paint->mainTextureOffset.x = 0.5f; }},
      {"a surface turned matte", [&](gfx::RenderList&) { paint->glossy = false; }},
      {"a lamp switched on", [](gfx::RenderList& l) { l.lamps.push_back(l.lamps[0]); }},
      {"a lamp dimmed", [](gfx::RenderList& l) { l.lamps[0].color.x *= 0.5f; }},
      {"the sun moved",
       [](gfx::RenderList& l) {
         l.suns[0].direction = {0, -1, 0};
       }},
      {"the sky darkened", [](gfx::RenderList& l) { l.sky.b *= 0.5f; }},
      {"fog came in", [](gfx::RenderList& l) { l.fog = true; }},
      {"a label moved", [](gfx::RenderList& l) { l.texts[0].world(2, 3) = 1; }},
      {"a label's text changed", [&](gfx::RenderList&) { text->text = "P2"; }},
  };
  for (const Case& c : cases) {
    gfx::RenderList l = base();
    c.change(l);
    EXPECT_NE(gfx::Fingerprint(l), same) << c.what;
    *paint = painted;
    text->text = "P1";
    EXPECT_EQ(gfx::Fingerprint(base()), same) << "after " << c.what << " was undone";
  }
}

}  // namespace
}  // namespace hy
