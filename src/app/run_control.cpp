#include "app/run_control.h"

#include <ostream>

#include "platform/core/game.h"
#include "scenes/probes.h"

namespace hy {

RunControl::RunControl(const RunOptions& options, const ScriptActions& actions)
    : options_(options) {
  if (options.script) player_.emplace(*options.script, actions);
}

bool RunControl::OpenScene(Game& game, std::ostream& err) {
  if (game.OpenScene(options_.scene)) return true;
  err << "haulyard: no scene named '" << options_.scene << "'; known scenes:";
  for (auto& n : game.scenes().names())
    err << ' ' << n;
  err << '\n';
  return false;
}

bool RunControl::Continue(Game& game, int framesDone, std::optional<int> lookFrames) {
  if (game.quitRequested()) return false;
  if (options_.frames >= 0 && framesDone >= options_.frames) return false;
  if (options_.seconds >= 0 && game.time().unscaledTime >= options_.seconds - 1e-6) return false;
  const bool bounded = options_.frames >= 0 || options_.seconds >= 0 || options_.untilLevelEnds;
  if (bounded) return true;
  if (player_) {
    // One frame more after the last line, so what it did shows.
    if (!player_->finished()) return true;
    if (extraFrameDone_) return false;
    extraFrameDone_ = true;
    return true;
  }
  return !lookFrames || framesDone < *lookFrames;
}

bool RunControl::AfterFrame(Game& game, std::ostream& out, std::ostream& err) {
  if (options_.untilLevelEnds) {
    Scene* scene = game.activeScene();
    auto probe = scene && levelEnd_.Ended(*scene) ? ProbeParking(*scene) : std::nullopt;
    if (probe && (probe->completed || probe->failed)) {
      out << (probe->completed ? "completed" : "failed") << " " << probe->level << ": "
          << probe->hits << " hit(s) after " << game.time().unscaledTime << " s\n";
      return false;
    }
  }
  if (player_) {
    std::string problem = player_->RunDue(game, game.time().unscaledTime);
    if (!problem.empty()) {
      err << "script failed at " << problem << '\n';
      exitCode_ = 1;
      return false;
    }
  }
  return true;
}

int RunControl::Finish(Game& game, std::ostream& err) {
  if (exitCode_ == 0 && player_ && !player_->finished() && !game.quitRequested()) {
    const ScriptLine* l = player_->pending();
    err << "script line " << l->lineNo << " (" << l->source << ") never ran: the run ended at "
        << game.time().unscaledTime << " s\n";
    exitCode_ = 1;
  }
  return exitCode_;
}

}  // namespace hy
