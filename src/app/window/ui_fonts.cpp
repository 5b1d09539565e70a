#include "app/window/ui_fonts.h"

#include <imgui.h>

#include <filesystem>

namespace hy::gfx {

namespace {

// Latin with the Turkish letters, dashes, quotes, the bullet, the ellipsis, the euro and lira
// signs, arrows and the triangles the HUD uses.
const ImWchar kRanges[] = {0x0020, 0x017F, 0x2013, 0x2014, 0x2018, 0x201E, 0x2022, 0x2022, 0x2026,
                           0x2026, 0x20AC, 0x20AC, 0x20BA, 0x20BA, 0x2190, 0x2193, 0x25B2, 0x25B2,
                           0x25BA, 0x25BA, 0x25BC, 0x25BC, 0x25C4, 0x25C4, 0};

constexpr float kSizes[] = {14, 18, 24, 32, 42, 56, 76, 100};

}  // namespace

const char* UiFonts::RegularPath() {
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}
const char* UiFonts::BoldPath() {
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

bool UiFonts::Load(std::string& error) {
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  atlas->Clear();
  regular_.clear();
  bold_.clear();
  std::error_code ec;
  bool haveFiles = std::filesystem::is_regular_file(RegularPath(), ec) &&
                   std::filesystem::is_regular_file(BoldPath(), ec);
  if (haveFiles) {
    for (float size : kSizes) {
      for (bool bold : {false, true}) {
        ImFontConfig config;
        // Sub-pixel oversampling only pays off where glyphs are small.
        config.OversampleH = size < 30 ? 2 : 1;
        config.OversampleV = 1;
        config.PixelSnapH = true;
        ImFont* f =
            atlas->AddFontFromFileTTF(bold ? BoldPath() : RegularPath(), size, &config, kRanges);
        if (!f) {
          haveFiles = false;
          break;
        }
        (bold ? bold_ : regular_).push_back({size, f});
      }
      if (!haveFiles) break;
    }
  }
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
  if (!(pixels > 1)) pixels = 1;
  for (const auto& [size, font] : faces)
    if (size >= pixels * 0.97f) return {font, pixels};
  return {faces.back().second, pixels};
}

ImFont* UiFonts::largest(bool bold) const {
  const auto& faces = bold ? bold_ : regular_;
  return faces.empty() ? nullptr : faces.back().second;
}

}  // namespace hy::gfx
