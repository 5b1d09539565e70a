#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace hy {

// How wide and tall the window draws a text, read from the typeface's own files, for checks
// that run without a window. It measures as the window's painter sets text: each glyph's
// advance rounded to whole pixels at the baked size that text is drawn from, scaled to the
// size drawn, lines broken by BreakLines, each line as tall as the pixel size.
class TextMetrics {
 public:
  TextMetrics();
  ~TextMetrics();
  TextMetrics(const TextMetrics&) = delete;
  TextMetrics& operator=(const TextMetrics&) = delete;

  // Reads both faces; false, and why in `error`, when a file is missing or is no font.
  bool Load(std::string& error);
  bool loaded() const;

  // The pen's move for one code point drawn at `pixels`.
  float Advance(char32_t c, float pixels, bool bold) const;

  struct Block {
    float width = 0;   // the widest line
    float height = 0;  // lines × pixels
    int lines = 0;
  };
  // `text` drawn at `pixels`, wrapped at `wrapWidth`.
  Block Measure(std::string_view text, float pixels, bool bold, float wrapWidth) const;

 private:
  struct Face;
  std::unique_ptr<Face> regular_, bold_;
};

}  // namespace hy
