// What the interface's drawing must keep however it batches and cuts its shapes: a panel is
// exactly its colour all over, see-through ones blend once, glyphs come from the atlas, masks
// clip, and what is drawn later covers what was drawn before.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/window/polygon_cut.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/ui_boxes.h"
#include "window_fixture.h"

namespace hy {
namespace {

struct Rgb8 {
  int r, g, b;
};

// A pixel of a picture, counting rows from the bottom as the canvas does.
Rgb8 At(const Picture& p, int x, int y) {
  const uint8_t* px = &p.rgba[(static_cast<size_t>(p.height - 1 - y) * p.width + x) * 4];
  return {px[0], px[1], px[2]};
}

int Byte(float v) {
  return static_cast<int>(std::lround(v * 255));
}

using test::PlaceAt;

Image* Panel(Scene& s, Transform& parent, const std::string& name, Vec2 at, Vec2 size, Color c) {
  Image* image = PlaceAt(s, parent, name, at, size)->AddComponent<Image>();
  image->color = c;
  return image;
}

Text* Label(Scene& s, Transform& parent, Vec2 at, Vec2 size, const std::string& text, Color c,
            int fontSize) {
  Text* t = PlaceAt(s, parent, "Label " + text, at, size)->AddComponent<Text>();
  t->text = text;
  t->color = c;
  t->fontSize = fontSize;
  t->bold = true;
  t->alignment = TextAnchor::MiddleCenter;
  return t;
}

// An interface of one canvas unit a pixel, built by `build` under its canvas.
struct Drawn {
  test::WindowedGame w;
  explicit Drawn(const std::function<void(Scene&, Transform&)>& build, int width = 480,
                 int height = 270)
      : w(width, height) {
    w.Open("Interface", [&](Scene& s) {
      GameObject* c = s.CreateObject("Canvas");
      c->AddComponent<RectTransform>()->Stretch();
      c->AddComponent<Canvas>()->scaleWithScreen = false;
      build(s, c->transform);
    });
    w.Frames(1);
  }
};

constexpr Color kBlue{0.2f, 0.4f, 0.6f, 1};

// Every pixel well inside a panel (clear of its rounded corners and smoothed edge) is its colour
// to the byte, and a half see-through panel over it blends exactly once: a hole in how a panel
// is cut shows what lies behind, an overlap blends twice.
TEST(InterfaceDrawing, PanelsAreTheirColourAllOverAndBlendOnce) {
  Drawn d([](Scene& s, Transform& root) {
    Panel(s, root, "Opaque", {20, 20}, {300, 200}, kBlue);
    Panel(s, root, "Veil", {200, 60}, {240, 120}, {1, 0.5f, 0, 0.5f});
  });
  ASSERT_TRUE(d.w.opened) << d.w.error;
  Picture p = d.w.front.Capture();
  const Rgb8 blue{Byte(kBlue.r), Byte(kBlue.g), Byte(kBlue.b)};
  const Rgb8 blend{Byte(0.5f + kBlue.r * 0.5f), Byte(0.25f + kBlue.g * 0.5f), Byte(kBlue.b * 0.5f)};
  for (int y = 40; y <= 200; y += 8)
    for (int x = 40; x <= 420; x += 8) {
      const bool inOpaque = x <= 300, inVeil = x >= 220 && y >= 80 && y <= 160;
      if (!inOpaque && !inVeil) continue;
      if (!inVeil && x > 180) continue;  // leave the veil's edge and shadow alone
      Rgb8 c = At(p, x, y);
      if (inVeil && inOpaque) {
        EXPECT_NEAR(c.r, blend.r, 1) << x << "," << y;
        EXPECT_NEAR(c.g, blend.g, 1) << x << "," << y;
        EXPECT_NEAR(c.b, blend.b, 1) << x << "," << y;
      } else if (!inVeil) {
        EXPECT_EQ(c.r, blue.r) << x << "," << y;
        EXPECT_EQ(c.g, blue.g) << x << "," << y;
        EXPECT_EQ(c.b, blue.b) << x << "," << y;
      }
    }
}

// A glyph is read from the atlas, not filled as its quad: across the middle of an "O" the
// bright strokes are two, with the panel showing between them.
TEST(InterfaceDrawing, GlyphsAreDrawnFromTheAtlas) {
  Drawn d([](Scene& s, Transform& root) {
    Panel(s, root, "Back", {20, 20}, {440, 230}, kBlue);
    Label(s, root, {140, 35}, {200, 200}, "O", Color::white(), 150);
  });
  Picture p = d.w.front.Capture();
  int strokes = 0;
  bool inStroke = false;
  for (int x = 140; x < 340; ++x) {
    Rgb8 c = At(p, x, 135);
    const bool bright = c.r > 220 && c.g > 220 && c.b > 220;
    strokes += bright && !inStroke;
    inStroke = bright;
  }
  EXPECT_EQ(strokes, 2);
  // Its middle is the panel.
  Rgb8 hole = At(p, 240, 135);
  EXPECT_EQ(hole.b, Byte(kBlue.b));
}

// A mask clips what its children draw to its own rectangle.
TEST(InterfaceDrawing, MasksClipTheirChildren) {
  Drawn d([](Scene& s, Transform& root) {
    Panel(s, root, "Back", {20, 20}, {440, 230}, kBlue);
    GameObject* mask = PlaceAt(s, root, "Mask", {100, 80}, {120, 100});
    mask->AddComponent<RectMask>();
    Panel(s, mask->transform, "Inside", {-60, -40}, {240, 180}, {0.9f, 0.1f, 0.1f, 1});
  });
  Picture p = d.w.front.Capture();
  auto red = [&](int x, int y) {
    Rgb8 c = At(p, x, y);
    return c.r > 200 && c.g < 60 && c.b < 60;
  };
  EXPECT_TRUE(red(160, 130));   // inside the mask
  EXPECT_TRUE(red(104, 84));    // just inside its corner
  EXPECT_FALSE(red(90, 130));   // left of it, inside the child
  EXPECT_FALSE(red(160, 190));  // above it
  EXPECT_FALSE(red(230, 130));  // right of it
}

// A panel drawn after a caption covers it, and a caption drawn after the panel shows on it, even
// though shapes and glyphs are drawn in separate passes.
TEST(InterfaceDrawing, LaterWidgetsCoverEarlierOnes) {
  Drawn d([](Scene& s, Transform& root) {
    Panel(s, root, "Back", {10, 10}, {460, 250}, {0.1f, 0.1f, 0.1f, 1});
    Label(s, root, {40, 100}, {400, 80}, "IIIIIIIIIIII", {0.95f, 0.1f, 0.1f, 1}, 64);
    Panel(s, root, "Cover", {240, 60}, {200, 160}, kBlue);
    Label(s, root, {240, 60}, {200, 160}, "IIII", {0.1f, 0.95f, 0.1f, 1}, 64);
  });
  Picture p = d.w.front.Capture();
  int redLeft = 0, redOnCover = 0, greenOnCover = 0;
  for (int y = 70; y < 210; ++y)
    for (int x = 40; x < 430; ++x) {
      Rgb8 c = At(p, x, y);
      const bool red = c.r > 150 && c.g<80, green = c.g> 150 && c.r < 80;
      if (x < 230) redLeft += red;
      if (x > 250) {
        redOnCover += red;
        greenOnCover += green;
      }
    }
  EXPECT_GT(redLeft, 200);
  EXPECT_EQ(redOnCover, 0);
  EXPECT_GT(greenOnCover, 200);
}

// A still screen draws last frame's batch again instead of batching it anew, to the same pixels;
// whatever changes on it (a caption, a colour, the window's size) is batched and drawn afresh.
TEST(InterfaceDrawing, AStillScreenIsDrawnFromLastFramesBatchUntilSomethingChanges) {
  Image* panel = nullptr;
  Text* caption = nullptr;
  Drawn d([&](Scene& s, Transform& root) {
    panel = Panel(s, root, "Back", {20, 20}, {440, 230}, kBlue);
    caption = Label(s, root, {40, 60}, {400, 120}, "1,400 $", Color::white(), 60);
  });
  ASSERT_TRUE(d.w.opened) << d.w.error;
  d.w.Frames(1);
  EXPECT_FALSE(d.w.front.lastDraw().interfaceRebuilt) << "nothing changed";
  Picture kept = d.w.front.Capture();
  EXPECT_FALSE(d.w.front.lastDraw().interfaceRebuilt);
  auto differing = [](const Picture& a, const Picture& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i)
      n += a.rgba[i] != b.rgba[i];
    return n;
  };
  struct Case {
    const char* what;
    std::function<void()> change, undo;
  } cases[] = {
      {"a caption's text", [&] { caption->text = "1,500 $"; }, [&] { caption->text = "1,400 $"; }},
      {"a panel's colour", [&] { panel->color.g = 0.8f; }, [&] { panel->color = kBlue; }},
      {"a caption hidden", [&] { caption->gameObject().SetActive(false); },
       [&] { caption->gameObject().SetActive(true); }},
  };
  for (const Case& c : cases) {
    c.change();
    d.w.Frames(1);
    EXPECT_TRUE(d.w.front.lastDraw().interfaceRebuilt) << c.what;
    Picture changed = d.w.front.Capture();
    EXPECT_GT(differing(changed, kept), 100u) << c.what << " shows";
    c.undo();
    d.w.Frames(1);
    EXPECT_TRUE(d.w.front.lastDraw().interfaceRebuilt) << c.what << " undone";
    d.w.Frames(1);
    EXPECT_FALSE(d.w.front.lastDraw().interfaceRebuilt) << c.what << " undone";
    Picture again = d.w.front.Capture();
    EXPECT_EQ(differing(again, kept), 0u) << c.what << " undone: the same picture as before";
  }
}

// A large panel's drop shadow is drawn only where it shows, in strips round the panel's middle:
// it still shows below the panel and beside its lower corners, evenly, with no seam where two
// strips meet, and the panel is its colour right up to its edge.
TEST(InterfaceDrawing, ALargePanelsShadowShowsEvenlyRoundItsEdge) {
  constexpr Color kLightGrey{0.8f, 0.8f, 0.8f, 1};
  Drawn d(
      [](Scene& s, Transform& root) {
        Panel(s, root, "Back", {10, 10}, {1260, 700}, kLightGrey);
        Panel(s, root, "Large", {100, 100}, {1000, 500}, kBlue);
      },
      1280, 720);
  Picture p = d.w.front.Capture();
  // Two pixels below the bottom edge, where the shadow (a quarter of black, four pixels deep)
  // lies on the light panel.
  const Rgb8 under = At(p, 600, 98);
  EXPECT_NEAR(under.r, Byte(kLightGrey.r * 0.72f), 2);
  for (int x = 130; x <= 1070; ++x) {
    Rgb8 c = At(p, x, 98);
    ASSERT_EQ(c.r, under.r) << "a seam in the shadow at x " << x;
  }
  // Along each side, just outside the panel, the edge reads the same all the way up, across the
  // rows where the strips meet.
  for (int x : {99, 1100}) {
    const Rgb8 side = At(p, x, 350);
    for (int y = 130; y <= 570; ++y)
      ASSERT_EQ(At(p, x, y).r, side.r) << "a seam beside the panel at " << x << "," << y;
  }
  for (int y : {102, 104, 300, 596, 598})
    for (int x : {102, 104, 600, 1096, 1098}) {
      if ((y < 120 || y > 580) && (x < 120 || x > 1080)) continue;  // the rounded corners
      Rgb8 c = At(p, x, y);
      EXPECT_EQ(c.b, Byte(kBlue.b)) << x << "," << y;
    }
}

// Cutting a convex polygon keeps its area whole and every triangle facing the same way (so none
// overlaps another), for polygons from a triangle to a many-sided circle.
TEST(InterfaceDrawing, ConvexPolygonsAreCutIntoTheSameArea) {
  for (int n : {3, 4, 5, 6, 7, 12, 13, 31, 48, 64, 129}) {
    std::vector<Vec2> corner(static_cast<size_t>(n));
    std::vector<uint32_t> ring(static_cast<size_t>(n));
    double area = 0;
    for (int i = 0; i < n; ++i) {
      // Unevenly spaced, so no two chains of corners are alike.
      const float step = static_cast<float>(i) + 0.4f * std::sin(static_cast<float>(i) * 1.7f);
      const float a = 6.2831853f * step / static_cast<float>(n);
      corner[static_cast<size_t>(i)] = {100 + 80 * std::cos(a), 100 + 40 * std::sin(a)};
      ring[static_cast<size_t>(i)] = static_cast<uint32_t>(i + 7);
    }
    auto cross = [&](uint32_t a, uint32_t b, uint32_t c) {
      const Vec2 p = corner[a - 7], q = corner[b - 7], r = corner[c - 7];
      return (static_cast<double>(q.x) - p.x) * (r.y - p.y) -
             (static_cast<double>(q.y) - p.y) * (r.x - p.x);
    };
    for (int i = 1; i + 1 < n; ++i)
      area += cross(ring[0], ring[static_cast<size_t>(i)], ring[static_cast<size_t>(i) + 1]);
    std::vector<uint32_t> cut(static_cast<size_t>(n - 2) * 3, 0);
    gfx::CutConvexPolygon(ring.data(), n, cut.data());
    double sum = 0;
    for (size_t t = 0; t < cut.size(); t += 3) {
      for (size_t k = 0; k < 3; ++k) {
        ASSERT_GE(cut[t + k], 7u) << n;
        ASSERT_LT(cut[t + k], static_cast<uint32_t>(n + 7)) << n;
      }
      const double twice = cross(cut[t], cut[t + 1], cut[t + 2]);
      EXPECT_GT(twice, 0) << "triangle " << t / 3 << " of " << n << " is flat or turned over";
      sum += twice;
    }
    EXPECT_NEAR(sum, area, area * 1e-6) << n;
  }
}

// A stack of layers (a drop shadow, a raised button's lip, its face) has its shared middle filled
// once, in the colour the layers blend to there, and the layers cut round it. Drawn that way and
// drawn layer by layer, the picture is the same to rounding everywhere: in the middle (the blend
// is right), round the corners and smoothed edges (the middle keeps to where every layer is
// whole) and along the cuts (no pixel drawn twice or left out), for see-through and opaque faces,
// under a mask that cuts the stack off, over a backdrop that is not one colour.
TEST(InterfaceDrawing, AStackOfLayersLooksTheSameWithItsMiddleFilledOnce) {
  auto button = [](Scene& s, Transform& parent, const std::string& name, Vec2 at, Vec2 size,
                   Color c) {
    Image* face = Panel(s, parent, name, at, size, c);
    face->gameObject().AddComponent<Button>();
    return face;
  };
  Drawn d(
      [&](Scene& s, Transform& root) {
        Panel(s, root, "Backdrop", {0, 0}, {640, 360}, {0.55f, 0.7f, 0.45f, 1});
        Panel(s, root, "Checker", {0, 180}, {640, 180}, {0.9f, 0.85f, 0.3f, 1});
        Panel(s, root, "Readout", {30, 150}, {260, 180}, {0.13f, 0.17f, 0.24f, 0.94f});
        button(s, root, "Banner", {10, 20}, {620, 48}, {0.3f, 0.35f, 0.5f, 0.97f});
        button(s, root, "Solid", {330, 150}, {140, 90}, {0.8f, 0.3f, 0.2f, 1});
        Label(s, root, {330, 150}, {140, 90}, "GO", Color::white(), 40);
        GameObject* mask = PlaceAt(s, root, "Mask", {480, 100}, {120, 200});
        mask->AddComponent<RectMask>();
        Panel(s, mask->transform, "Cut off", {-40, 60}, {150, 100}, {0.2f, 0.5f, 0.8f, 0.9f});
      },
      640, 360);
  ASSERT_TRUE(d.w.opened) << d.w.error;
  EXPECT_GE(d.w.front.lastDraw().interfaceCuts, 4);
  Picture cut = d.w.front.Capture();
  d.w.front.SetLayerCut(false);
  d.w.Frames(1);
  EXPECT_EQ(d.w.front.lastDraw().interfaceCuts, 0);
  Picture whole = d.w.front.Capture();
  ASSERT_EQ(cut.rgba.size(), whole.rgba.size());
  int worst = 0;
  size_t worstAt = 0;
  for (size_t i = 0; i < cut.rgba.size(); ++i) {
    const int diff = std::abs(static_cast<int>(cut.rgba[i]) - static_cast<int>(whole.rgba[i]));
    if (diff > worst) worst = diff, worstAt = i;
  }
  const size_t pixel = worstAt / 4;
  EXPECT_LE(worst, 2) << "at " << pixel % 640 << "," << pixel / 640 << " from the top";
}

// Cutting a convex polygon round a box covers every point of it outside the box exactly once and
// nothing inside the box; the corners it makes carry what the polygon carries there, and its own
// corners are named as such.
TEST(InterfaceDrawing, CuttingRoundABoxCoversWhatLiesOutsideItOnce) {
  const gfx::CutBox hole{40, 30, 80, 60};
  auto field = [](float x, float y, int k) { return 10 + 0.5f * x + 1.5f * y + 7.0f * k; };
  auto circle = [](float cx, float cy, float rx, float ry, int n) {
    std::vector<Vec2> p;
    for (int i = 0; i < n; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
      p.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return p;
  };
  const std::vector<std::vector<Vec2>> polygons = {
      {{30, 20}, {70, 25}, {50, 45}},            // over the hole's upper left corner
      {{0, 0}, {200, 10}, {20, 150}},            // round the whole hole
      {{20, 40}, {50, 35}, {45, 55}, {25, 50}},  // over its left side only
      {{90, 10}, {120, 15}, {100, 40}},          // clear of it
      {{50, 40}, {60, 40}, {55, 50}},            // wholly in it
      circle(60, 45, 45, 30, 28),                // a panel's rounded outline round it
      circle(80, 30, 25, 25, 31),                // a circle centred on its corner
  };
  for (size_t n = 0; n < polygons.size(); ++n) {
    const std::vector<Vec2>& shape = polygons[n];
    const int count = static_cast<int>(shape.size());
    std::vector<gfx::CutCorner> poly(shape.size());
    for (int i = 0; i < count; ++i) {
      poly[static_cast<size_t>(i)].x = shape[static_cast<size_t>(i)].x;
      poly[static_cast<size_t>(i)].y = shape[static_cast<size_t>(i)].y;
      for (int k = 0; k < 4; ++k)
        poly[static_cast<size_t>(i)].color[k] =
            field(shape[static_cast<size_t>(i)].x, shape[static_cast<size_t>(i)].y, k);
    }
    std::vector<gfx::CutCorner> out(static_cast<size_t>(4 * (count + 3)));
    int counts[4] = {};
    const int pieces = gfx::CutAroundBox(poly.data(), count, hole, out.data(), counts);
    ASSERT_LE(pieces, 4);
    // Which pieces a point lies in, the side it turns from each edge as the polygon does.
    auto turn = [](const gfx::CutCorner* p, int m) {
      double twice = 0;
      for (int i = 0; i < m; ++i)
        twice += static_cast<double>(p[i].x) * p[(i + 1) % m].y -
                 static_cast<double>(p[(i + 1) % m].x) * p[i].y;
      return twice;
    };
    const double way = turn(poly.data(), count) > 0 ? 1 : -1;
    auto inside = [&](const gfx::CutCorner* p, int m, float x, float y) {
      for (int i = 0; i < m; ++i) {
        const gfx::CutCorner &a = p[i], &b = p[(i + 1) % m];
        const double c = (static_cast<double>(b.x) - a.x) * (y - a.y) -
                         (static_cast<double>(b.y) - a.y) * (x - a.x);
        if (c * way < 0) return false;
      }
      return true;
    };
    const gfx::CutCorner* piece = out.data();
    for (int p = 0; p < pieces; piece += counts[p++]) {
      ASSERT_GE(counts[p], 3) << "polygon " << n;
      EXPECT_GE(turn(piece, counts[p]) * way, 0) << "polygon " << n << " piece " << p;
      for (int k = 0; k < counts[p]; ++k) {
        const gfx::CutCorner& c = piece[k];
        if (c.source >= 0) {
          ASSERT_LT(c.source, count);
          EXPECT_EQ(c.x, poly[static_cast<size_t>(c.source)].x);
          EXPECT_EQ(c.y, poly[static_cast<size_t>(c.source)].y);
        }
        for (int ch = 0; ch < 4; ++ch)
          EXPECT_NEAR(c.color[ch], field(c.x, c.y, ch), 1e-3) << "polygon " << n;
      }
    }
    // Points off the hole's sides (which lie on whole units), a quarter unit apart.
    int wrong = 0;
    for (float y = -5.37f; y < 160; y += 0.25f)
      for (float x = -5.37f; x < 210; x += 0.25f) {
        const bool inHole = x > hole.x0 && x < hole.x1 && y > hole.y0 && y < hole.y1;
        const int want = inside(poly.data(), count, x, y) && !inHole ? 1 : 0;
        int got = 0;
        const gfx::CutCorner* q = out.data();
        for (int p = 0; p < pieces; q += counts[p++])
          got += inside(q, counts[p], x, y);
        wrong += got != want;
      }
    EXPECT_EQ(wrong, 0) << "polygon " << n;
  }
}

}  // namespace
}  // namespace hy
