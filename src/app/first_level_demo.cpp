/*
 * Has DriveLevel play level 0 and prints one result line, or falls back to RunHeadless when the
 * Parking scene is not registered. The caller's game serves only that check and the fallback.
 */
#include "app/first_level_demo.h"

#include <fmt/format.h>

#include <ostream>

#include "app/levels_check.h"
#include "platform/core/game.h"

namespace hy {

int RunFirstLevelDemo(Game& game, const RunOptions& run, const ScriptActions& actions,
                      std::ostream& out, std::ostream& err) {
  if (!game.scenes().Has("Parking")) {
    err << "haulyard: this build has no parking levels, so there is no autopilot demo; listing "
           "the entry menu headless instead\n";
    RunOptions menu = run;
    menu.scene = "giris";
    menu.dumpUi = true;
    return RunHeadless(game, menu, actions, out, err);
  }
  err << "haulyard: the autopilot drives the first level, headless\n";
  LevelRun r = DriveLevel(0);
  out << fmt::format("autopilot demo, {}: {} with {} hit(s) after {:.1f} s of play{}\n", r.name,
                     r.completed ? "parked" : "not parked", r.hits, r.gameSeconds,
                     r.problem.empty() ? "" : " (" + r.problem + ")");
  // Hits do not matter here: parking with two hits still returns 0, whereas RunLevelsCheck would
  // count that run as bad.
  return r.completed ? 0 : 1;
}

}  // namespace hy
