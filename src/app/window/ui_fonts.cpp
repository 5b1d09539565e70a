/*
 * Bakes the typeface's two weights into ImGui's atlas and finds which baked font should draw a
 * wanted size. Load fills a list of size and font pairs for each weight; the lookups only read
 * those lists, so before Load they yield a null font or zero width. If loading fails, both lists
 * hold one built-in font.
 */
#include "app/window/ui_fonts.h"

#include <imgui.h>

#include <cfloat>
#include <filesystem>
#include <vector>

#include "platform/ui/typeface.h"

namespace hy::gfx {

namespace {

// ImGui's form of the typeface's code points: pairs, then a zero. It must outlive the atlas.
const ImWchar* Ranges() {
  static const std::vector<ImWchar> ranges = [] {
    std::vector<ImWchar> r;
    for (const auto& [first, last] : typeface::GlyphRanges()) {
      r.push_back(static_cast<ImWchar>(first));
      r.push_back(static_cast<ImWchar>(last));
    }
    r.push_back(0);
    return r;
  }();
  return ranges.data();
}

}  // namespace

const char* UiFonts::RegularPath() {
  return typeface::RegularPath();
}
const char* UiFonts::BoldPath() {
  return typeface::BoldPath();
}

bool UiFonts::Load(std::string& error) {
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  // Clearing the atlas destroys its fonts, so the lists pointing at them are emptied with it.
  atlas->Clear();
  regular_.clear();
  bold_.clear();
  std::error_code ec;
  bool haveFiles = std::filesystem::is_regular_file(RegularPath(), ec) &&
                   std::filesystem::is_regular_file(BoldPath(), ec);
  if (haveFiles) {
    for (float size : typeface::BakedSizes()) {
      for (bool bold : {false, true}) {
        ImFontConfig config;
        // Sub-pixel oversampling only pays off where glyphs are small.
        config.OversampleH = size < 30 ? 2 : 1;
        config.OversampleV = 1;
        config.PixelSnapH = true;
        ImFont* f =
            atlas->AddFontFromFileTTF(bold ? BoldPath() : RegularPath(), size, &config, Ranges());
        if (!f) {
          haveFiles = false;
          break;
        }
        (bold ? bold_ : regular_).push_back({size, f});
      }
      if (!haveFiles) break;
    }
  }
  // Also reached when a face fails partway, so the sizes already added are dropped.
  if (!haveFiles) {
    atlas->Clear();
    regular_.clear();
    bold_.clear();
    ImFont* f = atlas->AddFontDefault();
    regular_.push_back({13, f});
    bold_.push_back({13, f});
    error = std::string("the DejaVu fonts are missing (") + RegularPath() +
            "); install fonts-dejavu-core. Using a small built-in font instead";
  }
  atlas->TexDesiredWidth = 4096;
  atlas->Build();
  return haveFiles;
}

UiFonts::Choice UiFonts::Pick(float pixels, bool bold) const {
  const auto& faces = bold ? bold_ : regular_;
  if (faces.empty()) return {};
  // The negated test also turns NaN into 1.
  if (!(pixels > 1)) pixels = 1;
  const float baked = typeface::BakedSizeFor(pixels);
  for (const auto& [size, font] : faces)
    if (size == baked) return {font, pixels};
  // The built-in stand-in has one size only.
  return {faces.back().second, pixels};
}

float UiFonts::LineWidth(const std::string& text, float pixels, bool bold) const {
  Choice c = Pick(pixels, bold);
  if (!c.font) return 0;
  return c.font->CalcTextSizeA(c.size, FLT_MAX, 0, text.c_str(), text.c_str() + text.size()).x;
}

ImFont* UiFonts::largest(bool bold) const {
  const auto& faces = bold ? bold_ : regular_;
  // The last entry is the biggest only while BakedSizes ascends, since Load appends in that order.
  return faces.empty() ? nullptr : faces.back().second;
}

}  // namespace hy::gfx
