#include "app/first_level_demo.h"

#include <ostream>

#include "platform/core/game.h"

namespace hy {

int RunFirstLevelDemo(Game& game, const RunOptions& run, const ScriptActions& actions,
                      std::ostream& out, std::ostream& err) {
  // The parking levels are still being built; when the first one is registered, this is where
  // the autopilot drives it and its result is printed.
  err << "haulyard: the parking levels are not built yet, so there is no autopilot demo; "
         "listing the entry menu headless instead\n";
  RunOptions menu = run;
  menu.scene = "giris";
  menu.dumpUi = true;
  return RunHeadless(game, menu, actions, out, err);
}

}  // namespace hy
