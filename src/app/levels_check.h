#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace hy {

// The outcome of one level driven by the autopilot.
struct LevelRun {
  int index = 0;
  std::string name;
  bool completed = false;
  int hits = 0;
  std::string timeLeft;  // "-" without a time limit
  float gameSeconds = 0;
  std::string problem;  // why it did not complete, if it did not
};

// Drives level `index` with truck `truck` on a fresh memory store, headless, to the finish or
// failure screen or a time-out of `maxSeconds` of game time.
LevelRun DriveLevel(int index, int truck = 0, float maxSeconds = 240);

// The mission levels the check drives besides the parking levels: the scene and, for "Haul",
// the cargo (1 to 4) whose delivery it plays.
struct MissionLevel {
  std::string scene;
  int cargo = 0;
  std::string label;  // for the table
};
std::vector<MissionLevel> MissionLevels();
// Drives a mission level with its autopilot on a fresh memory store (with coins for fuel and
// toll), headless, to its finish or failure screen or the time-out.
LevelRun DriveMission(const MissionLevel& level, int truck = 0, float maxSeconds = 400);

// Drives every shipped level with every truck of the garage (or only `truck`) and prints the
// table; non-zero when any run is not completed without a hit.
int RunLevelsCheck(std::ostream& out, std::ostream& err, std::optional<int> truck = std::nullopt);

}  // namespace hy
