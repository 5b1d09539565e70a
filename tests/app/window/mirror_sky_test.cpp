#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "app/window/render_list.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/render_settings.h"
#include "platform/render/sky_material.h"
#include "platform/ui/text_mesh.h"
#include "scenes/plate_kit.h"
#include "window_fixture.h"

namespace hy {
namespace {

struct Rgb {
  float r, g, b;
  float luma() const { return 0.3f * r + 0.59f * g + 0.11f * b; }
};

// The mean colour of a block of pixels, rows counted from the bottom.
Rgb Mean(const Picture& p, int x0, int y0, int x1, int y1) {
  double r = 0, g = 0, b = 0;
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* px = &p.rgba[(static_cast<size_t>(p.height - 1 - y) * p.width + x) * 4];
      r += px[0], g += px[1], b += px[2];
      ++n;
    }
  return {static_cast<float>(r / n / 255), static_cast<float>(g / n / 255),
          static_cast<float>(b / n / 255)};
}

void Box(Scene& s, const char* name, Vec3 at, Color c) {
  GameObject* o = s.CreateObject(name);
  o->transform.localPosition = at;
  auto* r = o->AddComponent<MeshRenderer>();
  r->mesh = MakeBox({4, 4, 1});
  r->SetSharedMaterial(std::make_shared<Material>(name, c, ShaderKind::Unlit));
}

// A yard with a red wall ahead of the driver and a green one behind, a sun, and a mirror
// camera looking back.
struct Yard {
  test::WindowedGame w{480, 270, 0};
  Camera* mirror = nullptr;
  Yard() {
    w.Open("Yard", [this](Scene& s) {
      GameObject* cam = s.CreateObject("Camera");
      cam->tag = "MainCamera";
      cam->transform.localPosition = {0, 1.5f, 0};
      cam->AddComponent<Camera>();
      s.CreateObject("Sun")->AddComponent<Light>()->transform().localRotation =
          Quat::Euler(50, -30, 0);
      GameObject* ground = s.CreateObject("Ground");
      auto* r = ground->AddComponent<MeshRenderer>();
      r->mesh = MakePlane(80, 80);
      r->SetSharedMaterial(std::make_shared<Material>("Ground", Color{0.5f, 0.5f, 0.5f, 1}));
      Box(s, "Ahead", {0, 2, 6}, {0.9f, 0.1f, 0.1f, 1});
      Box(s, "Behind", {0, 2, -6}, {0.1f, 0.9f, 0.1f, 1});
      GameObject* m = s.CreateObject("RearViewMirror");
      m->tag = "dikiz";
      m->transform.localPosition = {0, 1.5f, 0};
      m->transform.localRotation = Quat::Euler(0, 180, 0);
      mirror = m->AddComponent<Camera>();
      mirror->rect = {0.35f, 0.75f, 0.3f, 0.2f};
    });
    w.Frames(1);
  }
};

TEST(Mirror, ARearViewCameraIsDrawnAsAnInsetAndHidesWithItsObject) {
  Yard y;
  ASSERT_TRUE(y.w.opened) << y.w.error;
  Picture p = y.w.front.Capture();
  EXPECT_EQ(y.w.front.lastDraw().insets, 1);
  // Inside the inset the green wall behind; below it, the red wall ahead.
  Rgb inset = Mean(p, 230, 225, 250, 240);
  Rgb ahead = Mean(p, 230, 120, 250, 140);
  EXPECT_GT(inset.g, inset.r + 0.3f);
  EXPECT_GT(ahead.r, ahead.g + 0.3f);
  y.mirror->gameObject().SetActive(false);
  Picture hidden = y.w.front.Capture();
  EXPECT_EQ(y.w.front.lastDraw().insets, 0);
  Rgb gone = Mean(hidden, 230, 225, 250, 240);
  EXPECT_LT(gone.g, gone.r + 0.1f)
      << "without the mirror the view above the wall is no longer green";
}

// The cab's own mirror, as the trucks carry it: it shows the lot tens of metres behind, and
// leaves out of its pass only what would cover less than a few of its pixels.
TEST(Mirror, TheCabMirrorShowsTheLotBehindAndLeavesOutOnlyWhatItCannotShow) {
  test::WindowedGame w{960, 540, 1};
  ASSERT_TRUE(w.opened) << w.error;
  struct Case {
    const char* what;
    float away, size;
    bool drawn;
  } cases[] = {
      {"nothing behind", 0, 0, false},
      {"a wall 40 m behind", 40, 20, true},
      {"a lens-sized box 30 m behind", 30, 0.2f, false},
      {"the same box 3 m behind", 3, 0.2f, true},
      {"a cone-sized box 30 m behind", 30, 1.5f, true},
  };
  int baseline = -1, n = 0;
  for (const Case& c : cases) {
    Camera* mirror = nullptr;
    w.Open("MirrorYard" + std::to_string(n++), [&](Scene& s) {
      GameObject* cam = s.CreateObject("Camera");
      cam->tag = "MainCamera";
      cam->transform.localPosition = {0, 1.5f, 0};
      cam->AddComponent<Camera>();
      GameObject* truck = s.CreateObject("Truck");
      AddRearMirror(s, truck->transform, {0, 1.5f, 0});
      mirror = s.FindObjectsOfType<Camera>().back();
      if (c.size > 0) {
        // Straight down the mirror's line of sight, behind the main camera.
        Transform& m = mirror->transform();
        GameObject* o = s.CreateObject("Behind");
        o->transform.localPosition = m.position() + m.forward() * c.away;
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = MakeBox({c.size, c.size, c.size});
        r->SetSharedMaterial(
            std::make_shared<Material>("Behind", Color{0.1f, 0.9f, 0.1f, 1}, ShaderKind::Unlit));
      }
    });
    w.Frames(1);
    ASSERT_EQ(mirror->gameObject().tag, "dikiz");
    // The draws of the frame that drew the new mirror; the screenshot of the same still world
    // shows its kept picture again.
    const Frontend::DrawReport draw = w.front.lastDraw();
    Picture p = w.front.Capture();
    EXPECT_EQ(draw.insets, 1) << c.what;
    EXPECT_EQ(draw.insetsDrawn, 1) << c.what;
    if (baseline < 0) baseline = draw.drawCalls;
    EXPECT_EQ(draw.drawCalls, baseline + (c.drawn ? 1 : 0)) << c.what;
    // The middle of the inset (its rectangle as the camera keeps it, rows from the bottom).
    const auto r = mirror->rect;
    const int cx = static_cast<int>((r.x + r.width / 2) * 960),
              cy = static_cast<int>((r.y + r.height / 2) * 540);
    Rgb mid = Mean(p, cx - 3, cy - 3, cx + 3, cy + 3);
    if (c.drawn)
      EXPECT_GT(mid.g, std::max(mid.r, mid.b) + 0.3f) << c.what << ": seen in the mirror";
    else
      EXPECT_LT(mid.g, std::max(mid.r, mid.b) + 0.3f) << c.what;
  }
}

// What each of the next `frames` frames does with the mirror: "D" draws it whole afresh, "B"
// begins a new picture (its first half, the kept one shown), "F" finishes it and shows it, "."
// shows the kept picture again; `step` runs before each frame.
char MirrorStep(const Frontend::DrawReport& d) {
  return d.insetsDrawn == 1 ? 'D' : d.insetsBegun == 1 ? 'B' : d.insetsFinished == 1 ? 'F' : '.';
}

std::string MirrorDrawings(
    Yard& y, int frames, const std::function<void()>& step = [] {}) {
  std::string out;
  for (int f = 0; f < frames; ++f) {
    step();
    y.w.Frames(1);
    const Frontend::DrawReport d = y.w.front.lastDraw();
    EXPECT_EQ(d.insets, 1);
    EXPECT_LE(d.insetsDrawn + d.insetsBegun + d.insetsFinished, 1);
    out += MirrorStep(d);
  }
  return out;
}

size_t Differing(const Picture& a, const Picture& b) {
  EXPECT_EQ(a.rgba.size(), b.rgba.size());
  size_t n = 0;
  for (size_t i = 0; i < std::min(a.rgba.size(), b.rgba.size()); ++i)
    n += a.rgba[i] != b.rgba[i];
  return n;
}

TEST(Mirror, AKeptPictureIsTheDrawnOneToThePixelAndIsDrawnAgainWhenTheWorldMoves) {
  Yard y;
  ASSERT_TRUE(y.w.opened) << y.w.error;
  y.w.front.SetInsetReuse(false);
  Picture straight = y.w.front.Capture();
  ASSERT_EQ(y.w.front.lastDraw().insetsDrawn, 1);
  y.w.front.SetInsetReuse(true);
  EXPECT_EQ(MirrorDrawings(y, 8), "D.......") << "a still yard keeps its picture";
  Picture kept = y.w.front.Capture();
  EXPECT_EQ(y.w.front.lastDraw().insetsDrawn, 0) << "the screenshot of a still yard reuses it";
  EXPECT_EQ(Differing(kept, straight), 0u)
      << "the kept picture is the one drawn straight into the window";

  // The green wall behind goes: begun at the next look and shown the frame after, and a
  // screenshot never waits for it.
  GameObject* behind = y.w.scene().Find("Behind");
  ASSERT_NE(behind, nullptr);
  behind->SetActive(false);
  const std::string gone = MirrorDrawings(y, 3);
  EXPECT_EQ(gone, ".BF");
  behind->SetActive(true);
  Picture back = y.w.front.Capture();
  EXPECT_EQ(y.w.front.lastDraw().insetsDrawn, 1);
  Rgb inset = Mean(back, 230, 225, 250, 240);
  EXPECT_GT(inset.g, inset.r + 0.3f) << "the screenshot shows the wall back at once";

  // A truck turning: every other frame; a jump (a respawn): the very next frame.
  Transform& m = y.mirror->transform();
  EXPECT_EQ(MirrorDrawings(y, 8, [&] { m.localRotation = m.localRotation * Quat::Euler(0, 1, 0); }),
            ".BFBFBFB");
  EXPECT_EQ(MirrorDrawings(y, 1,
                           [&] {
                             m.localPosition = m.position() + Vec3{5, 0, 0};
                           }),
            "D")
      << "a jump draws the whole picture, leaving the begun one";
  const auto turn = [&] { m.localRotation = m.localRotation * Quat::Euler(0, 1, 0); };
  EXPECT_EQ(MirrorDrawings(y, 2, turn), ".B");
  EXPECT_EQ(MirrorDrawings(y, 1,
                           [&] {
                             m.localPosition = m.position() + Vec3{5, 0, 0};
                           }),
            "D")
      << "a jump does not wait for the begun picture either";
}

// A picture drawn over two frames is the one drawn whole from the same world, to the pixel:
// neither half leaves a mesh out or draws one twice, and the sky and labels come in the second.
TEST(Mirror, APictureDrawnOverTwoFramesIsTheWholeOneToThePixel) {
  Yard y;
  ASSERT_TRUE(y.w.opened) << y.w.error;
  GameObject* behind = y.w.scene().Find("Behind");
  ASSERT_NE(behind, nullptr);
  GameObject* label = y.w.scene().CreateObject("Label");
  label->transform.localPosition = {0, 1.2f, -5};
  auto* text = label->AddComponent<TextMesh>();
  text->text = "P4";
  text->color = {0.9f, 0.9f, 0.1f, 1};
  // Posts between the mirror and the wall, none hiding another, so each half of the picture
  // has meshes of its own that show.
  for (int i = 0; i < 6; ++i) {
    GameObject* post = y.w.scene().CreateObject("Post");
    post->transform.localPosition =
        Vec3{-3.5f + 1.4f * static_cast<float>(i), 1, -3 - 0.4f * static_cast<float>(i)};
    auto* r = post->AddComponent<MeshRenderer>();
    r->mesh = MakeBox({0.3f, 2, 0.3f});
    r->SetSharedMaterial(std::make_shared<Material>("Post", Color{0.2f, 0.3f, 0.9f, 1}));
  }
  EXPECT_EQ(MirrorDrawings(y, 4), ".BF.") << "the label came in";
  // The wall moves once; the world then holds still while its new picture is finished.
  behind->transform.localPosition = Vec3{0.5f, 2, -6};
  ASSERT_EQ(MirrorDrawings(y, 3), ".BF");
  const Picture halves = y.w.front.Capture();
  const Frontend::DrawReport shown = y.w.front.lastDraw();
  EXPECT_EQ(MirrorStep(shown), '.') << "the screenshot shows the finished picture";
  y.w.front.SetInsetReuse(false);
  const Picture whole = y.w.front.Capture();
  EXPECT_EQ(Differing(halves, whole), 0u);
  // And the picture is the moved wall's: the one kept before the move differs.
  behind->transform.localPosition = Vec3{0, 2, -6};
  EXPECT_GT(Differing(halves, y.w.front.Capture()), 0u);
}

TEST(Sky, DayDuskAndNightChangeTheGradientTheSunAndTheAmbient) {
  Yard y;
  ASSERT_TRUE(y.w.opened) << y.w.error;
  y.mirror->gameObject().SetActive(false);
  struct Look {
    Rgb top, horizon, ground;
  };
  auto look = [&](std::shared_ptr<Material> sky) {
    y.w.game.render().skybox = std::move(sky);
    Picture p = y.w.front.Capture();
    // Beside the walls: sky high up and near the horizon, ground below.
    return Look{Mean(p, 20, 250, 60, 265), Mean(p, 20, 140, 60, 150), Mean(p, 20, 10, 60, 30)};
  };
  Look day = look(DaySky()), dusk = look(DuskSky()), night = look(NightSky());
  EXPECT_GT(day.top.b, day.top.r + 0.15f) << "a blue day";
  EXPECT_GT(dusk.horizon.r, dusk.horizon.b + 0.15f) << "an orange horizon at dusk";
  EXPECT_LT(night.top.luma(), day.top.luma() - 0.3f);
  EXPECT_LT(night.ground.luma(), dusk.ground.luma() - 0.05f) << "less light at night";
  EXPECT_LT(dusk.ground.luma(), day.ground.luma() - 0.03f);
  EXPECT_GT(dusk.ground.r - dusk.ground.b, day.ground.r - day.ground.b + 0.02f)
      << "the ground warms under a dusk sun";

  // The same sky material collected without a window: its light replaces the scene's.
  gfx::RenderList list = gfx::CollectRenderList(y.w.scene(), y.w.game.render(), {480, 270}, 4);
  ASSERT_FALSE(list.suns.empty());
  EXPECT_TRUE(list.hasHorizon);
  auto nightSky = NightSky();
  EXPECT_NEAR(list.ambient.b, nightSky->ambient.b, 1e-6f);
  EXPECT_NEAR(list.suns.front().color.x, nightSky->sunColor.r * nightSky->sunIntensity, 1e-5f);
}

}  // namespace
}  // namespace hy
