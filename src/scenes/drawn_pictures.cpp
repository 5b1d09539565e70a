/*
 * Paints small square textures by running a shading function once per pixel, so each picture is a
 * piece of geometry rather than stored data. Draw owns the loop and the coordinates; the two
 * public functions pass it lambdas that test regions in order and return the first colour that
 * fits. Each call paints a new texture, and nothing is cached here.
 */
#include "scenes/drawn_pictures.h"

#include <cmath>
#include <string>

#include "platform/render/texture.h"

namespace hy {

namespace {
constexpr int kSize = 96;

// Centre-relative coordinates in [-1, 1], y up.
template <class F>
std::shared_ptr<Texture> Draw(const std::string& name, F shade) {
  auto t = std::make_shared<Texture>(name, kSize, kSize, Color::clear());
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Half a pixel is added to sample at pixel centres, which keeps the picture symmetric: x = 0
      // gives about -0.99 and x = 95 about +0.99.
      float u = (x + 0.5f) / kSize * 2 - 1, v = (y + 0.5f) / kSize * 2 - 1;
      t->SetPixel(x, y, shade(u, v));
    }
  return t;
}
}  // namespace

std::shared_ptr<Texture> AvatarPicture(int index) {
  static const Color backs[kBuiltInAvatars] = {{0.3f, 0.33f, 0.4f, 1},
                                               {0.2f, 0.45f, 0.75f, 1},
                                               {0.75f, 0.3f, 0.25f, 1},
                                               {0.25f, 0.6f, 0.35f, 1}};
  static const Color skins[kBuiltInAvatars] = {{0.6f, 0.62f, 0.66f, 1},
                                               {0.96f, 0.8f, 0.66f, 1},
                                               {0.72f, 0.52f, 0.38f, 1},
                                               {0.5f, 0.34f, 0.24f, 1}};
  static const Color caps[kBuiltInAvatars] = {{0.45f, 0.47f, 0.52f, 1},
                                              {0.96f, 0.62f, 0.11f, 1},
                                              {0.15f, 0.15f, 0.18f, 1},
                                              {0.95f, 0.95f, 0.95f, 1}};
  // A negative index falls back to the silhouette and a large one wraps, so 5 gives avatar 1 and
  // the tables are not read out of range.
  int i = index < 0 ? 0 : index % kBuiltInAvatars;
  return Draw("avatar" + std::to_string(i), [i](float u, float v) {
    float head = std::hypot(u, v - 0.1f);
    // A wide ellipse centred below the picture. Its top is cut flat at -0.45, while the head ends
    // at 0.1 - 0.42 = -0.32, so a strip of background separates them.
    bool shoulders = v < -0.45f && std::hypot(u * 0.8f, v + 1.25f) < 0.9f;
    if (head < 0.42f) {
      if (v > 0.28f && head > 0.0f) return caps[i];  // the cap over the brow
      // Eyes for the drivers in colour; the silhouette has none.
      if (i > 0 && v > 0.08f && v < 0.2f && std::fabs(std::fabs(u) - 0.16f) < 0.06f)
        return Color{0.1f, 0.1f, 0.12f, 1};
      return skins[i];
    }
    if (shoulders) return caps[i];
    return backs[i];
  });
}

std::shared_ptr<Texture> CompanyLogo(int index) {
  switch (index) {
    case 0:  // a wheel: tyre, rim and five spokes
      return Draw("logo wheel", [](float u, float v) {
        float r = std::hypot(u, v);
        if (r > 0.95f) return Color::clear();
        if (r > 0.72f) return Color{0.1f, 0.1f, 0.12f, 1};
        float a = std::atan2(v, u);
        // The sine is zero at every 72 degrees, which makes five spokes. At the jump of atan2
        // between -pi and pi its size is 1, so no seam shows there.
        float spoke = std::fabs(std::sin(a * 2.5f));
        if (r < 0.18f || spoke < 0.16f) return Color{0.96f, 0.62f, 0.11f, 1};
        return Color{0.82f, 0.84f, 0.88f, 1};
      });
    case 1:  // a road winding up a mountain
      return Draw("logo mountain", [](float u, float v) {
        if (std::fabs(u) > 0.92f || std::fabs(v) > 0.92f) return Color{0.1f, 0.3f, 0.55f, 1};
        bool mountain = v < 0.6f - 1.5f * std::fabs(u);
        float road = std::fabs(u - 0.35f * std::sin(v * 5));
        if (mountain && road < 0.08f) return Color{0.98f, 0.92f, 0.3f, 1};
        if (mountain) return Color{0.2f, 0.55f, 0.3f, 1};
        return Color{0.6f, 0.8f, 0.95f, 1};
      });
    default:  // a diamond with a stripe across
      return Draw("logo diamond", [](float u, float v) {
        float d = std::fabs(u) + std::fabs(v);
        if (d > 0.95f) return Color::clear();
        // Tested before the rim, so the stripe runs across the rim to the diamond's edge.
        if (std::fabs(v - u * 0.3f) < 0.12f) return Color{0.96f, 0.96f, 0.96f, 1};
        return d > 0.8f ? Color{0.45f, 0.08f, 0.12f, 1} : Color{0.8f, 0.16f, 0.22f, 1};
      });
  }
}

}  // namespace hy
