#include "platform/ui/text_layout.h"

namespace hy {

char32_t NextCodePoint(std::string_view text, size_t& at) {
  constexpr char32_t kBad = 0xFFFD;
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char b = byte(at);
  if (b < 0x80) {
    ++at;
    return b;
  }
  int extra = (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || at + static_cast<size_t>(extra) >= text.size()) {
    ++at;
    return kBad;
  }
  char32_t c = b & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    unsigned char n = byte(at + static_cast<size_t>(i));
    if ((n & 0xC0) != 0x80) {
      ++at;
      return kBad;
    }
    c = (c << 6) | (n & 0x3F);
  }
  at += static_cast<size_t>(extra) + 1;
  return c;
}

namespace {

bool Blank(char32_t c) {
  return c == ' ' || c == '\t' || c == 0x3000;
}

// Lays out one paragraph (no '\n' in [from, to)) into `lines`.
void BreakParagraph(std::string_view text, size_t from, size_t to, float wrap,
                    const GlyphAdvance& advance, std::vector<TextLine>& lines) {
  TextLine line{from, from, 0};
  bool lineHasWord = false;
  float pendingBlank = 0;  // blanks after the line's last word, kept only if a word follows
  size_t at = from;
  // Steps over the blanks at `at`, adding their width to the blanks waiting for a word.
  auto skipBlanks = [&] {
    while (at < to) {
      size_t next = at;
      char32_t c = NextCodePoint(text, next);
      if (!Blank(c)) break;
      pendingBlank += advance(c);
      at = next;
    }
  };
  // Blanks that open the paragraph are drawn, as typed.
  skipBlanks();
  while (at < to) {
    // The next word and its width.
    size_t wordBegin = at, wordEnd = at;
    float word = 0;
    while (wordEnd < to) {
      size_t next = wordEnd;
      char32_t c = NextCodePoint(text, next);
      if (Blank(c)) break;
      word += advance(c);
      wordEnd = next;
    }
    if (lineHasWord && line.width + pendingBlank + word > wrap) {
      lines.push_back(line);
      line = {wordBegin, wordBegin, 0};
      lineHasWord = false;
      pendingBlank = 0;
    }
    if (!lineHasWord && pendingBlank + word > wrap) {
      // Too wide for any line: cut it between glyphs.
      float width = pendingBlank;
      size_t p = wordBegin;
      while (p < wordEnd) {
        size_t next = p;
        float a = advance(NextCodePoint(text, next));
        if (width + a > wrap && p > line.begin) {
          lines.push_back({line.begin, p, width});
          line = {p, p, 0};
          width = 0;
        }
        width += a;
        p = next;
      }
      line.end = wordEnd;
      line.width = width;
    } else {
      line.width += pendingBlank + word;
      line.end = wordEnd;
    }
    lineHasWord = true;
    pendingBlank = 0;
    at = wordEnd;
    skipBlanks();
  }
  lines.push_back(line);
}

}  // namespace

std::vector<TextLine> BreakLines(std::string_view text, float wrapWidth,
                                 const GlyphAdvance& advance) {
  std::vector<TextLine> lines;
  size_t from = 0;
  while (true) {
    size_t to = text.find('\n', from);
    if (to == std::string_view::npos) to = text.size();
    BreakParagraph(text, from, to, wrapWidth, advance, lines);
    if (to == text.size()) break;
    from = to + 1;
  }
  return lines;
}

}  // namespace hy
