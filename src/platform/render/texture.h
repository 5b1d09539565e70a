#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace hy {

// A picture in memory: RGBA, 8 bits a channel, rows from the bottom up. Shared by the
// materials and images that show it.
class Texture {
 public:
  Texture() = default;
  Texture(std::string name, int width, int height, Color fill = Color::white());

  std::string name;
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  std::vector<uint8_t>& pixels() { return pixels_; }

  // Outside the picture a read gives clear and a write does nothing.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  void Fill(Color c);

 private:
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  size_t Offset(int x, int y) const { return (static_cast<size_t>(y) * width_ + x) * 4; }

  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace hy
