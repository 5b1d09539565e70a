#include "app/headless_run.h"

#include <ostream>

#include "app/ui_access.h"
#include "platform/core/game.h"
#include "scenes/probes.h"

namespace hy {

int RunHeadless(Game& game, const RunOptions& options, const ScriptActions& actions,
                std::ostream& out, std::ostream& err) {
  if (!game.OpenScene(options.scene)) {
    err << "haulyard: no scene named '" << options.scene << "'; known scenes:";
    for (auto& n : game.scenes().names())
      err << ' ' << n;
    err << '\n';
    return 2;
  }
  std::optional<ScriptPlayer> player;
  if (options.script) player.emplace(*options.script, actions);

  const bool bounded = options.frames >= 0 || options.seconds >= 0;
  int exitCode = 0;
  int frame = 0;
  bool extraFrameDone = false;
  for (;;) {
    if (game.quitRequested()) break;
    if (options.frames >= 0 && frame >= options.frames) break;
    if (options.seconds >= 0 && game.time().unscaledTime >= options.seconds - 1e-6) break;
    if (!bounded && !options.untilLevelEnds) {
      if (!player && frame >= 60) break;  // a short look at the scene
      if (player && player->finished()) {
        if (extraFrameDone) break;
        extraFrameDone = true;
      }
    }
    game.Frame(options.frameSeconds);
    ++frame;
    if (options.untilLevelEnds) {
      auto probe = game.activeScene() ? ProbeParking(*game.activeScene()) : std::nullopt;
      if (probe && (probe->completed || probe->failed)) {
        out << (probe->completed ? "completed" : "failed") << " " << probe->level << ": "
            << probe->hits << " hit(s) after " << game.time().unscaledTime << " s\n";
        break;
      }
    }
    if (player) {
      std::string problem = player->RunDue(game, game.time().unscaledTime);
      if (!problem.empty()) {
        err << "script failed at " << problem << '\n';
        exitCode = 1;
        break;
      }
    }
  }
  if (exitCode == 0 && player && !player->finished() && !game.quitRequested()) {
    const ScriptLine* l = player->pending();
    err << "script line " << l->lineNo << " (" << l->source << ") never ran: the run ended at "
        << game.time().unscaledTime << " s\n";
    exitCode = 1;
  }
  if (options.dumpUi) DumpUi(game, out);
  game.Shutdown();
  return exitCode;
}

}  // namespace hy
