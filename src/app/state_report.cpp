/*
 * Turns the running game into a plain text report and keeps that report in a file. DescribeState
 * reads the active scene afresh on each call and leaves out lines for things the scene lacks.
 * StateFile::Update limits how often this happens, writes the text to a side file and renames it
 * into place, logging only the first failure.
 */
#include "app/state_report.h"

#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/ui_access.h"
#include "parking/parking_manager.h"
#include "platform/core/game.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_query.h"
#include "scenes/probes.h"

namespace hy {

std::string DescribeState(Game& game, Vec2 screen) {
  Scene* scene = game.activeScene();
  if (!scene) return "scene none\n";
  std::string out = "scene " + scene->name() + "\n";
  out += fmt::format("time {:.2f}\n", game.time().unscaledTime);
  for (GameObject* o : VisibleUi(*scene)) {
    if (!o->GetComponent<RectTransform>()) continue;
    Rect r = ScreenRect(*o, screen);
    const Button* b = o->GetComponent<Button>();
    const char* kind = !b ? "widget" : b->IsInteractable() ? "button" : "button-off";
    // The position is the widget's centre, not its corner. The y axis is flipped to count from the
    // top: on a 720-high screen a centre at 68 is reported as 652.
    out += fmt::format("widget {} {:.0f} {:.0f} {:.0f} {:.0f} {}", o->name, r.center().x,
                       screen.y - r.center().y, r.width, r.height, kind);
    if (auto text = WidgetText(*o)) out += " " + Quoted(*text);
    out += '\n';
  }
  if (auto truck = ProbePlayerTruck(*scene))
    out += fmt::format("truck {:.2f} {:.2f} {:.1f} {:.1f} {} {} {:.2f} {:.2f}\n", truck->position.x,
                       truck->position.z, truck->heading, truck->speedMph, truck->gear,
                       truck->reversing ? "reverse" : "forward", truck->steer, truck->throttle);
  // The lookup also returns an inactive bay, so the second test keeps a switched-off one out of
  // the report.
  if (GameObject* bay = scene->FindIncludingInactive("Bay"); bay && bay->activeInHierarchy())
    out += fmt::format("bay {:.2f} {:.2f} {:.1f}\n", bay->transform.position().x,
                       bay->transform.position().z, bay->transform.eulerAngles().y);
  if (auto level = ProbeParking(*scene)) {
    // Counts how many of six flags are set, so 0 to 6; it stays 0 when no tagged object carries a
    // ParkingManager.
    int checks = 0;
    if (GameObject* m = scene->FindWithTag("Manager"))
      if (auto* manager = m->GetComponent<ParkingManager>())
        for (bool held :
             {manager->t0, manager->t1, manager->t2, manager->t3, manager->tFront, manager->tBack})
          checks += held ? 1 : 0;
    out += fmt::format("level checks {} hits {} finished {} failed {}\n", checks, level->hits,
                       level->completed ? 1 : 0, level->failed ? 1 : 0);
  }
  return out;
}

void StateFile::Update(Game& game, Vec2 screen, double now, bool force, double interval) {
  // An empty path turns the file off, even with force.
  if (path_.empty() || (!force && now - last_ < interval)) return;
  // Set before the attempt, so a failed write also waits out the interval before an unforced
  // retry.
  last_ = now;
  // Written beside the file and renamed over it: a reader gets the old state or the new one.
  std::string part = path_ + ".part";
  {
    std::ofstream out(part, std::ios::trunc);
    out << DescribeState(game, screen);
    // Closing flushes the buffer, so the second good() also catches errors that only show then,
    // before the rename can replace the last good file.
    if (out.good()) out.close();
    if (!out.good()) {
      if (!complained_) game.log().Error("cannot write the state file '" + part + "'");
      complained_ = true;
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(part, path_, ec);
  if (ec && !complained_) {
    game.log().Error("cannot write the state file '" + path_ + "': " + ec.message());
    complained_ = true;
  }
}

}  // namespace hy
