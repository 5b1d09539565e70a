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

}  // namespace hy::gfx
