#pragma once

#include <string>
#include <utility>
#include <vector>

struct ImFont;

namespace hy::gfx {

// The game's typeface, DejaVu Sans in regular and bold, baked into ImGui's atlas at a ladder of
// pixel sizes. Text is drawn from the nearest baked size at or above the wanted one and scaled
// down, so it stays sharp at any canvas scale.
class UiFonts {
 public:
  // Adds the faces to the current ImGui context's atlas and builds it. When the font files are
  // missing it falls back to ImGui's built-in font and says why in `error`.
  bool Load(std::string& error);

  // A face and the size to draw it at.
  struct Choice {
    ImFont* font = nullptr;
    float size = 0;  // the pixel size to draw at
  };
  Choice Pick(float pixels, bool bold) const;
  // One line of `text` at `pixels`, as ImGui measures it.
  float LineWidth(const std::string& text, float pixels, bool bold) const;
  // The biggest face, for 3D labels that are magnified by distance.
  ImFont* largest(bool bold) const;

  static const char* RegularPath();
  static const char* BoldPath();

 private:
  std::vector<std::pair<float, ImFont*>> regular_, bold_;
};

}  // namespace hy::gfx
