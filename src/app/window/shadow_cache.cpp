/*
 * Works out how much of a kept shadow map can be used again from one frame to the next. ShadowBox
 * holds the projection and reports when it moves, SteadyCasters remembers each caster's matrix and
 * mesh upload between frames to tell settled ones from moving ones, and SameCasters compares two
 * lists of them. CoverOf and TexelRect bound the texels that casters write. EndFrame has to close
 * each frame after its Steady calls, since both rely on the frame number it advances.
 */
#include "app/window/shadow_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace hy::gfx {

namespace {

// Compares bits, so 0 and -0 count as a change, which costs a redraw but never keeps a stale map.
bool SameMatrix(const Mat4& a, const Mat4& b) {
  return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

float Snap(float v, float step) {
  return std::floor(v / step) * step;
}

}  // namespace

bool ShadowBox::Follow(const ViewInfo& v, Vec3 sunDirection, int texels) {
  const float farPart = std::min(v.farPlane, kShadowDistance);
  const float tanHalf = std::tan(v.fieldOfView * 0.5f * kDeg2Rad);
  const float hh = farPart * tanHalf, hw = hh * v.aspect;
  const float mid = farPart * 0.5f;
  // Centred halfway to the far distance, the sphere has the far corners of the view as its
  // farthest points.
  const float radius = std::sqrt(hw * hw + hh * hh + mid * mid);
  const Vec3 dir = sunDirection.normalized();
  // Written as !(a == b) so that a not-a-number radius counts as a new shape.
  const bool reshaped = !made_ || texels != texels_ || !(radius == radius_) || !(dir == sun_);
  if (reshaped) {
    made_ = true;
    texels_ = texels;
    radius_ = radius;
    sun_ = dir;
    Quat lightRot =
        Quat::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vec3::forward() : Vec3::up());
    lightView_ = ViewMatrix({0, 0, 0}, lightRot);
    half_ = radius * (1 + kMargin);
    // With 2048 texels the map gets 2560 over a box 1.25 times as wide, so a texel still spans
    // radius / 1024.
    mapSize_ = static_cast<int>(std::ceil(static_cast<float>(texels) * (1 + kMargin)));
    texel_ = 2 * half_ / static_cast<float>(mapSize_);
    biasScale_ = (2 * radius + kBehind) / (2 * half_ + kBehind);
  }
  const Vec3 want = lightView_.TransformPoint(v.eye + (v.rotation * Vec3::forward()) * mid);
  const Vec3 off = want - centre_;
  const float margin = half_ - radius_;
  if (!reshaped && std::fabs(off.x) <= margin && std::fabs(off.y) <= margin &&
      std::fabs(off.z) <= margin)
    return false;
  centre_ = {Snap(want.x, texel_), Snap(want.y, texel_), Snap(want.z, texel_)};
  const Vec3 c = centre_;
  // Only the side towards the sun is lengthened by kBehind, to take in casters outside the box.
  viewProjection_ = Mat4::Orthographic(c.x - half_, c.x + half_, c.y - half_, c.y + half_,
                                       c.z - half_ - kBehind, c.z + half_) *
                    lightView_;
  ++steps_;
  return true;
}

bool SteadyCasters::Steady(const DrawItem& item, uint64_t meshUpload) {
  if (!item.still || !item.source) return false;
  auto [it, fresh] = seen_.try_emplace(item.source);
  Seen& s = it->second;
  if (fresh) {
    s.world = item.world;
    s.upload = meshUpload;
    // Starts at the full count; a later change resets it to 0, and 30 unchanged frames must
    // follow.
    s.steadyFrames = kSteadyFrames;
  } else if (s.frame != frame_) {
    if (s.upload != meshUpload || !SameMatrix(s.world, item.world)) {
      s.world = item.world;
      s.upload = meshUpload;
      s.steadyFrames = 0;
    } else if (s.steadyFrames < kSteadyFrames) {
      ++s.steadyFrames;
    }
  }
  s.frame = frame_;
  return s.steadyFrames >= kSteadyFrames;
}

void SteadyCasters::EndFrame() {
  for (auto it = seen_.begin(); it != seen_.end();)
    it = it->second.frame == frame_ ? std::next(it) : seen_.erase(it);
  ++frame_;
}

bool SameCasters(std::vector<KeptCaster>& a, std::vector<KeptCaster>& b) {
  if (a.size() != b.size()) return false;
  auto bySource = [](const KeptCaster& x, const KeptCaster& y) {
    return std::less<const void*>()(x.source, y.source);
  };
  std::sort(a.begin(), a.end(), bySource);
  std::sort(b.begin(), b.end(), bySource);
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].source != b[i].source || a[i].upload != b[i].upload ||
        !SameMatrix(a[i].world, b[i].world))
      return false;
  return true;
}

void TexelRect::Add(const TexelRect& r) {
  if (r.empty()) return;
  // Taking the minimum with an empty 0, 0, 0, 0 would stretch the result to the map's corner.
  if (empty()) {
    *this = r;
    return;
  }
  x0 = std::min(x0, r.x0), y0 = std::min(y0, r.y0);
  x1 = std::max(x1, r.x1), y1 = std::max(y1, r.y1);
}

TexelRect CoverOf(const Mat4& clipFromLocal, const Bounds& box, int size) {
  float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
  for (int i = 0; i < 8; ++i) {
    Vec3 corner{i & 1 ? box.hi.x : box.lo.x, i & 2 ? box.hi.y : box.lo.y,
                i & 4 ? box.hi.z : box.lo.z};
    Vec3 p = clipFromLocal.TransformPoint(corner);
    lo[0] = std::min(lo[0], p.x), hi[0] = std::max(hi[0], p.x);
    lo[1] = std::min(lo[1], p.y), hi[1] = std::max(hi[1], p.y);
  }
  const float n = static_cast<float>(size);
  auto texel = [&](float ndc, float round) {
    float t = round < 0 ? std::floor((ndc * 0.5f + 0.5f) * n) - 1
                        : std::ceil((ndc * 0.5f + 0.5f) * n) + 1;
    // A box that comes out of the matrix as not-a-number could be anywhere: all of the map.
    if (!(t == t)) return round < 0 ? 0 : size;
    // Clamping comes before the cast, as converting an out-of-range float to int is undefined.
    // With size 1000, -0.5..0.5 gives 249..751, while 1.2..1.4 gives 1000..1000, which is empty.
    return static_cast<int>(std::clamp(t, 0.0f, n));
  };
  return {texel(lo[0], -1), texel(lo[1], -1), texel(hi[0], 1), texel(hi[1], 1)};
}

}  // namespace hy::gfx
