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
  if (options_.frames >= 0 || options_.seconds >= 0) return true;
  // A level's end bounds the run only while a level is on: a script may leave it, or never
  // reach one.
  if (options_.untilLevelEnds && LevelOn(game)) return true;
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

std::string RunControl::Refusal(Game& game) {
  const bool bounded = options_.frames >= 0 || options_.seconds >= 0 || player_;
  if (!options_.untilLevelEnds || bounded || LevelOn(game)) return "";
  return "--autopilot plays a parking level until it ends, and scene '" + game.activeSceneName() +
         "' has none, so the run would never end; open a level (--scene Parking) or bound the "
         "run with --frames, --seconds or --script";
}

bool RunControl::LevelOn(Game& game) {
  Scene* scene = game.activeScene();
  if (!scene) return false;
  levelEnd_.Ended(*scene);  // finds the scene's end screens once
  return levelEnd_.watching();
}

int RunControl::Finish(Game& game, std::ostream& err) {
  // Quitting ends a script early like any other end does; only a quit by its last line is its
  // natural end (and then nothing is pending).
  if (exitCode_ == 0 && player_ && !player_->finished()) {
    const ScriptLine* l = player_->pending();
    err << "script line " << l->lineNo << " (" << l->source
        << ") never ran: " << (game.quitRequested() ? "the game quit" : "the run ended") << " at "
        << game.time().unscaledTime << " s\n";
    exitCode_ = 1;
  }
  return exitCode_;
}

}  // namespace hy
