#include "app/window/polygon_cut.h"

#include <cstddef>
#include <utility>
#include <vector>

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

// Where the segment a-b meets the line `axis` = `at`, measured from the end with the smaller
// coordinate, so the same segment gives the same point whichever way round it is met.
CutCorner Meet(const CutCorner& a, const CutCorner& b, int axis, float at) {
  auto coord = [axis](const CutCorner& c) { return axis == 0 ? c.x : c.y; };
  const bool forward = coord(a) < coord(b);
  const CutCorner& p = forward ? a : b;
  const CutCorner& q = forward ? b : a;
  const float t = (at - coord(p)) / (coord(q) - coord(p));
  CutCorner c;
  c.x = p.x + (q.x - p.x) * t;
  c.y = p.y + (q.y - p.y) * t;
  (axis == 0 ? c.x : c.y) = at;
  c.u = p.u + (q.u - p.u) * t;
  c.v = p.v + (q.v - p.v) * t;
  for (int k = 0; k < 4; ++k)
    c.color[k] = p.color[k] + (q.color[k] - p.color[k]) * t;
  return c;
}

// A corner of a piece and where it lies on the polygon being cut: one of its corners (`source`)
// or a point of one of its edges (`edge` k runs from corner k to corner k + 1), if either.
struct Tracked {
  CutCorner c;
  int edge = -1;
};

bool OnEdge(const Tracked& t, int e, int n) {
  return t.edge == e || t.c.source == e || t.c.source == (e + 1) % n;
}

// Keeps the part of the convex polygon `in` (m corners) where the coordinate `axis` (0: x,
// 1: y) is <= `at` when `below`, else >= `at`.
int KeepSide(const Tracked* in, int m, const CutCorner* poly, int n, int axis, float at, bool below,
             Tracked* out) {
  auto inside = [&](const Tracked& t) {
    const float v = axis == 0 ? t.c.x : t.c.y;
    return below ? v <= at : v >= at;
  };
  int kept = 0;
  for (int i = 0; i < m; ++i) {
    const Tracked& a = in[i];
    const Tracked& b = in[(i + 1) % m];
    const bool ia = inside(a), ib = inside(b);
    if (ia) out[kept++] = a;
    if (ia == ib) continue;
    // A cut through one of the polygon's own edges is measured on that edge.
    int edge = -1;
    if (a.c.source >= 0 && b.c.source >= 0) {
      if ((a.c.source + 1) % n == b.c.source) edge = a.c.source;
      if ((b.c.source + 1) % n == a.c.source) edge = b.c.source;
    } else {
      for (int e : {a.edge, b.edge})
        if (e >= 0 && OnEdge(a, e, n) && OnEdge(b, e, n)) edge = e;
    }
    Tracked t;
    t.edge = edge;
    t.c = edge >= 0 ? Meet(poly[edge], poly[(edge + 1) % n], axis, at) : Meet(a.c, b.c, axis, at);
    t.c.source = -1;
    out[kept++] = t;
  }
  return kept;
}

}  // namespace

int CutAroundBox(const CutCorner* poly, int n, const CutBox& hole, CutCorner* out, int* counts) {
  struct Side {
    int axis;
    float at;
    bool below;
  };
  struct Slab {
    int sides;
    Side side[3];
  };
  // Above the hole, below it, and left and right of it between the two.
  const Slab slabs[4] = {
      {1, {{1, hole.y0, true}}},
      {1, {{1, hole.y1, false}}},
      {3, {{1, hole.y0, false}, {1, hole.y1, true}, {0, hole.x0, true}}},
      {3, {{1, hole.y0, false}, {1, hole.y1, true}, {0, hole.x1, false}}},
  };
  // Kept between calls: the interface cuts a few hundred polygons a frame.
  thread_local std::vector<Tracked> a, b;
  a.resize(static_cast<size_t>(n + 3)), b.resize(static_cast<size_t>(n + 3));
  int pieces = 0;
  for (const Slab& slab : slabs) {
    int m = n;
    for (int k = 0; k < n; ++k) {
      a[static_cast<size_t>(k)].c = poly[k];
      a[static_cast<size_t>(k)].c.source = k;
      a[static_cast<size_t>(k)].edge = -1;
    }
    for (int s = 0; s < slab.sides && m >= 3; ++s) {
      const Side& side = slab.side[s];
      m = KeepSide(a.data(), m, poly, n, side.axis, side.at, side.below, b.data());
      std::swap(a, b);
    }
    if (m < 3) continue;
    for (int k = 0; k < m; ++k)
      *out++ = a[static_cast<size_t>(k)].c;
    counts[pieces++] = m;
  }
  return pieces;
}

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
