#include "app/window/ui_painter.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>
#include <array>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "app/window/gpu_cache.h"
#include "app/window/ui_fonts.h"
#include "app/window/ui_pointer.h"
#include "platform/core/game.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/pad_hints.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/toggle.h"

namespace hy::gfx {

namespace {

constexpr Color kAccent{0.96f, 0.62f, 0.11f, 1};
constexpr Color kTrack{0.22f, 0.27f, 0.35f, 1};
constexpr Color kFieldFace{0.97f, 0.97f, 0.95f, 1};
constexpr Color kFieldText{0.1f, 0.1f, 0.12f, 1};
constexpr Color kQuiet{0.27f, 0.33f, 0.43f, 1};
constexpr Color kLight{0.96f, 0.96f, 0.96f, 1};

ImU32 Col(Color c, float alpha = 1) {
  auto byte = [](float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha));
}

// Toward white for k > 0, toward black for k < 0.
Color Shade(Color c, float k) {
  if (k >= 0) return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
  float f = 1 + k;
  return {c.r * f, c.g * f, c.b * f, c.a};
}

// How a locked widget shows: greyed and half see-through.
Color Locked(Color c) {
  float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  return {grey * 0.8f + 0.1f, grey * 0.8f + 0.1f, grey * 0.8f + 0.1f, c.a * 0.55f};
}

float Luminance(Color c) {
  return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// A rectangle in ImGui's pixels: from the top-left corner, y down.
struct Box {
  ImVec2 p0, p1;
  float w() const { return p1.x - p0.x; }
  float h() const { return p1.y - p0.y; }
};

// Our rectangles grow upward from the bottom-left; ImGui's from the top-left.
Box ToScreen(const Rect& r, Vec2 screen) {
  return {{r.x, screen.y - r.yMax()}, {r.xMax(), screen.y - r.y}};
}

bool HasChildImage(const GameObject& o) {
  for (const Transform* c : o.transform.children())
    if (c->gameObject().activeInHierarchy() && c->gameObject().GetComponent<Image>()) return true;
  return false;
}

float RootScale(const GameObject& o, Vec2 screen) {
  const Canvas* root = nullptr;
  for (const Transform* t = &o.transform; t; t = t->parent())
    if (const auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
  return root ? root->ScaleFactor(screen) : 1.0f;
}

ImVec2 Offset(ImVec2 p, float dx, float dy) {
  return {p.x + dx, p.y + dy};
}

// Lays a block of text out in a box: wrapped at the box's width, each line placed by the
// anchor's horizontal part and the block by its vertical part.
void DrawTextBlock(ImDrawList* dl, ImFont* font, float size, const std::string& text, Box box,
                   TextAnchor anchor, ImU32 color, ImU32 shadow, float shadowOffset) {
  const float wrap = std::max(box.w(), size);
  const float scale = size / font->FontSize;
  // The same line breaks the layout check measures with (TextMetrics).
  std::vector<TextLine> lines = BreakLines(text, wrap, [&](char32_t c) {
    return (c <= 0xFFFF ? font->GetCharAdvance(static_cast<ImWchar>(c)) : font->FallbackAdvanceX) *
           scale;
  });
  const float lineHeight = size;
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  int column = static_cast<int>(anchor) % 3;  // left, centre, right
  int row = static_cast<int>(anchor) / 3;     // upper, middle, lower
  float y = row == 0   ? box.p0.y
            : row == 1 ? (box.p0.y + box.p1.y - blockHeight) * 0.5f
                       : box.p1.y - blockHeight;
  for (const TextLine& l : lines) {
    float x = column == 0   ? box.p0.x
              : column == 1 ? (box.p0.x + box.p1.x - l.width) * 0.5f
                            : box.p1.x - l.width;
    ImVec2 at{std::round(x), std::round(y)};
    const char* begin = text.data() + l.begin;
    const char* end = text.data() + l.end;
    if (shadow) dl->AddText(font, size, Offset(at, shadowOffset, shadowOffset), shadow, begin, end);
    dl->AddText(font, size, at, color, begin, end);
    y += lineHeight;
  }
}

int InputFieldEdited(ImGuiInputTextCallbackData* data) {
  auto* field = static_cast<InputField*>(data->UserData);
  if (data->EventFlag != ImGuiInputTextFlags_CallbackEdit || !field) return 0;
  // Keep the buffer to what the field accepts, so the player sees the text as it will be kept.
  std::string typed(data->Buf, static_cast<size_t>(data->BufTextLen));
  std::string kept = FilterInput(typed, field->contentType(), field->characterLimit());
  if (kept != typed) {
    data->DeleteChars(0, data->BufTextLen);
    data->InsertChars(0, kept.c_str(), kept.c_str() + kept.size());
  }
  return 0;
}

// Around `c`, `radius` out, at `degrees` counter-clockwise from straight up (the game's screen
// turns the other way round from ImGui's, whose y runs down).
ImVec2 Polar(ImVec2 c, float radius, float degrees) {
  float a = degrees * kDeg2Rad;
  return {c.x - std::sin(a) * radius, c.y - std::cos(a) * radius};
}

// How far a picture is turned on the screen, counter-clockwise: read from where its up points,
// since Euler angles may spell a half turn about z as half turns about x and y.
float ScreenTurn(Quat rotation) {
  Vec3 up = rotation * Vec3{0, 1, 0};
  return std::atan2(-up.x, up.y) * kRad2Deg;
}

// The game's named pictures, drawn from shapes, as there are no picture files: the steering
// wheel (turned as its object is), a star, a padlock, hazard stripes, a ring filled clockwise
// from the top by `fill`, a truck seen from above (turned as its object is). False for names it
// does not know, which are drawn as their plain rectangle.
bool PaintSprite(ImDrawList* dl, const std::string& sprite, Box b, Color c, float alpha,
                 float degrees, float scale, float fill) {
  const ImVec2 centre{(b.p0.x + b.p1.x) * 0.5f, (b.p0.y + b.p1.y) * 0.5f};
  const float r = std::min(b.w(), b.h()) * 0.5f;
  if (sprite == "ring") {
    // A dark track all round, and the filled share of it over that in the colour.
    const float thick = std::max(3.0f, r * 0.2f), mid = r - thick * 0.5f;
    dl->AddCircle(centre, mid, Col({0.02f, 0.03f, 0.05f, 0.85f * c.a}, alpha), 48, thick + 2);
    dl->AddCircle(centre, mid, Col(Shade(c, -0.55f), alpha * 0.6f), 48, thick);
    if (fill > 0) {
      const float top = -kPi / 2;
      const int segments = std::max(2, static_cast<int>(std::ceil(48 * fill)));
      dl->PathArcTo(centre, mid, top, top + 2 * kPi * fill, segments);
      dl->PathStroke(Col(c, alpha), fill >= 1 ? ImDrawFlags_Closed : 0, thick);
    }
    return true;
  }
  if (sprite == "truck_top") {
    // The box's own up is the truck's nose; turned about its middle as the object is.
    const float a = degrees * kDeg2Rad;
    const ImVec2 up{-std::sin(a), -std::cos(a)}, right{std::cos(a), -std::sin(a)};
    auto at = [&](float x, float y) {  // x right, y up, in half widths and half lengths
      const float hx = b.w() * 0.5f * x, hy = b.h() * 0.5f * y;
      return ImVec2{centre.x + right.x * hx + up.x * hy, centre.y + right.y * hx + up.y * hy};
    };
    const ImU32 body = Col(c, alpha), edge = Col({0.02f, 0.03f, 0.05f, 0.9f * c.a}, alpha);
    dl->AddQuadFilled(at(-1, -1), at(1, -1), at(1, 1), at(-1, 1), body);
    // The cab, brighter, at the nose end, so the way the truck faces reads at a glance.
    dl->AddQuadFilled(at(-1, 0.62f), at(1, 0.62f), at(1, 1), at(-1, 1),
                      Col({1, 1, 1, 0.85f * c.a}, alpha));
    dl->AddQuad(at(-1, -1), at(1, -1), at(1, 1), at(-1, 1), edge, std::max(1.0f, scale * 1.5f));
    return true;
  }
  if (sprite == "steering_wheel") {
    const ImU32 body = Col(c, alpha), rim = Col(Shade(c, 0.3f), alpha);
    dl->AddCircleFilled(Offset(centre, 0, 4 * scale), r * 0.98f, Col({0, 0, 0, 0.25f}, alpha * c.a),
                        48);
    dl->AddCircle(centre, r * 0.86f, body, 48, r * 0.22f);
    dl->AddCircle(centre, r * 0.76f, rim, 48, std::max(1.5f, r * 0.03f));
    for (float spoke : {90.0f, -90.0f, 180.0f})
      dl->AddLine(centre, Polar(centre, r * 0.8f, degrees + spoke), body, r * 0.16f);
    dl->AddCircleFilled(centre, r * 0.26f, body, 32);
    dl->AddCircleFilled(centre, r * 0.12f, rim, 24);
    // A mark at the top of the rim shows how far the wheel is turned.
    dl->AddCircleFilled(Polar(centre, r * 0.86f, degrees), r * 0.1f, Col(kAccent, alpha), 16);
    return true;
  }
  if (sprite == "star") {
    ImVec2 tips[5], inner[5];
    for (int i = 0; i < 5; ++i) {
      tips[i] = Polar(centre, r, degrees + i * 72.0f);
      inner[i] = Polar(centre, r * 0.45f, degrees + 36 + i * 72.0f);
    }
    const ImU32 fill = Col(c, alpha);
    dl->AddConvexPolyFilled(inner, 5, fill);
    for (int i = 0; i < 5; ++i)
      dl->AddTriangleFilled(tips[i], inner[i], inner[(i + 4) % 5], fill);
    return true;
  }
  if (sprite == "lock") {
    // A padlock: a shackle arched over a body with a keyhole.
    constexpr float kPi = 3.14159265f;
    const float w = b.w(), h = b.h();
    const ImU32 fill = Col(c, alpha), dark = Col({0.08f, 0.08f, 0.1f, c.a}, alpha);
    const ImVec2 body0{b.p0.x + w * 0.08f, b.p0.y + h * 0.42f}, body1{b.p1.x - w * 0.08f, b.p1.y};
    const float arcR = w * 0.28f, thick = std::max(1.5f, w * 0.13f);
    const ImVec2 arcC{centre.x, b.p0.y + arcR + thick * 0.5f};
    dl->PathArcTo(arcC, arcR, kPi, 2 * kPi, 16);
    dl->PathLineTo({arcC.x + arcR, body0.y});
    dl->PathStroke(fill, 0, thick);
    dl->PathLineTo({arcC.x - arcR, body0.y});
    dl->PathLineTo({arcC.x - arcR, arcC.y});
    dl->PathStroke(fill, 0, thick);
    dl->AddRectFilled(body0, body1, fill, w * 0.1f);
    const ImVec2 hole{centre.x, (body0.y + body1.y) * 0.5f};
    dl->AddCircleFilled({hole.x, hole.y - h * 0.04f}, w * 0.09f, dark, 12);
    dl->AddRectFilled({hole.x - w * 0.04f, hole.y - h * 0.04f},
                      {hole.x + w * 0.04f, hole.y + h * 0.14f}, dark);
    return true;
  }
  if (sprite == "none") {
    // Nothing: a ring struck through, for a shop's item that takes a part away.
    const float rr = r * 0.62f, w = std::max(1.5f, r * 0.12f);
    const ImU32 fill = Col(c, alpha);
    dl->AddCircle(centre, rr, fill, 40, w);
    dl->AddLine(Polar(centre, rr, 45), Polar(centre, rr, 225), fill, w);
    return true;
  }
  if (sprite == "arrow") {
    // A broad arrowhead pointing at `degrees`, with a dark edge so it reads on sky and asphalt.
    const ImVec2 tip = Polar(centre, r, degrees), backL = Polar(centre, r * 0.85f, degrees + 140),
                 backR = Polar(centre, r * 0.85f, degrees - 140),
                 notch = Polar(centre, r * 0.3f, degrees + 180);
    const ImU32 edge = Col({0.05f, 0.05f, 0.06f, 0.9f * c.a}, alpha);
    dl->AddTriangleFilled(tip, backL, notch, Col(c, alpha));
    dl->AddTriangleFilled(tip, notch, backR, Col(c, alpha));
    dl->AddPolyline(std::array<ImVec2, 4>{tip, backL, notch, backR}.data(), 4, edge,
                    ImDrawFlags_Closed, std::max(1.5f, r * 0.08f));
    return true;
  }
  if (sprite == "hazard_stripes") {
    dl->AddRectFilled(b.p0, b.p1, Col(c, alpha));
    dl->PushClipRect(b.p0, b.p1, true);
    const float h = std::max(b.h(), 2.0f), step = std::max(h * 2, 12 * scale);
    const ImU32 dark = Col({0.08f, 0.08f, 0.09f, c.a}, alpha);
    for (float x = b.p0.x - step; x < b.p1.x + step; x += step * 2)
      dl->AddQuadFilled({x, b.p1.y}, {x + step, b.p1.y}, {x + step + h, b.p0.y}, {x + h, b.p0.y},
                        dark);
    dl->PopClipRect();
    return true;
  }
  return false;
}

// A face button's disc with its shadow and rim.
void PaintGlyphDisc(ImDrawList* dl, ImVec2 centre, float r, Color disc) {
  dl->AddCircleFilled(Offset(centre, 0, r * 0.12f), r, Col({0, 0, 0, 0.35f}), 24);
  dl->AddCircleFilled(centre, r, Col(disc), 24);
  dl->AddCircle(centre, r, Col({1, 1, 1, 0.85f}), 24, std::max(1.0f, r * 0.1f));
}

// A face button's letter, centred on its disc.
void PaintGlyphLetter(ImDrawList* dl, UiFonts& fonts, ImVec2 centre, float r, const char* letter) {
  UiFonts::Choice f = fonts.Pick(r * 1.3f, true);
  if (!f.font) return;
  ImVec2 size = f.font->CalcTextSizeA(f.size, FLT_MAX, 0, letter);
  dl->AddText(f.font, f.size,
              {std::round(centre.x - size.x * 0.5f), std::round(centre.y - size.y * 0.5f)},
              Col(kLight), letter);
}

// The pad's bottom face button as its family prints it: a letter in a coloured disc (A for most
// pads, B where the family puts B at the bottom), or a cross for the families that mark it so.
void PaintConfirmGlyph(ImDrawList* dl, UiFonts& fonts, ImVec2 centre, float r, PadFamily family) {
  PaintGlyphDisc(dl, centre, r,
                 family == PadFamily::PlayStation ? Color{0.28f, 0.42f, 0.85f, 1}
                                                  : Color{0.23f, 0.68f, 0.29f, 1});
  if (family == PadFamily::PlayStation) {
    const float k = r * 0.45f, w = std::max(1.5f, r * 0.22f);
    dl->AddLine(Offset(centre, -k, -k), Offset(centre, k, k), Col(kLight), w);
    dl->AddLine(Offset(centre, -k, k), Offset(centre, k, -k), Col(kLight), w);
    return;
  }
  PaintGlyphLetter(dl, fonts, centre, r, family == PadFamily::Nintendo ? "B" : "A");
}

// The pad's right face button, which backs out: B in a red disc (A where the family swaps
// them), or a circle for the families that mark it so.
void PaintBackGlyph(ImDrawList* dl, UiFonts& fonts, ImVec2 centre, float r, PadFamily family) {
  PaintGlyphDisc(dl, centre, r,
                 family == PadFamily::PlayStation ? Color{0.85f, 0.3f, 0.4f, 1}
                                                  : Color{0.82f, 0.24f, 0.2f, 1});
  if (family == PadFamily::PlayStation) {
    dl->AddCircle(centre, r * 0.5f, Col(kLight), 24, std::max(1.5f, r * 0.2f));
    return;
  }
  PaintGlyphLetter(dl, fonts, centre, r, family == PadFamily::Nintendo ? "A" : "B");
}

// "(A) select  (B) back" on a dark pill, the glyphs as the pad in use prints them.
void PaintPadHints(ImDrawList* dl, UiFonts& fonts, const PadHints& hints, Box b, float scale,
                   PadFamily family) {
  dl->AddRectFilled(b.p0, b.p1, Col({0.05f, 0.07f, 0.1f, 0.8f}), b.h() * 0.5f);
  UiFonts::Choice f = fonts.Pick(std::min(b.h() * 0.5f, 26 * scale), true);
  if (!f.font) return;
  const float r = b.h() * 0.3f, gap = r * 0.6f;
  const std::string* texts[] = {&hints.select, &hints.back};
  float width = 0;
  for (const std::string* t : texts)
    width += 2 * r + gap + f.font->CalcTextSizeA(f.size, FLT_MAX, 0, t->c_str()).x;
  width += 3 * gap;
  float x = (b.p0.x + b.p1.x - width) * 0.5f;
  const float mid = (b.p0.y + b.p1.y) * 0.5f;
  for (int i = 0; i < 2; ++i) {
    ImVec2 centre{x + r, mid};
    if (i == 0)
      PaintConfirmGlyph(dl, fonts, centre, r, family);
    else
      PaintBackGlyph(dl, fonts, centre, r, family);
    x += 2 * r + gap;
    ImVec2 size = f.font->CalcTextSizeA(f.size, FLT_MAX, 0, texts[i]->c_str());
    dl->AddText(f.font, f.size, {std::round(x), std::round(mid - size.y * 0.5f)}, Col(kLight),
                texts[i]->c_str());
    x += size.x + 3 * gap;
  }
}

}  // namespace

void PaintFocus(ImDrawList* dl, UiFonts& fonts, const Rect& r, Vec2 screen, float scale,
                PadFamily family) {
  Box b = ToScreen(r, screen);
  // A bright ring just outside the widget, over a dark one, reads on light and dark panels.
  const float gap = std::max(2.0f, 4 * scale), w = std::max(2.0f, 4 * scale);
  const float round = PanelRounding(b.w(), b.h(), scale, false) + gap;
  ImVec2 p0 = Offset(b.p0, -gap, -gap), p1 = Offset(b.p1, gap, gap);
  dl->AddRect(Offset(p0, -w * 0.5f, -w * 0.5f), Offset(p1, w * 0.5f, w * 0.5f),
              Col({0.05f, 0.06f, 0.08f, 0.7f}), round + w * 0.5f, 0, w);
  dl->AddRect(p0, p1, Col({1.0f, 0.86f, 0.25f, 1}), round, 0, w);
  // The button that presses it, at the widget's top right corner.
  const float gr = std::clamp(std::min(b.h(), b.w()) * 0.22f, 9 * scale, 18 * scale);
  PaintConfirmGlyph(dl, fonts, {p1.x - gr * 0.3f, p0.y + gr * 0.3f}, gr, family);
}

struct UiPainter::Layer {
  Box box;
  float rounding;
  ImU32 color;
};

namespace {

// What `count` colours laid one over another, bottom first, blend to where each covers the pixel
// whole: one fill of this colour gives the same pixel as blending them one after another.
ImU32 Blended(const ImU32* colors, int count) {
  float r = 0, g = 0, b = 0, a = 0;  // premultiplied by their alpha
  for (int i = 0; i < count; ++i) {
    const ImU32 c = colors[i];
    auto channel = [c](int shift) { return static_cast<float>((c >> shift) & 0xFF) / 255; };
    const float la = channel(IM_COL32_A_SHIFT);
    r = channel(IM_COL32_R_SHIFT) * la + r * (1 - la);
    g = channel(IM_COL32_G_SHIFT) * la + g * (1 - la);
    b = channel(IM_COL32_B_SHIFT) * la + b * (1 - la);
    a = la + a * (1 - la);
  }
  if (a <= 0) return 0;
  auto byte = [](float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  return IM_COL32(byte(r / a), byte(g / a), byte(b / a), byte(a));
}

}  // namespace

void UiPainter::PaintLayers(ImDrawList* dl, const Layer* layers, int count) {
  count = std::min(count, kMaxLayers);
  // Where every layer is its own colour throughout: a rounded rectangle is, a pixel in from its
  // smoothed edges, both in the band between its upper and lower corners and in the band between
  // its left and right ones. The larger of the two bands all layers share is filled once, on
  // whole pixels so the cut leaves no pixel half drawn.
  ImVec4 tall{-FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX}, wide = tall;
  for (int i = 0; i < count; ++i) {
    const Layer& l = layers[i];
    const float round = std::max(l.rounding, 0.0f);
    const ImVec4 t{l.box.p0.x + 1, l.box.p0.y + round + 1, l.box.p1.x - 1, l.box.p1.y - round - 1};
    const ImVec4 w{l.box.p0.x + round + 1, l.box.p0.y + 1, l.box.p1.x - round - 1, l.box.p1.y - 1};
    tall = {std::max(tall.x, t.x), std::max(tall.y, t.y), std::min(tall.z, t.z),
            std::min(tall.w, t.w)};
    wide = {std::max(wide.x, w.x), std::max(wide.y, w.y), std::min(wide.z, w.z),
            std::min(wide.w, w.w)};
  }
  auto whole = [](ImVec4 b) {
    return ImVec4{std::ceil(b.x), std::ceil(b.y), std::floor(b.z), std::floor(b.w)};
  };
  auto area = [](ImVec4 b) { return b.z > b.x && b.w > b.y ? (b.z - b.x) * (b.w - b.y) : 0.0f; };
  tall = whole(tall), wide = whole(wide);
  const ImVec4 middle = area(tall) >= area(wide) ? tall : wide;
  const int first = dl->IdxBuffer.Size;
  for (int i = 0; i < count; ++i)
    dl->AddRectFilled(layers[i].box.p0, layers[i].box.p1, layers[i].color, layers[i].rounding);
  // On the software renderer every blended pixel costs: a stack of layers has its middle
  // filled once, in the colour the stack blends to there, and the layers are cut round it.
  // The cut adds a few triangles, which a small middle does not repay.
  constexpr float kWorthCutting = 2000;
  if (!cutLayers_ || count < 2 || static_cast<float>(count - 1) * area(middle) < kWorthCutting)
    return;
  holes_.push_back({dl, first, dl->IdxBuffer.Size, middle});
  // No rounding: two triangles exactly on the box's pixels, with no smoothed edge.
  ImU32 colors[kMaxLayers];
  for (int i = 0; i < count; ++i)
    colors[i] = layers[i].color;
  dl->AddRectFilled({middle.x, middle.y}, {middle.z, middle.w}, Blended(colors, count));
}

float PanelRounding(float width, float height, float scale, bool fillsScreen) {
  if (fillsScreen) return 0;
  float shortest = std::min(std::fabs(width), std::fabs(height));
  return std::max(0.0f, std::min(16.0f * scale, shortest * 0.25f));
}

void UiPainter::Paint(Scene& scene, Vec2 screenSize, std::optional<Vec2> mouse) {
  screen_ = screenSize;
  holes_.clear();
  ImGui::SetNextWindowPos({0, 0});
  ImGui::SetNextWindowSize({screenSize.x, screenSize.y});
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, {0, 0});
  ImGui::Begin("##interface", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoScrollWithMouse |
                   ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoFocusOnAppearing);
  ImDrawList* dl = ImGui::GetWindowDrawList();

  GameObject* live = nullptr;
  if (mouse)
    if (GameObject* hit = PickUi(scene, screenSize, *mouse))
      if (Component* handler = PointerHandler(*hit)) live = &handler->gameObject();

  const Input& in = scene.game().input();
  focusDrawn_ = false;
  for (Canvas* canvas : CanvasesInDrawOrder(scene)) {
    Context ctx;
    ctx.scale = RootScale(canvas->gameObject(), screenSize);
    ctx.live = live;
    ctx.showFocus = in.padInUse();
    ctx.family = in.padFamily();
    PaintTree(canvas->gameObject(), *canvas, ctx, dl);
  }
  ImGui::End();
  ImGui::PopStyleVar(3);

  for (auto it = fields_.begin(); it != fields_.end();)
    it = it->second.field ? std::next(it) : fields_.erase(it);
}

void UiPainter::PaintTree(GameObject& o, const Canvas& layer, Context ctx, ImDrawList* dl) {
  if (!o.activeInHierarchy()) return;
  if (const Canvas* c = o.GetComponent<Canvas>(); c && c != &layer) return;
  ImGui::PushID(&o);
  PaintObject(o, ctx, dl);
  ImGui::PopID();
  const RectMask* mask = o.GetComponent<RectMask>();
  if (mask && mask->enabled()) {
    Box b = ToScreen(ScreenRect(o, screen_), screen_);
    dl->PushClipRect(b.p0, b.p1, true);
  }
  std::vector<Transform*> children = o.transform.children();
  for (Transform* child : children)
    PaintTree(child->gameObject(), layer, ctx, dl);
  if (mask && mask->enabled()) dl->PopClipRect();
}

void UiPainter::PaintObject(GameObject& o, Context& ctx, ImDrawList* dl) {
  if (!o.GetComponent<RectTransform>()) return;
  Rect r = ScreenRect(o, screen_);
  if (!(r.width > 0) || !(r.height > 0)) return;
  Box b = ToScreen(r, screen_);
  const bool fills =
      r.x <= 0.5f && r.y <= 0.5f && r.xMax() >= screen_.x - 0.5f && r.yMax() >= screen_.y - 0.5f;
  const float s = ctx.scale;

  auto* selectable = o.GetComponent<Selectable>();
  if (selectable && !selectable->enabled()) selectable = nullptr;
  const bool interactable = selectable && selectable->interactable;
  bool hovered = false, pressed = false;
  ImGuiID id = ImGui::GetID("##widget");
  // Only the widget frontmost under the pointer is handed to ImGui at all (and the one being
  // dragged keeps it): ImGui lets even a disabled item claim the hover, which would let a button
  // under an overlay steal the press from the one on it. Text fields go through ImGui's own text
  // box, below.
  if (selectable && !dynamic_cast<InputField*>(selectable) && interactable &&
      (ctx.live == &o || ImGui::GetActiveID() == id)) {
    ImGui::SetCursorScreenPos(b.p0);
    bool clicked = ImGui::InvisibleButton("##widget", {b.w(), b.h()});
    hovered = ImGui::IsItemHovered();
    pressed = ImGui::IsItemActive();
    if (clicked) {
      if (auto* button = dynamic_cast<Button*>(selectable))
        Queue([ref = Ref<Button>(button)] {
          if (Button* x = ref.get()) x->Click();
        });
      if (auto* toggle = dynamic_cast<Toggle*>(selectable))
        Queue([ref = Ref<Toggle>(toggle)] {
          if (Toggle* x = ref.get()) x->Click();
        });
      if (dynamic_cast<Dropdown*>(selectable)) ImGui::OpenPopup("##options");
    }
    if (pressed)
      if (auto* slider = dynamic_cast<Slider*>(selectable)) {
        float t = (ImGui::GetIO().MousePos.x - b.p0.x) / std::max(b.w(), 1.0f);
        Queue([ref = Ref<Slider>(slider), t] {
          if (Slider* x = ref.get()) x->SetNormalizedValue(t);
        });
      }
  }

  // The picture, in the widget's state.
  if (auto* image = o.GetComponent<Image>(); image && image->enabled()) {
    Color c = image->color;
    if (selectable) {
      if (!interactable)
        c = Locked(c);
      else if (pressed)
        c = Shade(c, -0.18f);
      else if (hovered)
        c = Shade(c, 0.12f);
    }
    const float a = ctx.alpha;
    const float round = PanelRounding(b.w(), b.h(), s, fills);
    const float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
    // A ring fills round its whole box; every other picture fills from the left.
    const bool radial = image->sprite == "ring";
    Box face{b.p0, {radial ? b.p1.x : b.p0.x + b.w() * fill, b.p1.y}};
    // A lit reversing lamp on the R button shows the gear is in.
    if (image->sprite == "reverse_on") c = {kAccent.r, kAccent.g, kAccent.b, c.a};
    unsigned tex = image->model     ? cache_->Picture(image->model)
                   : image->texture ? cache_->Texture(image->texture)
                                    : 0;
    if (!tex &&
        PaintSprite(dl, image->sprite, face, c, a, ScreenTurn(o.transform.rotation()), s, fill)) {
      // drawn from shapes
    } else if (tex && image->model) {
      // A rendering is square: it keeps its shape in the middle of a rect of another shape.
      const float side = std::min(face.w(), face.h());
      const ImVec2 mid{(face.p0.x + face.p1.x) * 0.5f, (face.p0.y + face.p1.y) * 0.5f};
      dl->AddImageRounded(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex)),
                          Offset(mid, -side * 0.5f, -side * 0.5f),
                          Offset(mid, side * 0.5f, side * 0.5f), {0, 1}, {1, 0}, Col(c, a),
                          PanelRounding(side, side, s, false));
    } else if (tex) {
      // Pictures are stored bottom row first.
      dl->AddImageRounded(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex)), face.p0,
                          face.p1, {0, 1}, {fill, 0}, Col(c, a), round);
    } else if (fills && c.a >= 0.99f) {
      // A backdrop: a gentle fall of light from the top keeps it from reading as a flat fill.
      ImU32 top = Col(Shade(c, 0.07f), a), bottom = Col(Shade(c, -0.12f), a);
      dl->AddRectFilledMultiColor(face.p0, face.p1, top, top, bottom, bottom);
    } else if (c.a > 0) {
      const bool button = dynamic_cast<Button*>(selectable) != nullptr;
      const float lip = button ? std::round(5 * s) : 0;
      // Bottom to top: a soft drop shadow that lifts panels and buttons off what lies behind
      // them, a raised button's lip, the face.
      const bool raised = button && interactable && !pressed;
      const Box top = pressed ? Box{Offset(face.p0, 0, lip), Offset(face.p1, 0, lip)} : face;
      Layer layers[kMaxLayers];
      int count = 0;
      if (!fills && c.a > 0.8f) {
        const float d = std::max(2.0f, 4 * s);
        layers[count++] = {{Offset(face.p0, 0, d), Offset(face.p1, 0, d + lip)},
                           round + d,
                           Col({0, 0, 0, 0.28f}, a * c.a)};
      }
      if (raised)
        layers[count++] = {
            {Offset(face.p0, 0, lip), Offset(face.p1, 0, lip)}, round, Col(Shade(c, -0.38f), a)};
      layers[count++] = {top, round, Col(c, a)};
      PaintLayers(dl, layers, count);
      if (raised)
        // A highlight along the top edge, as light catches a raised key.
        dl->AddRectFilled(Offset(face.p0, round * 0.5f, 2 * s),
                          {face.p1.x - round * 0.5f, face.p0.y + 4 * s}, Col({1, 1, 1, 0.22f}, a),
                          2 * s);
    }
  }

  // The built-in looks of widgets that bring no pictures of their own.
  const bool ownArt = HasChildImage(o);
  if (auto* toggle = dynamic_cast<Toggle*>(selectable); toggle && !ownArt) {
    float h = std::min(b.h(), 44 * s) * 0.8f, w = h * 1.8f;
    ImVec2 p0{b.p0.x, (b.p0.y + b.p1.y - h) * 0.5f};
    Color track = toggle->isOn() ? kAccent : kTrack;
    if (!interactable) track = Locked(track);
    dl->AddRectFilled(p0, Offset(p0, w, h), Col(track, ctx.alpha), h * 0.5f);
    float knobX = toggle->isOn() ? p0.x + w - h * 0.5f : p0.x + h * 0.5f;
    dl->AddCircleFilled({knobX, p0.y + h * 0.5f + 1.5f * s}, h * 0.4f,
                        Col({0, 0, 0, 0.25f}, ctx.alpha));
    dl->AddCircleFilled({knobX, p0.y + h * 0.5f}, h * 0.4f, Col(kLight, ctx.alpha));
  }
  if (auto* slider = dynamic_cast<Slider*>(selectable); slider && !ownArt) {
    float knob = std::min(b.h() * 0.45f, 22 * s);
    float track = std::max(6 * s, b.h() * 0.22f);
    float left = b.p0.x + knob, right = b.p1.x - knob;
    float cy = (b.p0.y + b.p1.y) * 0.5f;
    float at = left + (right - left) * slider->normalizedValue();
    Color fillColor = interactable ? kAccent : Locked(kAccent);
    dl->AddRectFilled({left, cy - track * 0.5f}, {right, cy + track * 0.5f}, Col(kTrack, ctx.alpha),
                      track * 0.5f);
    dl->AddRectFilled({left, cy - track * 0.5f}, {at, cy + track * 0.5f}, Col(fillColor, ctx.alpha),
                      track * 0.5f);
    dl->AddCircleFilled({at, cy + 2 * s}, knob, Col({0, 0, 0, 0.25f}, ctx.alpha));
    dl->AddCircleFilled({at, cy}, knob, Col(pressed ? Shade(kLight, -0.1f) : kLight, ctx.alpha));
  }
  if (auto* dropdown = dynamic_cast<Dropdown*>(selectable)) {
    if (!o.GetComponent<Image>() && !ownArt)
      dl->AddRectFilled(b.p0, b.p1, Col(hovered ? Shade(kQuiet, 0.12f) : kQuiet, ctx.alpha),
                        PanelRounding(b.w(), b.h(), s, false));
    UiFonts::Choice f = fonts_->Pick(std::min(b.h() * 0.5f, 30 * s), false);
    if (f.font) {
      float arrow = b.h() * 0.22f;
      Box textBox{Offset(b.p0, 14 * s, 0), {b.p1.x - arrow * 3, b.p1.y}};
      DrawTextBlock(dl, f.font, f.size, dropdown->captionText(), textBox, TextAnchor::MiddleLeft,
                    Col(kLight, ctx.alpha), 0, 0);
      ImVec2 c{b.p1.x - arrow * 1.8f, (b.p0.y + b.p1.y) * 0.5f};
      dl->AddTriangleFilled({c.x - arrow, c.y - arrow * 0.5f}, {c.x + arrow, c.y - arrow * 0.5f},
                            {c.x, c.y + arrow * 0.6f}, Col(kLight, ctx.alpha));
    }
    ImGui::SetNextWindowPos({b.p0.x, b.p1.y + 4 * s});
    ImGui::SetNextWindowSizeConstraints({b.w(), 0},
                                        {b.w(), std::max(b.h(), screen_.y - b.p1.y - 8 * s)});
    if (ImGui::BeginPopup("##options")) {
      UiFonts::Choice pf = fonts_->Pick(std::min(b.h() * 0.5f, 30 * s), false);
      if (pf.font) {
        ImGui::PushFont(pf.font);
        ImGui::SetWindowFontScale(pf.size / pf.font->FontSize);
      }
      const auto& options = dropdown->options();
      for (size_t i = 0; i < options.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Selectable(options[i].c_str(), static_cast<int>(i) == dropdown->value(), 0,
                              {0, b.h() * 0.9f}))
          Queue([ref = Ref<Dropdown>(dropdown), i] {
            if (Dropdown* x = ref.get()) x->SetValue(static_cast<int>(i));
          });
        ImGui::PopID();
      }
      if (pf.font) ImGui::PopFont();
      ImGui::EndPopup();
    }
  }
  if (auto* field = o.GetComponent<InputField>(); field && field->enabled()) {
    FieldBuffer& buffer = fields_[field];
    buffer.field = field;
    ImGuiID fieldId = ImGui::GetID("##text");
    const bool editing = ImGui::GetActiveID() == fieldId;
    if (!editing) buffer.text = field->text();
    UiFonts::Choice f = fonts_->Pick(std::min(b.h() * 0.55f, 34 * s), false);
    const bool ownFace = o.GetComponent<Image>() != nullptr;
    const Vec2 pad{12 * s, std::max(0.0f, (b.h() - f.size) * 0.5f)};
    const float round = PanelRounding(b.w(), b.h(), s, false);
    if (editing || (field->interactable && ctx.live == &o)) {
      if (f.font) {
        ImGui::PushFont(f.font);
        ImGui::SetWindowFontScale(f.size / f.font->FontSize);
      }
      ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, {pad.x, pad.y});
      ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, round);
      ImGui::PushStyleColor(ImGuiCol_FrameBg, Col(ownFace ? Color::clear() : kFieldFace));
      ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, Col(ownFace ? Color::clear() : kFieldFace));
      ImGui::PushStyleColor(ImGuiCol_FrameBgActive, Col(ownFace ? Color::clear() : Color::white()));
      ImGui::PushStyleColor(ImGuiCol_Text, Col(kFieldText));
      ImGui::SetCursorScreenPos(b.p0);
      ImGui::SetNextItemWidth(b.w());
      ImGuiInputTextFlags flags = ImGuiInputTextFlags_CallbackEdit;
      if (field->contentType() == ContentType::Password) flags |= ImGuiInputTextFlags_Password;
      if (ImGui::InputText("##text", &buffer.text, flags, InputFieldEdited, field)) {
        std::string typed = buffer.text;
        Queue([ref = Ref<InputField>(field), typed] {
          if (InputField* x = ref.get()) x->SetText(typed);
        });
      }
      if (ImGui::IsItemDeactivated())
        Queue([ref = Ref<InputField>(field)] {
          if (InputField* x = ref.get()) x->EndEdit();
        });
      ImGui::PopStyleColor(4);
      ImGui::PopStyleVar(2);
      if (f.font) {
        ImGui::SetWindowFontScale(1);
        ImGui::PopFont();
      }
    } else {
      // At rest the field is drawn as ImGui would draw it, without handing it the pointer.
      if (!ownFace)
        dl->AddRectFilled(b.p0, b.p1,
                          Col(field->interactable ? kFieldFace : Locked(kFieldFace), ctx.alpha),
                          round);
      if (f.font)
        dl->AddText(f.font, f.size, Offset(b.p0, pad.x, pad.y), Col(kFieldText, ctx.alpha),
                    field->displayText().c_str());
    }
  }

  if (o.GetComponent<Text>()) PaintText(o, ctx, dl);
  if (auto* hints = o.GetComponent<PadHints>(); hints && hints->enabled() && hints->shown())
    PaintPadHints(dl, *fonts_, *hints, b, s, ctx.family);
  // The pad's focus, over the widget and its own face; its children's captions draw on top.
  if (selectable && selectable->focused && interactable && ctx.showFocus) {
    PaintFocus(dl, *fonts_, r, screen_, s, ctx.family);
    focusDrawn_ = true;
  }
  if (selectable && !interactable) ctx.alpha *= 0.55f;
}

void UiPainter::PaintText(GameObject& o, const Context& ctx, ImDrawList* dl) {
  auto* text = o.GetComponent<Text>();
  if (!text->enabled() || text->text.empty()) return;
  Rect r = ScreenRect(o, screen_);
  UiFonts::Choice f = fonts_->Pick(static_cast<float>(text->fontSize) * ctx.scale, text->bold);
  if (!f.font) return;
  Color c = text->color;
  // Light lettering gets a faint shadow so it reads over a bright sky as well as a dark panel.
  ImU32 shadow = Luminance(c) > 0.6f ? Col({0, 0, 0, 0.35f * c.a}, ctx.alpha) : 0;
  DrawTextBlock(dl, f.font, f.size, text->text, ToScreen(r, screen_), text->alignment,
                Col(c, ctx.alpha), shadow, std::max(1.0f, f.size / 24));
}

void UiPainter::PaintNotice(const std::string& text, float alpha, Vec2 screenSize) {
  if (text.empty() || alpha <= 0) return;
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  float scale = std::clamp(screenSize.y / 720.0f, 0.5f, 3.0f);
  UiFonts::Choice f = fonts_->Pick(26 * scale, true);
  if (!f.font) return;
  ImVec2 size = f.font->CalcTextSizeA(f.size, FLT_MAX, 0, text.c_str());
  float padX = 28 * scale, padY = 16 * scale;
  ImVec2 p0{(screenSize.x - size.x) * 0.5f - padX, screenSize.y - 120 * scale - size.y - padY * 2};
  ImVec2 p1{p0.x + size.x + padX * 2, p0.y + size.y + padY * 2};
  dl->AddRectFilled(Offset(p0, 0, 4 * scale), Offset(p1, 0, 4 * scale), Col({0, 0, 0, 0.3f}, alpha),
                    18 * scale);
  dl->AddRectFilled(p0, p1, Col({0.1f, 0.13f, 0.18f, 0.94f}, alpha), 18 * scale);
  dl->AddText(f.font, f.size, Offset(p0, padX, padY), Col(kLight, alpha), text.c_str());
}

int UiPainter::RunActions() {
  std::vector<std::function<void()>> now;
  now.swap(actions_);
  for (auto& a : now)
    a();
  return static_cast<int>(now.size());
}

}  // namespace hy::gfx
