/*
 * Supplies the font paths, the character ranges and the ladder of baked sizes. The tables are
 * function-local statics built on first use, so the references handed out stay valid while the
 * program runs.
 */
#include "platform/ui/typeface.h"

namespace hy::typeface {

const char* RegularPath() {
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

const char* BoldPath() {
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

const std::vector<std::pair<char32_t, char32_t>>& GlyphRanges() {
  static const std::vector<std::pair<char32_t, char32_t>> ranges = {
      {0x0020, 0x017F}, {0x2013, 0x2014}, {0x2018, 0x201E}, {0x2022, 0x2022},
      {0x2026, 0x2026}, {0x20AC, 0x20AC}, {0x20BA, 0x20BA}, {0x2190, 0x2193},
      {0x25B2, 0x25B2}, {0x25BA, 0x25BA}, {0x25BC, 0x25BC}, {0x25C4, 0x25C4}};
  return ranges;
}

bool Covers(char32_t c) {
  for (const auto& [first, last] : GlyphRanges())
    if (c >= first && c <= last) return true;
  return false;
}

const std::vector<float>& BakedSizes() {
  static const std::vector<float> sizes = {14, 18, 24, 32, 42, 56, 76, 100};
  return sizes;
}

float BakedSizeFor(float pixels) {
  // The negated test also turns NaN into 1.
  if (!(pixels > 1)) pixels = 1;
  for (float size : BakedSizes())
    if (size >= pixels * 0.97f) return size;
  return BakedSizes().back();
}

}  // namespace hy::typeface
