#pragma once

#include <utility>
#include <vector>

namespace hy::typeface {

// The game's one typeface, DejaVu Sans, regular and bold. The window draws with it and the
// layout check measures with it, so both read the same files, the same characters and the
// same ladder of baked sizes from here.
const char* RegularPath();
const char* BoldPath();

// The code points the typeface is baked with, as inclusive [first, last] ranges: Latin with
// the Turkish letters, dashes, quotes, the bullet, the ellipsis, the euro and lira signs, arrows
// and the triangles the HUD uses. Others are drawn as '?'.
const std::vector<std::pair<char32_t, char32_t>>& GlyphRanges();
bool Covers(char32_t c);

// The pixel sizes the faces are baked at, smallest first.
const std::vector<float>& BakedSizes();
// The baked size text of `pixels` is drawn from: the nearest at or above it (within 3 %), else
// the largest, scaled to `pixels`.
float BakedSizeFor(float pixels);

}  // namespace hy::typeface
