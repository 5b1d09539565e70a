#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hy {

class Material;
class Mesh;
class MeshRenderer;

// Draws the mesh renderers on its object and under it, which move with it, as a few merged
// meshes: one per look (shader, texture, highlight, glow, shadows received), each piece's colour
// carried on its vertices, and one shadow caster for every piece that casts. A software renderer
// pays the same for each draw whatever it covers, and a truck of thirty pieces is drawn in the
// main view, the mirror and the shadow map.
//
// The pieces stay what they are: renderers the game shows, hides, paints and swaps as before.
// Each frame the window asks the group to catch up (Refresh), and a merged mesh is made again
// when one of its pieces changes: its mesh, any field of its material, whether it is shown
// (its renderer enabled, its object active) and how it casts and receives shadows, or its pose
// in the group's space. A mesh edited in place (the same object with as many vertices) is not
// noticed, as the window's mesh cache does not notice it either.
//
// A part that moves on its own (a wheel that spins, the cab's steering wheel) carries a group
// of its own: a group leaves every object below it that carries one, enabled or not, to that
// group. Pieces that are blended (see-through) or drawn with a material kind of their own (a
// sky) are never merged: they are drawn as they are.
class MeshGroup : public Component {
 public:
  // One merged draw, in the group's own space.
  struct Draw {
    std::shared_ptr<Mesh> mesh;
    // White, so the vertices' colours are the pieces' own. None for the shadow caster.
    std::shared_ptr<Material> material;
    bool receiveShadows = true;
    bool shadowsOnly = false;  // the caster: drawn into the shadow map alone
  };

  // Brings the merged meshes up to date with the pieces; true when any was made again.
  bool Refresh();
  // The draws as of the last Refresh, each look in the order its first piece was met, the
  // shadow caster last.
  const std::vector<Draw>& draws() const { return draws_; }
  // Whether the last Refresh merged this renderer: the window then leaves it out.
  bool Merges(const MeshRenderer& renderer) const;
  // The renderers merged by the last Refresh, sorted by address.
  const std::vector<const MeshRenderer*>& pieces() const { return pieces_; }
  // Merged meshes made so far, for the tests' check that a steady group makes none.
  uint64_t builds() const { return builds_; }

  // Whether a renderer can be merged at all: shown with an opaque material of the plain kind
  // (or only casting shadows), with triangles to draw.
  static bool Mergeable(const MeshRenderer& renderer);

  // How a piece lies in the group's space: a 3×3 linear part (columns) and a translation.
  struct Pose {
    float m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    friend bool operator==(const Pose&, const Pose&) = default;
  };

 private:
  // What of a material decides how a merged draw is shaded; the rest (its colour, and an
  // unlit glow's emission) goes onto the vertices.
  struct Look {
    int shader = 0;
    bool glossy = true;
    bool receiveShadows = true;
    const void* texture = nullptr;
    Vec2 uvScale{1, 1}, uvOffset;
    Color emission = Color::black();
    friend bool operator==(const Look&, const Look&) = default;
  };
  // One piece as it was merged.
  struct Piece {
    const MeshRenderer* renderer = nullptr;
    std::shared_ptr<const Mesh> mesh;
    size_t vertices = 0, indices = 0;
    Pose pose;
    Look look;
    Color tint;  // what its vertices' colours are multiplied by
    bool drawn = false, casts = false;
    friend bool operator==(const Piece&, const Piece&) = default;
  };
  // The pieces of one merged mesh and the draw made of them.
  struct Slot {
    bool caster = false;
    Look look;
    std::vector<Piece> pieces;
    Draw draw;
  };

  void Gather(const Transform& t, const Pose& pose, bool top);
  Draw Build(const Slot& slot);
  static bool Same(const std::vector<Piece>& a, const std::vector<Piece>& b, bool shapeOnly);

  // This Refresh's pieces and the last one's, swapped so neither allocates again.
  std::vector<Piece> gathered_, previous_;
  std::vector<Slot> slots_;
  std::vector<Draw> draws_;
  std::vector<const MeshRenderer*> pieces_;  // sorted, for Merges
  // Meshes replaced, kept alive for a few frames (see Refresh), with the frame they went.
  static constexpr uint64_t kRetiredFrames = 4;
  std::vector<std::pair<uint64_t, std::shared_ptr<Mesh>>> retired_;
  uint64_t builds_ = 0;
};

}  // namespace hy
