#pragma once

#include <imgui.h>

#include <cstdint>
#include <vector>

namespace hy::gfx {

// One draw of the interface: a run of triangles that share a texture, a clip rectangle and
// whether they read the texture at all.
struct UiDraw {
  ImTextureID texture = nullptr;
  ImVec4 clip;            // in framebuffer pixels from the top-left: x0, y0, x1, y1
  bool textured = false;  // false: every vertex sits on the atlas' white texel
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

// A run of one draw list's triangles (its indices firstIndex up to endIndex) that leave a box
// undrawn: the layers of a panel (its drop shadow, a button's lip, its face) whose middle the
// painter fills once, in the colour the layers blend to there, instead of blending each of them
// over the same pixels. `box` is in ImGui's coordinates, on whole pixels.
struct UiHole {
  const ImDrawList* list = nullptr;
  int firstIndex = 0, endIndex = 0;
  ImVec4 box;  // x0, y0, x1, y1
};

// A frame's interface as one vertex buffer and one index buffer (indices point straight into
// the vertices) and the fewest draws that keep ImGui's order. On the software renderer every
// pixel pays for a texture read, and a long thin triangle pays for every block of pixels it
// touches, so three things change on the way, none of them the picture:
// - flat shapes (panels, buttons, rings; ImGui draws them with the atlas' white texel) are
//   drawn apart from glyphs and pictures, so only the latter sample a texture;
// - a convex polygon ImGui fills as a fan from its first corner (a rounded panel, a circle) is
//   cut into the same area in fat triangles instead of slivers that all meet at one corner;
// - runs that do not overlap what was drawn between them join the earlier draw of their kind,
//   so a screen of buttons and captions is a few draws rather than one for each change;
// - triangles within a hole are cut round it (its pixels are filled once, by the painter).
struct UiBatch {
  std::vector<ImDrawVert> vertices;
  std::vector<uint32_t> indices;
  std::vector<UiDraw> draws;
  // Appends one frame's draw data. `fontAtlas` and `whiteUv` name the texture whose white
  // texel stands for "no texture".
  void Build(const ImDrawData& data, ImTextureID fontAtlas, ImVec2 whiteUv,
             const std::vector<UiHole>& holes = {});
  void Clear();
};

}  // namespace hy::gfx
