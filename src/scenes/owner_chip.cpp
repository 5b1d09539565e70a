#include "scenes/owner_chip.h"

#include <algorithm>

#include "platform/core/game.h"
#include "platform/core/game_object.h"
#include "platform/render/render_settings.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace hy {

namespace {

size_t CodePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// The text without its last code point.
std::string DropLast(std::string s) {
  while (!s.empty()) {
    unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
  return s;
}

// The line at the largest size from `size` down to `minSize` that fits `room`, cut short with
// an ellipsis if none does.
void FitLine(const std::string& text, int size, int minSize, float room, std::string& out,
             int& outSize) {
  out = text;
  outSize = size;
  while (outSize > minSize && ApproxTextWidth(out, static_cast<float>(outSize)) > room)
    --outSize;
  if (ApproxTextWidth(out, static_cast<float>(outSize)) <= room) return;
  std::string cut = text;
  while (!cut.empty() && ApproxTextWidth(cut + "...", static_cast<float>(outSize)) > room)
    cut = DropLast(cut);
  out = cut + "...";
}

}  // namespace

float ApproxTextWidth(const std::string& utf8, float fontSize) {
  return static_cast<float>(CodePoints(utf8)) * fontSize * 0.62f;
}

OwnerChipFit::Fit OwnerChipFit::Measure(const std::string& ownerText,
                                        const std::string& companyText, float maxWidth) const {
  Fit f;
  const float room = std::max(0.0f, maxWidth - textLeft - padding);
  FitLine(ownerText, ownerFontSize, minFontSize, room, f.owner, f.ownerSize);
  FitLine(companyText, companyFontSize, minFontSize, room, f.company, f.companySize);
  float widest = std::max(ApproxTextWidth(f.owner, static_cast<float>(f.ownerSize)),
                          ApproxTextWidth(f.company, static_cast<float>(f.companySize)));
  f.width = std::min(maxWidth, textLeft + widest + padding);
  return f;
}

void OwnerChipFit::LateUpdate() {
  Text* name = owner.get();
  Text* firm = company.get();
  Text* hint = placeholder.get();
  if (!name || !firm) return;
  const bool unnamed = name->text.empty() && firm->text.empty();
  if (hint) hint->gameObject().SetActive(unnamed);
  auto* rt = gameObject().GetComponent<RectTransform>();
  const Transform* parent = transform().parent();
  if (!rt || !parent) return;
  // The parent's width in canvas units on the screen shown.
  const ScreenResolution& res = game().render().resolution;
  const Vec2 screen{static_cast<float>(std::max(res.width, 1)),
                    static_cast<float>(std::max(res.height, 1))};
  const Canvas* root = nullptr;
  for (const Transform* t = parent; t; t = t->parent())
    if (const auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
  const float scale = root ? root->ScaleFactor(screen) : 1.0f;
  const float parentWidth = ScreenRect(parent->gameObject(), screen).width / scale;
  const float room = std::max(0.0f, parentWidth - left - rightMargin);
  Fit f = Measure(unnamed && hint ? hint->text : name->text, firm->text, room);
  if (!unnamed) name->text = f.owner;
  name->fontSize = f.ownerSize;
  if (hint) hint->fontSize = f.ownerSize;
  firm->text = f.company;
  firm->fontSize = f.companySize;
  // Stretched with its parent, less what the text leaves of the room: on a narrower screen the
  // chip narrows as the room does, and its right edge never passes the room's.
  rt->anchorMin = {0, 0.5f};
  rt->anchorMax = {1, 0.5f};
  rt->pivot = {0, 0.5f};
  rt->anchoredPosition = {left, 0};
  rt->sizeDelta = {f.width - parentWidth, height};
}

}  // namespace hy
