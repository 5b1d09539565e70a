#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace hy {

// A point on the ground with a heading: degrees about the vertical, clockwise from +z.
struct GroundPose {
  Vec2 xz;
  float heading = 0;
  Vec3 position(float y = 0) const { return {xz.x, y, xz.y}; }
};

// One thing standing in a level: an obstacle ("cone", "barrier", "wall", "kerb"), a parked car,
// or a parked "truck" (9 m) or "trailer" (10 m), nose toward its heading.
struct LevelProp {
  std::string kind;
  GroundPose pose;
  Color color{0.7f, 0.7f, 0.72f, 1};  // parked cars and trucks only
};

// A stretch of the autopilot's path: drive forward or backward through these points.
struct PathLeg {
  bool reverse = false;
  std::vector<Vec2> points;
  float speedMph = 6;
};

// One parking level, as a file of data/levels describes it.
struct LevelSpec {
  std::string file;
  std::string name;
  int rewards[4] = {3, 2, 1, 0};  // coins and experience for 0, 1, 2 and 3 hits
  std::optional<int> timeLimitMinutes;
  std::vector<GroundPose> spawns;
  GroundPose bay;  // the heading the truck faces once parked
  float bayWidth = 3.8f;
  std::vector<LevelProp> props;
  std::vector<PathLeg> path;
};

// Reads one level file; a missing or wrong field is a DataError naming the file and field.
LevelSpec LoadLevel(const std::filesystem::path& file);
// Every level file of the folder, in file-name order.
std::vector<LevelSpec> LoadLevels(const std::filesystem::path& folder);

// The shipped levels, read once from the game's data folder.
const std::vector<LevelSpec>& ShippedLevels();

}  // namespace hy
