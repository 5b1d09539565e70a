#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "app/script.h"

namespace hy {

class Game;

struct RunOptions {
  std::string scene = "giris";
  int frames = -1;               // run this many frames, or
  double seconds = -1;           // this many seconds of play, or
  std::optional<Script> script;  // until the script's last line (plus one frame)
  bool dumpUi = false;
  bool untilLevelEnds = false;        // stop at a parking level's finish or failure screen
  float frameSeconds = 1.0f / 60.0f;  // headless steps a fixed real frame time
};

// Runs the real frame loop without a window. Returns the exit code.
int RunHeadless(Game& game, const RunOptions& options, const ScriptActions& actions,
                std::ostream& out, std::ostream& err);

}  // namespace hy
