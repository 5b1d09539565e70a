#pragma once

#include <cstdint>

namespace hy::gfx {

// Cuts the convex polygon whose corners, in order, are the vertex indices `ring` into
// `count - 2` triangles of its area that keep away from slivers: one across the polygon, then
// each remaining chain of corners split in the middle. A fan from one corner, as ImGui fills a
// polygon, sends every triangle through that corner; on the software renderer each of those
// long thin triangles pays for every block of pixels it touches. Writes 3 * (count - 2)
// indices to `out`, each triangle turning the way the ring does.
void CutConvexPolygon(const uint32_t* ring, int count, uint32_t* out);

// A corner of a polygon being cut: where it is, what it carries (texture place and colour, which
// vary linearly across the polygon) and, for a corner of the polygon itself, which one.
struct CutCorner {
  float x = 0, y = 0, u = 0, v = 0;
  float color[4] = {0, 0, 0, 0};
  int source = -1;  // the corner of the polygon it is, or -1 for one the cut made
};

// The box x0 <= x <= x1, y0 <= y <= y1 (y may run either way).
struct CutBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Cuts the convex polygon `poly` (n corners in order; their `source` is ignored) into the parts
// of it that lie outside `hole`: up to four convex pieces (above, below, left and right of the
// hole), written one after another to `out`, which holds 4 * (n + 3) corners, with their corner
// counts in `counts`; returns how many pieces there are. Corners the cut makes lie exactly on
// the hole's sides and carry what the polygon carries there; a corner where one of the
// polygon's edges is cut is worked out from that edge's own ends, so two pieces meet at the very
// same point. With whole-pixel sides every pixel the polygon covered is covered by exactly one
// piece or lies in the hole.
int CutAroundBox(const CutCorner* poly, int n, const CutBox& hole, CutCorner* out, int* counts);

}  // namespace hy::gfx
