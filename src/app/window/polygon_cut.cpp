#include "app/window/polygon_cut.h"

namespace hy::gfx {

namespace {

// Splits the chain of corners from..to (an edge of what is cut already) at its middle.
void CutChain(const uint32_t* ring, int count, int from, int to, uint32_t*& out) {
  if (to - from < 2) return;
  const int mid = (from + to) / 2;
  *out++ = ring[from];
  *out++ = ring[mid];
  *out++ = ring[to % count];
  CutChain(ring, count, from, mid, out);
  CutChain(ring, count, mid, to, out);
}

}  // namespace

void CutConvexPolygon(const uint32_t* ring, int count, uint32_t* out) {
  if (count < 3) return;
  const int a = count / 3, b = 2 * count / 3;
  *out++ = ring[0];
  *out++ = ring[a];
  *out++ = ring[b];
  CutChain(ring, count, 0, a, out);
  CutChain(ring, count, a, b, out);
  CutChain(ring, count, b, count, out);
}

}  // namespace hy::gfx
