#include "app/window/ui_batch.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "app/window/polygon_cut.h"

namespace hy::gfx {

namespace {

bool SameDraw(const UiDraw& d, ImTextureID texture, const ImVec4& clip, bool textured) {
  return d.texture == texture && d.textured == textured && d.clip.x == clip.x &&
         d.clip.y == clip.y && d.clip.z == clip.z && d.clip.w == clip.w;
}

// Whether two boxes (x0, y0, x1, y1) share any pixel. A pixel belongs to a triangle when its
// centre lies inside, so boxes that only touch share none.
bool Overlap(const ImVec4& a, const ImVec4& b) {
  return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
}

// A run of triangles in ImGui's order and the box that holds what it can cover.
struct Run {
  UiDraw draw;
  ImVec4 box;
};

// Puts each run into the earliest draw of its kind that nothing drawn between would cover or
// be covered by: shapes and glyphs that do not overlap need no order between them, so a menu's
// buttons and captions become a draw or two instead of one for each change of kind.
void Regroup(const std::vector<Run>& runs, const std::vector<uint32_t>& inOrder, UiBatch& out) {
  struct Group {
    UiDraw draw;
    std::vector<ImVec4> boxes;
    std::vector<uint32_t> indices;
  };
  std::vector<Group> groups;
  // A bound on the boxes looked at for each run, so a frame of thousands of runs stays cheap;
  // past it the run simply goes after everything.
  constexpr size_t kLookLimit = 4096;
  for (const Run& run : runs) {
    const ImVec4& c = run.draw.clip;
    const ImVec4 box{std::max(run.box.x, c.x), std::max(run.box.y, c.y), std::min(run.box.z, c.z),
                     std::min(run.box.w, c.w)};
    if (box.z <= box.x || box.w <= box.y) continue;  // wholly clipped away
    size_t looked = 0;
    int after = -1;  // the last group this run must be drawn after
    for (int g = static_cast<int>(groups.size()) - 1; g >= 0 && after < 0; --g) {
      for (const ImVec4& other : groups[static_cast<size_t>(g)].boxes)
        if (++looked > kLookLimit || Overlap(box, other)) {
          after = g;
          break;
        }
    }
    Group* into = nullptr;
    for (size_t g = static_cast<size_t>(std::max(after, 0)); g < groups.size() && !into; ++g)
      if (SameDraw(groups[g].draw, run.draw.texture, run.draw.clip, run.draw.textured))
        into = &groups[g];
    if (!into) {
      groups.push_back({run.draw, {}, {}});
      into = &groups.back();
    }
    into->boxes.push_back(box);
    into->indices.insert(into->indices.end(), inOrder.begin() + run.draw.firstIndex,
                         inOrder.begin() + run.draw.firstIndex + run.draw.indexCount);
  }
  for (Group& g : groups) {
    g.draw.firstIndex = static_cast<uint32_t>(out.indices.size());
    g.draw.indexCount = static_cast<uint32_t>(g.indices.size());
    out.indices.insert(out.indices.end(), g.indices.begin(), g.indices.end());
    out.draws.push_back(g.draw);
  }
}

}  // namespace

void UiBatch::Clear() {
  vertices.clear();
  indices.clear();
  draws.clear();
}

void UiBatch::Build(const ImDrawData& data, ImTextureID fontAtlas, ImVec2 whiteUv,
                    const std::vector<UiHole>& holes) {
  const ImVec2 off = data.DisplayPos, scale = data.FramebufferScale;
  std::vector<uint32_t> ring, cut, inOrder, pieceRing;
  std::vector<CutCorner> poly, pieces;
  std::vector<Run> runs;
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList& list = *data.CmdLists[n];
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), list.VtxBuffer.begin(), list.VtxBuffer.end());
    // This list's holes, in the order of their indices.
    std::vector<const UiHole*> mine;
    for (const UiHole& h : holes)
      if (h.list == &list && h.endIndex > h.firstIndex) mine.push_back(&h);
    std::sort(mine.begin(), mine.end(),
              [](const UiHole* a, const UiHole* b) { return a->firstIndex < b->firstIndex; });
    size_t nextHole = 0;
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      // The game adds no callbacks of its own, and ImGui's only one resets state we set anyway.
      if (cmd.UserCallback) continue;
      const ImVec4 clip{(cmd.ClipRect.x - off.x) * scale.x, (cmd.ClipRect.y - off.y) * scale.y,
                        (cmd.ClipRect.z - off.x) * scale.x, (cmd.ClipRect.w - off.y) * scale.y};
      if (clip.z <= clip.x || clip.w <= clip.y) continue;
      const ImTextureID texture = cmd.GetTexID();
      const ImDrawIdx* idx = list.IdxBuffer.Data + cmd.IdxOffset;
      const uint32_t shift = base + cmd.VtxOffset;
      const int triangles = static_cast<int>(cmd.ElemCount / 3);
      auto flat = [&](const uint32_t* t) {
        if (texture != fontAtlas) return false;
        for (int k = 0; k < 3; ++k) {
          const ImVec2 uv = vertices[t[k]].uv;
          if (uv.x != whiteUv.x || uv.y != whiteUv.y) return false;
        }
        return true;
      };
      auto emit = [&](const uint32_t* t) {
        const bool textured = !flat(t);
        if (runs.empty() || !SameDraw(runs.back().draw, texture, clip, textured))
          runs.push_back({{texture, clip, textured, static_cast<uint32_t>(inOrder.size()), 0},
                          {clip.z, clip.w, clip.x, clip.y}});
        Run& run = runs.back();
        inOrder.insert(inOrder.end(), t, t + 3);
        run.draw.indexCount += 3;
        for (int k = 0; k < 3; ++k) {
          const ImVec2 p = vertices[t[k]].pos;
          const float x = (p.x - off.x) * scale.x, y = (p.y - off.y) * scale.y;
          run.box = {std::min(run.box.x, x), std::min(run.box.y, y), std::max(run.box.z, x),
                     std::max(run.box.w, y)};
        }
      };
      // The hole the triangle at index `at` of the list lies in, if any.
      const UiHole* hole = nullptr;
      auto holeAt = [&](int at) {
        while (nextHole < mine.size() && mine[nextHole]->endIndex <= at)
          ++nextHole;
        hole =
            nextHole < mine.size() && mine[nextHole]->firstIndex <= at ? mine[nextHole] : nullptr;
      };
      // Fills the convex polygon of the vertices `corners` (in order): in fat triangles, and
      // round the hole it lies in, if any.
      auto fill = [&](const uint32_t* corners, int count) {
        bool cutting = hole != nullptr;
        if (cutting) {
          const ImVec4& b = hole->box;  // in ImGui's coordinates, as the vertices are
          float x0 = FLT_MAX, y0 = FLT_MAX, x1 = -FLT_MAX, y1 = -FLT_MAX;
          for (int k = 0; k < count; ++k) {
            const ImVec2 p = vertices[corners[k]].pos;
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
          }
          if (x0 >= b.x && x1 <= b.z && y0 >= b.y && y1 <= b.w) return;  // wholly in it
          cutting = x1 > b.x && x0 < b.z && y1 > b.y && y0 < b.w;
        }
        if (!cutting) {
          cut.resize(static_cast<size_t>(count - 2) * 3);
          CutConvexPolygon(corners, count, cut.data());
          for (int k = 0; k + 2 < count; ++k)
            emit(cut.data() + k * 3);
          return;
        }
        poly.resize(static_cast<size_t>(count));
        for (int k = 0; k < count; ++k) {
          const ImDrawVert& v = vertices[corners[k]];
          CutCorner& c = poly[static_cast<size_t>(k)];
          c.x = v.pos.x, c.y = v.pos.y, c.u = v.uv.x, c.v = v.uv.y;
          for (int ch = 0; ch < 4; ++ch)
            c.color[ch] = static_cast<float>((v.col >> (8 * ch)) & 0xFF);
        }
        pieces.resize(static_cast<size_t>(4 * (count + 3)));
        int counts[4];
        const int made =
            CutAroundBox(poly.data(), count, {hole->box.x, hole->box.y, hole->box.z, hole->box.w},
                         pieces.data(), counts);
        const CutCorner* piece = pieces.data();
        for (int p = 0; p < made; piece += counts[p++]) {
          pieceRing.resize(static_cast<size_t>(counts[p]));
          for (int k = 0; k < counts[p]; ++k) {
            const CutCorner& c = piece[k];
            if (c.source >= 0) {
              pieceRing[static_cast<size_t>(k)] = corners[c.source];
              continue;
            }
            ImDrawVert v;
            v.pos = {c.x, c.y};
            v.uv = {c.u, c.v};
            v.col = 0;
            for (int ch = 0; ch < 4; ++ch)
              v.col |= static_cast<ImU32>(std::clamp(std::lround(c.color[ch]), 0L, 255L))
                       << (8 * ch);
            pieceRing[static_cast<size_t>(k)] = static_cast<uint32_t>(vertices.size());
            vertices.push_back(v);
          }
          cut.resize(static_cast<size_t>(counts[p] - 2) * 3);
          CutConvexPolygon(pieceRing.data(), counts[p], cut.data());
          for (int k = 0; k + 2 < counts[p]; ++k)
            emit(cut.data() + k * 3);
        }
      };
      for (int t = 0; t < triangles;) {
        holeAt(static_cast<int>(cmd.IdxOffset) + t * 3);
        // ImGui fills a convex polygon as (first, first + s*k, first + s*(k+1)) for k = 1, 2, ...
        // with s = 2 where each corner also has an outer vertex for the smoothed edge.
        const ImDrawIdx* tri = idx + t * 3;
        const int step = static_cast<int>(tri[1]) - static_cast<int>(tri[0]);
        int fan = 1;
        if ((step == 1 || step == 2) && static_cast<int>(tri[2]) - tri[1] == step)
          while (t + fan < triangles) {
            const ImDrawIdx* next = idx + (t + fan) * 3;
            if (next[0] != tri[0] || next[1] != idx[(t + fan - 1) * 3 + 2] ||
                static_cast<int>(next[2]) - next[1] != step)
              break;
            ++fan;
          }
        if (fan >= 3) {
          const int corners = fan + 2;
          ring.resize(static_cast<size_t>(corners));
          for (int k = 0; k < corners; ++k)
            ring[static_cast<size_t>(k)] = shift + tri[0] + static_cast<uint32_t>(step * k);
          fill(ring.data(), corners);
        } else {
          for (int k = 0; k < fan; ++k) {
            const uint32_t one[3] = {shift + tri[k * 3], shift + tri[k * 3 + 1],
                                     shift + tri[k * 3 + 2]};
            if (hole)
              fill(one, 3);
            else
              emit(one);
          }
        }
        t += fan;
      }
    }
  }
  Regroup(runs, inOrder, *this);
}

}  // namespace hy::gfx
