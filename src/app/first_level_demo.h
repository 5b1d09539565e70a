#pragma once

#include <iosfwd>

#include "app/headless_run.h"

namespace hy {

class Game;

// What a machine without any display shows: the autopilot drives the first parking level
// headless and the result is printed. Until the parking levels exist, it lists the entry menu
// headless instead and says so.
int RunFirstLevelDemo(Game& game, const RunOptions& run, const ScriptActions& actions,
                      std::ostream& out, std::ostream& err);

}  // namespace hy
