#pragma once

#include <vector>

#include "platform/core/math.h"

namespace hy {

class GameObject;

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

// Places `o` (which has a RectTransform) in the slot; returns `o`.
GameObject* Arrange(GameObject* o, const Slot& s);

}  // namespace hy
