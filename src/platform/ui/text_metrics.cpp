/*
 * Measures text from the font files alone. Load parses the regular and bold faces and tabulates
 * their glyph advances in font units. Advance then picks a baked size, rounds the glyph's advance
 * there as the atlas does, and scales it to the requested size. Measure hands Advance to
 * BreakLines and sums up the resulting lines, so Load must succeed before sizes other than zero
 * come out.
 */
#include "platform/ui/text_metrics.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "platform/ui/text_layout.h"
#include "platform/ui/typeface.h"

namespace hy {

struct TextMetrics::Face {
  // stb_truetype keeps a pointer into these bytes, not a copy, so they must stay in place and
  // unchanged while `info` is in use.
  std::vector<unsigned char> file;
  stbtt_fontinfo info{};
  float scalePerPixel = 0;  // font units to pixels for a face baked one pixel high
  // The advance of every code point the window bakes, in font units.
  std::unordered_map<char32_t, int> units;

  bool Read(const char* path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that cannot be opened leaves the buffer empty; -1 then takes the error path before
    // stb_truetype reads anything.
    int offset = file.empty() ? -1 : stbtt_GetFontOffsetForIndex(file.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, file.data(), offset)) {
      error = std::string("cannot read the font ") + path + "; install fonts-dejavu-core";
      return false;
    }
    scalePerPixel = stbtt_ScaleForPixelHeight(&info, 1);
    for (const auto& [first, last] : typeface::GlyphRanges())
      for (char32_t c = first; c <= last; ++c) {
        int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
        if (glyph == 0) continue;  // not in the face: drawn as the fallback
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
        units[c] = advance;
      }
    return true;
  }

  // At the baked size: each advance rounded to whole pixels, as the atlas stores it.
  float BakedAdvance(char32_t c, float baked) const {
    auto rounded = [&](int u) {
      // Halves round up: 8.4 pixels becomes 8 and 8.5 becomes 9.
      return std::floor(static_cast<float>(u) * scalePerPixel * baked + 0.5f);
    };
    if (c == '\t') return 4 * BakedAdvance(' ', baked);
    auto it = units.find(c);
    if (it != units.end()) return rounded(it->second);
    auto fallback = units.find('?');
    return fallback == units.end() ? 0 : rounded(fallback->second);
  }
};

TextMetrics::TextMetrics() = default;
TextMetrics::~TextMetrics() = default;

bool TextMetrics::Load(std::string& error) {
  auto regular = std::make_unique<Face>();
  auto bold = std::make_unique<Face>();
  // Both faces are read into locals first, so a failed load leaves the faces already held
  // untouched.
  if (!regular->Read(typeface::RegularPath(), error) || !bold->Read(typeface::BoldPath(), error))
    return false;
  regular_ = std::move(regular);
  bold_ = std::move(bold);
  return true;
}

bool TextMetrics::loaded() const {
  return regular_ && bold_;
}

float TextMetrics::Advance(char32_t c, float pixels, bool bold) const {
  const Face* face = bold ? bold_.get() : regular_.get();
  // Written as a negation so that NaN also gives 0.
  if (!face || !(pixels > 0)) return 0;
  float baked = typeface::BakedSizeFor(pixels);
  // At 28 pixels the baked size is 32, so a glyph 17 pixels wide there advances 17 * 28 / 32 =
  // 14.875.
  return face->BakedAdvance(c, baked) * pixels / baked;
}

TextMetrics::Block TextMetrics::Measure(std::string_view text, float pixels, bool bold,
                                        float wrapWidth) const {
  Block b;
  // Empty text must stop here to count as 0 lines, because BreakLines returns one empty line for
  // it.
  if (!loaded() || text.empty() || !(pixels > 0)) return b;
  std::vector<TextLine> lines =
      BreakLines(text, wrapWidth, [&](char32_t c) { return Advance(c, pixels, bold); });
  for (const TextLine& l : lines)
    b.width = std::max(b.width, l.width);
  b.lines = static_cast<int>(lines.size());
  b.height = pixels * static_cast<float>(lines.size());
  return b;
}

}  // namespace hy
