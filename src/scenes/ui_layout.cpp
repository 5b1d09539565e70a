#include "scenes/ui_layout.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace hy {

namespace {

Vec2 Lerp(Vec2 a, Vec2 b, Vec2 t) {
  return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

// The slot from fraction `lo` to fraction `hi` of `s` on each axis. Both the anchors and the
// offsets interpolate, so the part stays exact at every parent size.
Slot Part(const Slot& s, Vec2 lo, Vec2 hi) {
  return {Lerp(s.anchorMin, s.anchorMax, lo), Lerp(s.anchorMin, s.anchorMax, hi),
          Lerp(s.offsetMin, s.offsetMax, lo), Lerp(s.offsetMin, s.offsetMax, hi)};
}

// Places cells of `sizes` along one axis (0 x, 1 y), laid out as one strip whose pivot sits at
// the anchor: the strip's own extent decides where the first cell starts.
std::vector<Place> Strip(const Place& place, const std::vector<Vec2>& sizes, float gap, int axis) {
  std::vector<Place> out;
  if (sizes.empty()) return out;
  float length = gap * static_cast<float>(sizes.size() - 1), across = 0;
  for (Vec2 s : sizes) {
    length += axis == 0 ? s.x : s.y;
    across = std::max(across, axis == 0 ? s.y : s.x);
  }
  // The strip's rectangle in the parent, relative to the anchor point: its pivot is the anchor.
  Vec2 a = place.anchor;
  float startX = place.offset.x - a.x * (axis == 0 ? length : across);
  float topY = place.offset.y + (1 - a.y) * (axis == 1 ? length : across);
  float cursor = 0;
  for (Vec2 s : sizes) {
    Place p;
    p.anchor = a;
    p.size = s;
    // Each cell is placed by its own pivot (= the anchor fraction of the cell).
    float left = axis == 0 ? startX + cursor : startX + a.x * (across - s.x);
    float top = axis == 1 ? topY - cursor : topY - (1 - a.y) * (across - s.y);
    p.offset = {left + a.x * s.x, top - (1 - a.y) * s.y};
    out.push_back(p);
    cursor += (axis == 0 ? s.x : s.y) + gap;
  }
  return out;
}
}  // namespace

Slot Inset(float left, float bottom, float right, float top) {
  return {{0, 0}, {1, 1}, {left, bottom}, {-right, -top}};
}

Slot Inset(float margin) {
  return Inset(margin, margin, margin, margin);
}

Slot Shrink(const Slot& s, float margin) {
  Slot r = s;
  r.offsetMin = r.offsetMin + Vec2{margin, margin};
  r.offsetMax = r.offsetMax - Vec2{margin, margin};
  return r;
}

Slot TopStrip(const Slot& s, float height) {
  Slot r = s;
  r.anchorMin.y = s.anchorMax.y;
  r.offsetMin.y = s.offsetMax.y - height;
  return r;
}

Slot BottomStrip(const Slot& s, float height) {
  Slot r = s;
  r.anchorMax.y = s.anchorMin.y;
  r.offsetMax.y = s.offsetMin.y + height;
  return r;
}

Slot LeftStrip(const Slot& s, float width) {
  Slot r = s;
  r.anchorMax.x = s.anchorMin.x;
  r.offsetMax.x = s.offsetMin.x + width;
  return r;
}

Slot RightStrip(const Slot& s, float width) {
  Slot r = s;
  r.anchorMin.x = s.anchorMax.x;
  r.offsetMin.x = s.offsetMax.x - width;
  return r;
}

Slot BelowTop(const Slot& s, float height, float gap) {
  Slot r = s;
  r.offsetMax.y -= height + gap;
  return r;
}

Slot AboveBottom(const Slot& s, float height, float gap) {
  Slot r = s;
  r.offsetMin.y += height + gap;
  return r;
}

Slot RightOfLeft(const Slot& s, float width, float gap) {
  Slot r = s;
  r.offsetMin.x += width + gap;
  return r;
}

Slot LeftOfRight(const Slot& s, float width, float gap) {
  Slot r = s;
  r.offsetMax.x -= width + gap;
  return r;
}

Slot Box(Vec2 anchor, Vec2 offset, Vec2 size) {
  Vec2 half{size.x / 2, size.y / 2};
  return {anchor, anchor, offset - half, offset + half};
}

Slot CentreIn(const Slot& s, Vec2 size) {
  Slot r = Part(s, {0.5f, 0.5f}, {0.5f, 0.5f});
  r.offsetMin = r.offsetMin - Vec2{size.x / 2, size.y / 2};
  r.offsetMax = r.offsetMax + Vec2{size.x / 2, size.y / 2};
  return r;
}

std::vector<Slot> Row(const Slot& s, int count, float gap) {
  std::vector<Slot> cells;
  for (int i = 0; i < count; ++i) {
    float a = static_cast<float>(i) / static_cast<float>(count);
    float b = static_cast<float>(i + 1) / static_cast<float>(count);
    Slot c = Part(s, {a, 0}, {b, 1});
    // Cell i gives up i/count of a gap at its left edge and the rest of its share at its
    // right, so all cells stay equal and the outer edges flush.
    float n = static_cast<float>(count), k = static_cast<float>(i);
    c.offsetMin.x += gap * k / n;
    c.offsetMax.x -= gap * (n - 1 - k) / n;
    cells.push_back(c);
  }
  return cells;
}

std::vector<Slot> Column(const Slot& s, int count, float gap) {
  std::vector<Slot> cells;
  for (int i = 0; i < count; ++i) {
    float top = 1 - static_cast<float>(i) / static_cast<float>(count);
    float bottom = 1 - static_cast<float>(i + 1) / static_cast<float>(count);
    Slot c = Part(s, {0, bottom}, {1, top});
    float n = static_cast<float>(count), k = static_cast<float>(i);
    c.offsetMax.y -= gap * k / n;
    c.offsetMin.y += gap * (n - 1 - k) / n;
    cells.push_back(c);
  }
  return cells;
}

std::vector<Slot> Grid(const Slot& s, int count, int columns, float gap) {
  std::vector<Slot> cells;
  if (count <= 0 || columns <= 0) return cells;
  int rows = (count + columns - 1) / columns;
  std::vector<Slot> bands = Column(s, rows, gap);
  for (int i = 0; i < count; ++i) {
    std::vector<Slot> row = Row(bands[static_cast<size_t>(i / columns)], columns, gap);
    cells.push_back(row[static_cast<size_t>(i % columns)]);
  }
  return cells;
}

std::vector<Slot> PackLeft(const Slot& s, const std::vector<float>& widths, float gap) {
  std::vector<Slot> cells;
  Slot rest = s;
  for (float w : widths) {
    cells.push_back(LeftStrip(rest, w));
    rest = RightOfLeft(rest, w, gap);
  }
  return cells;
}

std::vector<Slot> PackRight(const Slot& s, const std::vector<float>& widths, float gap) {
  std::vector<Slot> cells;
  Slot rest = s;
  for (float w : widths) {
    cells.push_back(RightStrip(rest, w));
    rest = LeftOfRight(rest, w, gap);
  }
  return cells;
}

std::vector<Place> Row(const Place& place, int count, Vec2 cell, float gap) {
  return Strip(place, std::vector<Vec2>(static_cast<size_t>(std::max(0, count)), cell), gap, 0);
}

std::vector<Place> Column(const Place& place, int count, Vec2 cell, float gap) {
  return Strip(place, std::vector<Vec2>(static_cast<size_t>(std::max(0, count)), cell), gap, 1);
}

std::vector<Place> Stack(const Place& place, float width, const std::vector<float>& heights,
                         float gap) {
  std::vector<Vec2> sizes;
  for (float h : heights)
    sizes.push_back({width, h});
  return Strip(place, sizes, gap, 1);
}

GameObject* Arrange(GameObject* o, const Slot& s) {
  if (!o) return o;
  auto* rt = o->GetComponent<RectTransform>();
  if (!rt) return o;
  rt->anchorMin = s.anchorMin;
  rt->anchorMax = s.anchorMax;
  rt->pivot = {0.5f, 0.5f};
  rt->sizeDelta = s.offsetMax - s.offsetMin;
  rt->anchoredPosition = (s.offsetMin + s.offsetMax) * 0.5f;
  return o;
}

}  // namespace hy
