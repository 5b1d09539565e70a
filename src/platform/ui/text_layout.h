#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace hy {

// The next code point of UTF-8 `text` at byte `at`, moving `at` past it. A broken or cut
// sequence reads as U+FFFD and moves one byte on, so garbage never stalls a loop.
char32_t NextCodePoint(std::string_view text, size_t& at);

// One line of a laid-out block: the bytes [begin, end) of the text and their width.
struct TextLine {
  size_t begin = 0;
  size_t end = 0;
  float width = 0;
};

// How far the pen moves for one code point, in pixels.
using GlyphAdvance = std::function<float(char32_t)>;

// Breaks `text` into lines of at most `wrapWidth`: at each '\n', and between words where the
// next word would not fit. Blanks where a line breaks are dropped; a word wider than a whole
// line is cut between glyphs (one glyph at least per line). The window draws text with these
// lines and the layout check measures with them, so both break a label in the same places.
std::vector<TextLine> BreakLines(std::string_view text, float wrapWidth,
                                 const GlyphAdvance& advance);

}  // namespace hy
