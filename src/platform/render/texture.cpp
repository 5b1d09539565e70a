/*
 * Stores colours of 0 to 1 as bytes and reads them back, with the constructor and Fill both
 * writing through SetPixel.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>

namespace hy {

namespace {
uint8_t ToByte(float v) {
  // Clamped first, as a value past 1 would not fit a byte: 0.5 becomes 127.5 and is stored as 128.
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}
}  // namespace

Texture::Texture(std::string n, int width, int height, Color fill)
    : name(std::move(n)), width_(std::max(0, width)), height_(std::max(0, height)) {
  // Sized before Fill writes into it; a negative side counts as 0.
  pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
  Fill(fill);
}

Color Texture::GetPixel(int x, int y) const {
  if (!Inside(x, y)) return Color::clear();
  const uint8_t* p = &pixels_[Offset(x, y)];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) {
  if (!Inside(x, y)) return;
  uint8_t* p = &pixels_[Offset(x, y)];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

void Texture::Fill(Color c) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      SetPixel(x, y, c);
}

}  // namespace hy
