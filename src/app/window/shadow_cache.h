#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "app/window/frustum.h"
#include "app/window/mat4.h"
#include "app/window/render_list.h"

namespace hy::gfx {

// The sun's shadow box: a box in the sun's space round the sphere that holds the near part of
// the view (a sphere keeps the box's size steady as the camera turns), larger than that sphere
// by a margin on every side. It stays where it is while the sphere stays inside it, so a map of
// the scenery drawn in it once stays good frame after frame; when the view leaves the margin it
// steps to the view's centre, snapped to whole texels so edges do not crawl. The map has more
// texels by as much as the box is larger, so a texel covers no more ground than it would round
// the sphere alone.
class ShadowBox {
 public:
  // The share of the sphere's radius added on every side.
  static constexpr float kMargin = 0.25f;
  // Metres of the near part of the view that get sun shadows.
  static constexpr float kShadowDistance = 70;
  // Metres up-sun of the box whose casters still throw shadows into it.
  static constexpr float kBehind = 120;

  // Follows this frame's view; `texels` a side is what the map would have round the sphere
  // alone. True when the box moved or changed shape (a new view shape, sun direction or map
  // size): what was drawn in it before no longer lines up.
  bool Follow(const ViewInfo& view, Vec3 sunDirection, int texels);

  // World to the map's clip space.
  const Mat4& viewProjection() const { return viewProjection_; }
  int mapSize() const { return mapSize_; }
  float texel() const { return texel_; }  // metres a side of one texel
  // The depth the shadow lookup's bias was set for is that of the sphere alone: this factor on
  // the bias keeps it the same in metres in the larger box.
  float biasScale() const { return biasScale_; }
  // How many times the box has moved or changed shape.
  uint64_t steps() const { return steps_; }

 private:
  bool made_ = false;
  int texels_ = 0;
  float radius_ = 0;
  Vec3 sun_;
  Mat4 lightView_;
  Vec3 centre_;  // in the sun's space
  float half_ = 0, texel_ = 0, biasScale_ = 1;
  int mapSize_ = 0;
  Mat4 viewProjection_;
  uint64_t steps_ = 0;
};

// Which shadow casters have stood still long enough to be kept in the map of the scenery: those
// the scene calls still (no rigidbody) whose world matrix and mesh have not changed for
// kSteadyFrames frames. One the scene calls still but a script turns every frame (a turntable,
// a fan) never settles, so it does not make the kept map be drawn again every frame.
class SteadyCasters {
 public:
  static constexpr int kSteadyFrames = 30;

  // `meshUpload` names the upload of the item's mesh, so a mesh uploaded again counts as a
  // change. A still caster seen for the first time is steady at once: a scene's scenery is kept
  // from its first frame.
  bool Steady(const DrawItem& item, uint64_t meshUpload);
  // Ends a frame: forgets the casters not seen in it.
  void EndFrame();
  size_t tracked() const { return seen_.size(); }

 private:
  struct Seen {
    Mat4 world;
    uint64_t upload = 0;
    int steadyFrames = 0;
    uint64_t frame = 0;
  };
  std::unordered_map<const void*, Seen> seen_;
  uint64_t frame_ = 1;
};

// A caster drawn into the kept map, as much of it as decides what the map holds.
struct KeptCaster {
  const void* source = nullptr;
  uint64_t upload = 0;
  Mat4 world;
};
// Whether two sets of kept casters would draw the same map: the same casters, meshes and world
// matrices, in any order (see-through casters come sorted by distance, which changes as the
// camera moves). Sorts both.
bool SameCasters(std::vector<KeptCaster>& a, std::vector<KeptCaster>& b);

// Texels of a map, x0..x1 and y0..y1 with the ends left out.
struct TexelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  void Add(const TexelRect& r);
};
// The texels of a `size`-texel map that a mesh's `box` (in its own space) can write, through
// `clipFromLocal` (the map's projection times the mesh's world matrix), with a texel to spare
// on every side; empty when it lies wholly off the map.
TexelRect CoverOf(const Mat4& clipFromLocal, const Bounds& box, int size);

}  // namespace hy::gfx
