#pragma once

#include <iosfwd>

#include "app/headless_run.h"
#include "app/window/frontend.h"

namespace hy {

class Game;
class WindowServices;

// Runs the real frame loop in a window, at the real frame time: the same scenes, scripts and
// --dump-ui as headless mode, ended by --frames, --seconds, the script's end or the player.
// Writes the screenshot and the timing report when asked. Without any display it says so in one
// line and runs the headless demo (or, when the command line asked for a particular run, that
// run headless). Returns the exit code.
int RunWindowed(Game& game, WindowServices& services, const RunOptions& run,
                const WindowOptions& window, const ScriptActions& actions, std::ostream& out,
                std::ostream& err);

// One line on where a windowed frame's time goes, and what the window costs over headless.
std::string TimingReport(const FrameTiming& t, Vec2 screen, int qualityLevel);

}  // namespace hy
