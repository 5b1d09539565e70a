#pragma once

#include <string>

#include "platform/core/math.h"

namespace hy {

class Game;

// A running game as tools outside it see it: the scene, every visible widget with where it is
// drawn on a `screen`-sized window (pixels from the top-left corner, as X tools count), and in a
// driving scene the truck, the bay and the level's checks. One fact a line:
//   scene garaj
//   time 12.35
//   widget SelectCar 1040 652 180 64 button "SELECT"
//   truck 0.00 12.40 0.0 7.9 2 forward 0.00 1.00   (x z heading mph gear way steer throttle)
//   bay 0.00 30.00 0.0
//   level checks 4 hits 0 finished 0 failed 0 paused 0
std::string DescribeState(Game& game, Vec2 screen);

// Keeps a file holding DescribeState, rewritten a few times a second of real time, for tests
// that drive a windowed game with real input and need to see what it did. Each write replaces
// the file whole, so a reader never sees half of one.
class StateFile {
 public:
  explicit StateFile(std::string path) : path_(std::move(path)) {}
  // Writes when `force` or when `interval` seconds of real time have passed since the last
  // write. A failed write says so on the game's log once.
  void Update(Game& game, Vec2 screen, double now, bool force = false, double interval = 0.1);

 private:
  std::string path_;
  double last_ = -1e9;
  bool complained_ = false;
};

}  // namespace hy
