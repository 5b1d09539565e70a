#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/text_layout.h"
#include "platform/ui/text_metrics.h"

namespace hy {
namespace {

size_t Glyphs(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    n += (c & 0xC0) != 0x80;
  return n;
}

// Every glyph 10 px wide, blanks too: a line's width reads as its glyph count.
std::vector<std::string> Lines(const std::string& text, float wrap) {
  std::vector<std::string> out;
  for (const TextLine& l : BreakLines(text, wrap, [](char32_t) { return 10.0f; })) {
    std::string s = text.substr(l.begin, l.end - l.begin);
    EXPECT_FLOAT_EQ(l.width, 10.0f * static_cast<float>(Glyphs(s))) << text << " / " << s;
    out.push_back(s);
  }
  return out;
}

TEST(TextLayout, BreaksBetweenWordsAtNewlinesAndCutsOnlyWordsWiderThanALine) {
  struct Case {
    const char* text;
    float wrap;
    std::vector<std::string> lines;
  } cases[] = {
      {"PLAY", 100, {"PLAY"}},
      {"TOP SPEED", 100, {"TOP SPEED"}},
      {"TOP SPEED", 80, {"TOP", "SPEED"}},  // the blank where it breaks is dropped
      {"A B C D", 30, {"A B", "C D"}},
      {"ONE\nTWO THREE", 1000, {"ONE", "TWO THREE"}},
      {"", 100, {""}},
      {"EXHAUSTS", 30, {"EXH", "AUS", "TS"}},  // no blank to break at: cut between glyphs
      {"X", 5, {"X"}},                         // one glyph wider than the line still shows
      {"  LEAD", 100, {"  LEAD"}},             // blanks a text opens with are drawn
      {"TAIL   ", 100, {"TAIL"}},
      {"ÇIKIŞ ÖDÜL", 50, {"ÇIKIŞ", "ÖDÜL"}},  // letters of two bytes count once
  };
  for (const Case& c : cases)
    EXPECT_EQ(Lines(c.text, c.wrap), c.lines) << c.text << " at " << c.wrap;
}

TEST(TextLayout, BrokenUtf8ReadsAsReplacementCharactersAndEndsEveryLoop) {
  const std::string broken[] = {"\xC3", "A\xE2\x82", "\xFF\xFE", "\xC3(", "\xF0\x9F\x9A\x9A"};
  const char32_t first[] = {0xFFFD, 'A', 0xFFFD, 0xFFFD, 0x1F69A};
  for (size_t i = 0; i < std::size(broken); ++i) {
    size_t at = 0;
    EXPECT_EQ(NextCodePoint(broken[i], at), first[i]) << i;
    EXPECT_GT(at, 0u);
    while (at < broken[i].size())
      NextCodePoint(broken[i], at);
    EXPECT_EQ(at, broken[i].size()) << i;
    EXPECT_FALSE(BreakLines(broken[i], 20, [](char32_t) { return 10.0f; }).empty());
  }
}

// The faces' own metrics: a wider letter measures wider, bold wider than regular, twice the
// size twice the width (within the rounding to whole pixels), each line one pixel size tall.
TEST(TextMetrics, MeasuresWithTheTypefacesOwnAdvances) {
  TextMetrics m;
  std::string error;
  ASSERT_TRUE(m.Load(error)) << error;
  EXPECT_GT(m.Advance('W', 28, false), m.Advance('i', 28, false));
  EXPECT_GT(m.Measure("EXHAUST", 28, true, 1e6f).width,
            m.Measure("EXHAUST", 28, false, 1e6f).width);
  float small = m.Measure("TOP SPEED", 24, false, 1e6f).width;
  float large = m.Measure("TOP SPEED", 48, false, 1e6f).width;
  EXPECT_NEAR(large, 2 * small, 0.05f * large);
  TextMetrics::Block wrapped = m.Measure("TOP SPEED", 24, false, small - 1);
  EXPECT_EQ(wrapped.lines, 2);
  EXPECT_FLOAT_EQ(wrapped.height, 48);
  EXPECT_LT(wrapped.width, small);
  // A letter the faces are not baked with is drawn, and measured, as '?'.
  EXPECT_FLOAT_EQ(m.Advance(0x4E2D, 28, false), m.Advance('?', 28, false));
}

}  // namespace
}  // namespace hy
