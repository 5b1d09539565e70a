#pragma once

#include <vector>

#include "platform/core/math.h"

namespace hy {

class GameObject;

// Where a widget sits: anchored at a point of its parent (fractions), offset and sized in
// canvas units (a 1280×720 reference screen).
struct Place {
  Vec2 anchor{0.5f, 0.5f};
  Vec2 offset;
  Vec2 size{320, 80};
};

// A rectangle inside its parent: edges at fractions of the parent (anchors) plus offsets in
// canvas units. Panels cut their area into slots with the functions below, so widgets share
// the space they are given and keep apart as the canvas changes shape, instead of sitting at
// pixel positions that collide once a neighbour grows.
struct Slot {
  Vec2 anchorMin{0, 0};
  Vec2 anchorMax{1, 1};
  Vec2 offsetMin;  // from the anchorMin corner to the bottom-left edge
  Vec2 offsetMax;  // from the anchorMax corner to the top-right edge
};

// The whole parent, less a margin on each side.
Slot Inset(float left, float bottom, float right, float top);
Slot Inset(float margin);
// The same slot shrunk by `margin` on every side.
Slot Shrink(const Slot& s, float margin);

// A strip of fixed thickness cut from one edge of `s`.
Slot TopStrip(const Slot& s, float height);
Slot BottomStrip(const Slot& s, float height);
Slot LeftStrip(const Slot& s, float width);
Slot RightStrip(const Slot& s, float width);
// What is left of `s` once a strip of that thickness and a gap are cut from the edge.
Slot BelowTop(const Slot& s, float height, float gap);
Slot AboveBottom(const Slot& s, float height, float gap);
Slot RightOfLeft(const Slot& s, float width, float gap);
Slot LeftOfRight(const Slot& s, float width, float gap);

// A fixed-size box at a point of the parent (fractions), its centre moved by `offset`.
Slot Box(Vec2 anchor, Vec2 offset, Vec2 size);
// A fixed-size box centred in `s`.
Slot CentreIn(const Slot& s, Vec2 size);

// `count` equal cells side by side across `s` (left to right), `gap` apart.
std::vector<Slot> Row(const Slot& s, int count, float gap);
// `count` equal cells stacked down `s` (top to bottom), `gap` apart.
std::vector<Slot> Column(const Slot& s, int count, float gap);
// `count` equal cells in rows of `columns`, filled left to right, top to bottom; the rows
// share the height of `s`.
std::vector<Slot> Grid(const Slot& s, int count, int columns, float gap);
// Cells of the given widths packed from the left edge (or the right one, the first width
// nearest the edge), full height, `gap` apart.
std::vector<Slot> PackLeft(const Slot& s, const std::vector<float>& widths, float gap);
std::vector<Slot> PackRight(const Slot& s, const std::vector<float>& widths, float gap);

// Strips of fixed-size cells: `count` cells of `cell` size side by side (Row) or one under the
// other (Column, top first), `gap` apart, the whole strip anchored at `place.anchor` of the parent
// with its pivot there and offset by `place.offset` (`place.size` is not used). A strip that
// starts at a corner grows away from it, one anchored at a centre stays centred, so cells never
// overlap each other and scale with the canvas the way every anchored widget does.
std::vector<Place> Row(const Place& place, int count, Vec2 cell, float gap);
std::vector<Place> Column(const Place& place, int count, Vec2 cell, float gap);
// A column of cells of their own heights, all `width` wide. (Not an overload of Column: a
// braced pair of heights would read as a cell size.)
std::vector<Place> Stack(const Place& place, float width, const std::vector<float>& heights,
                         float gap);

// Places `o` (which has a RectTransform) in the slot; returns `o`.
GameObject* Arrange(GameObject* o, const Slot& s);

}  // namespace hy
