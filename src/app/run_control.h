#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "app/headless_run.h"
#include "app/script.h"
#include "scenes/probes.h"

namespace hy {

class Game;

// What a run does around its frames, with a window or without: opening the scene, the limits,
// the script's due lines, the end of a parking level, and the report of lines that never ran.
class RunControl {
 public:
  RunControl(const RunOptions& options, const ScriptActions& actions);

  // Opens the run's scene; false, with one message, when no scene has that name.
  bool OpenScene(Game& game, std::ostream& err);
  // Before a frame: whether the run goes on after `framesDone` frames. A run with no limit, no
  // script and no level to finish lasts `lookFrames` (a short look headless; none: until quit).
  bool Continue(Game& game, int framesDone, std::optional<int> lookFrames);
  // After a frame: the level's end and the script's due lines; false ends the run.
  bool AfterFrame(Game& game, std::ostream& out, std::ostream& err);
  // Why the run cannot start as asked (empty when it can): headless, a run that only a level's
  // end would stop, in a scene without a level, would never end.
  std::string Refusal(Game& game);
  // The exit code: 1 when an expectation failed or a script line never ran.
  int Finish(Game& game, std::ostream& err);

 private:
  bool LevelOn(Game& game);

  const RunOptions& options_;
  std::optional<ScriptPlayer> player_;
  ParkingEndWatch levelEnd_;
  bool extraFrameDone_ = false;
  int exitCode_ = 0;
};

}  // namespace hy
