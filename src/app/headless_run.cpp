/*
 * Steps a game by a fixed frame time while RunControl decides whether it may start, when it stops
 * and what the exit code is. A run that cannot start returns 2.
 */
#include "app/headless_run.h"

#include <ostream>
#include <string>

#include "app/run_control.h"
#include "app/ui_access.h"
#include "platform/core/game.h"

namespace hy {

int RunHeadless(Game& game, const RunOptions& options, const ScriptActions& actions,
                std::ostream& out, std::ostream& err) {
  RunControl control(options, actions);
  if (!control.OpenScene(game, err)) return 2;
  if (std::string why = control.Refusal(game); !why.empty()) {
    err << "haulyard: " << why << '\n';
    game.Shutdown();
    return 2;
  }
  constexpr int kLookFrames = 60;  // a plain headless run takes a one-second look at the scene
  for (int frame = 0; control.Continue(game, frame, kLookFrames); ++frame) {
    game.Frame(options.frameSeconds);
    if (!control.AfterFrame(game, out, err)) break;
  }
  int exitCode = control.Finish(game, err);
  // The listing reads the game's final state, so it has to come before Shutdown.
  if (options.dumpUi) DumpUi(game, out);
  game.Shutdown();
  return exitCode;
}

}  // namespace hy
