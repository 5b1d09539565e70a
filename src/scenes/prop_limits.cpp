#include "scenes/prop_limits.h"

#include <cmath>

#include <fmt/format.h>

#include "scenes/data_file.h"
#include "scenes/level_data.h"

namespace hy {

namespace {

// Props may touch; overlapping by less than this is taken for touching.
constexpr float kSlack = 0.01f;

// A prop's footprint on the ground: its centre, and its half sizes along its own axes.
struct Footprint {
  Vec2 centre, across, along;  // unit axes on the ground (x, z)
  Vec2 half;
};

Footprint FootprintOf(const LevelProp& p) {
  // A heading turns +z towards +x, as the level builder's rotation about the vertical does.
  const float a = p.pose.heading * kDeg2Rad;
  const float c = std::cos(a), s = std::sin(a);
  return {p.pose.xz, {c, -s}, {s, c}, PropFootprint(p.kind) * 0.5f};
}

float Dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}

// Half the width of a footprint seen along an axis.
float Reach(const Footprint& f, Vec2 axis) {
  return f.half.x * std::fabs(Dot(f.across, axis)) + f.half.y * std::fabs(Dot(f.along, axis));
}

// Two turned rectangles overlap unless one of their four edge directions separates them.
bool Overlap(const Footprint& a, const Footprint& b) {
  const Vec2 d = b.centre - a.centre;
  for (Vec2 axis : {a.across, a.along, b.across, b.along})
    if (std::fabs(Dot(d, axis)) >= Reach(a, axis) + Reach(b, axis) - kSlack) return false;
  return true;
}

}  // namespace

Vec2 PropFootprint(const std::string& kind) {
  if (kind == "cone") return {0.45f, 0.45f};
  if (kind == "barrier") return {2.0f, 0.5f};
  if (kind == "wall") return {6.0f, 0.4f};
  if (kind == "kerb") return {4.0f, 0.4f};
  if (kind == "car") return {1.85f, 4.4f};
  return {};
}

void CheckPropCount(size_t count, const std::string& file) {
  if (count > kMostLevelProps)
    throw DataError(fmt::format("{}: field 'props' holds {} props; a level holds at most {}", file,
                                count, kMostLevelProps));
}

void CheckPropLayout(const std::vector<LevelProp>& props, const std::string& file) {
  CheckPropCount(props.size(), file);
  std::vector<Footprint> placed;
  placed.reserve(props.size());
  for (const LevelProp& p : props)
    placed.push_back(FootprintOf(p));
  for (size_t i = 0; i < placed.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (Overlap(placed[i], placed[j]))
        throw DataError(fmt::format(
            "{}: field 'props[{}]' ({} at [{}, {}]) stands in 'props[{}]' ({} at [{}, {}]); props "
            "may touch but not overlap",
            file, i, props[i].kind, props[i].pose.xz.x, props[i].pose.xz.y, j, props[j].kind,
            props[j].pose.xz.x, props[j].pose.xz.y));
}

}  // namespace hy
