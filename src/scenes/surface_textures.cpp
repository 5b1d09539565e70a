/*
 * Paints five surface pictures texel by texel from a seeded hash, with no image files. Hash gives
 * each texel its own grain, Smooth blends hashed lattice points into broad patches, and each
 * public function mixes the two into a colour. Every picture is painted on the first call of its
 * function and kept in a function-local static, so later calls share the same texture. Pattern
 * sizes divide the picture size, which is what lets the tiles repeat without a seam.
 */
#include "scenes/surface_textures.h"

#include <cmath>
#include <cstdint>

#include "platform/render/texture.h"

namespace hy::surface {

namespace {

constexpr int kSize = 256;

// A repeatable hash of a texel: the same picture on every run.
float Hash(int x, int y, uint32_t seed) {
  // The arithmetic is unsigned on purpose: overflow wraps in a defined way, so the result is the
  // same everywhere.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // Keeps the low 24 bits, which a float holds exactly, and scales them to 0 to 1, both ends
  // included.
  return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

// Smooth noise on a lattice of `cell` texels that wraps at the picture's edge.
float Smooth(int x, int y, int cell, uint32_t seed) {
  // The cell must divide kSize. With a cell of 64 there are 4 cells, and at x = 255 the right-hand
  // neighbour is 4 % 4 = 0, the same point the next tile starts from.
  const int cells = kSize / cell;
  float fx = static_cast<float>(x) / cell, fy = static_cast<float>(y) / cell;
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  float tx = fx - x0, ty = fy - y0;
  // Eases the blend so its slope is zero at lattice points, which hides the grid: 0.25 becomes
  // about 0.156, while 0, 0.5 and 1 stay put.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  auto at = [&](int cx, int cy) { return Hash(cx % cells, cy % cells, seed); };
  float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

Color Grey(float v) {
  return {v, v, v, 1};
}

std::shared_ptr<Texture> Make(const char* name) {
  return std::make_shared<Texture>(name, kSize, kSize);
}

}  // namespace

std::shared_ptr<Texture> Asphalt() {
  static const std::shared_ptr<Texture> t = [] {
    auto tex = Make("Asphalt");
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // Patches add up to 0.1 and grain up to 0.07, so v runs from 0.22 to 0.39. A stone lifts
        // it to 0.55 at most, well short of clipping.
        float patch = Smooth(x, y, 64, 1) * 0.06f + Smooth(x, y, 16, 2) * 0.04f;
        float grain = Hash(x, y, 3) * 0.07f;
        float v = 0.22f + patch + grain;
        if (Hash(x, y, 4) > 0.985f) v += 0.16f;  // a light stone in the mix
        tex->SetPixel(x, y, {v, v * 1.01f, v * 1.04f, 1});
      }
    return tex;
  }();
  return t;
}

std::shared_ptr<Texture> Brick() {
  static const std::shared_ptr<Texture> t = [] {
    auto tex = Make("Brick");
    const int rowH = 16, brickW = 32, mortar = 2;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        int row = y / rowH;
        // Odd rows slide by half a brick, 16 texels, and wrap: x = 250 gives 266 % 256 = 10, so
        // the brick cut by the right edge goes on at the left.
        int shifted = (x + (row % 2) * brickW / 2) % kSize;
        int col = shifted / brickW;
        bool joint = y % rowH < mortar || shifted % brickW < mortar;
        if (joint) {
          tex->SetPixel(x, y, Grey(0.66f + Hash(x, y, 5) * 0.06f));
          continue;
        }
        // Hashed by brick rather than by texel, so a whole brick shares one tone between -0.08 and
        // 0.08.
        float tone = Hash(col, row, 6) * 0.16f - 0.08f;
        float grit = Hash(x, y, 7) * 0.08f;
        tex->SetPixel(x, y,
                      {0.56f + tone + grit, 0.27f + tone * 0.6f + grit * 0.6f,
                       0.2f + tone * 0.4f + grit * 0.5f, 1});
      }
    return tex;
  }();
  return t;
}

std::shared_ptr<Texture> Concrete() {
  static const std::shared_ptr<Texture> t = [] {
    auto tex = Make("Concrete");
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        float v = 0.72f + Smooth(x, y, 32, 8) * 0.08f + Hash(x, y, 9) * 0.05f;
        if (Hash(x, y, 10) > 0.992f) v -= 0.2f;  // a pore
        // True for y = 0 and y = 128, so two lines a tile, evenly spaced across repeats.
        if (y % 128 == 0) v -= 0.08f;            // where the forms met
        tex->SetPixel(x, y, Grey(v));
      }
    return tex;
  }();
  return t;
}

std::shared_ptr<Texture> Grass() {
  static const std::shared_ptr<Texture> t = [] {
    auto tex = Make("Grass");
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        float band = Smooth(x, y, 64, 11) * 0.1f;
        float blade = Hash(x, y, 12) * 0.12f;
        tex->SetPixel(
            x, y,
            {0.28f + band * 0.6f + blade * 0.5f, 0.46f + band + blade, 0.2f + blade * 0.4f, 1});
      }
    return tex;
  }();
  return t;
}

std::shared_ptr<Texture> ChainLink() {
  static const std::shared_ptr<Texture> t = [] {
    auto tex = std::make_shared<Texture>("ChainLink", 64, 64, Color::clear());
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        // Two families of diagonal wires, 16 texels apart.
        int a = (x + y) % 16, b = (x - y + 64) % 16;
        // Adding 64 before the remainder keeps b from going negative: x = 0, y = 63 gives 1.
        // Texels off both wires keep the clear fill.
        if (a < 2 || b < 2) tex->SetPixel(x, y, {0.78f, 0.8f, 0.82f, 1});
      }
    return tex;
  }();
  return t;
}

}  // namespace hy::surface
