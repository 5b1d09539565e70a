#pragma once

#include <iosfwd>

#include "app/headless_run.h"

namespace hy {

class Game;

// What a machine without any display shows: the autopilot drives the first parking level
// headless (on a store of its own, so the player's save is untouched) and the result is printed.
// A build without parking levels lists the entry menu headless instead, and says so.
int RunFirstLevelDemo(Game& game, const RunOptions& run, const ScriptActions& actions,
                      std::ostream& out, std::ostream& err);

}  // namespace hy
