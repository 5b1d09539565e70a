/*
 * Lets the autopilot play parking levels and missions and reports how each went. DriveLevel and
 * DriveMission each set up a fresh in-memory store and Game, open a scene and hand it to
 * PlayToTheEnd, which steps frames and fills a LevelRun from the scene's final state.
 * RunLevelsCheck drives the parking levels with each chosen truck, then the missions, prints a row
 * per run and turns the number of bad runs into the exit code.
 */
#include "app/levels_check.h"

#include <fmt/format.h>

#include <ostream>

#include "parking/time_text.h"
#include "platform/core/game.h"
#include "platform/core/scene.h"
#include "platform/prefs/memory_pref_store.h"
#include "platform/services/services.h"
#include "scenes/data_file.h"
#include "scenes/driving_kit.h"
#include "scenes/level_data.h"
#include "scenes/probes.h"
#include "scenes/scenes.h"
#include "scenes/settings_data.h"
#include "state/store_keys.h"

namespace hy {

namespace {

// Plays the scene just opened until its level ends or `maxSeconds` of game time pass, and fills
// in what every drive reports. None when the scene is no driving level.
std::optional<ParkingProbe> PlayToTheEnd(Game& game, float maxSeconds, LevelRun& run) {
  // The limit is measured in game time, not wall time, so a slow machine gets the same drive as a
  // fast one.
  double start = game.time().timeD;
  ParkingEndWatch end;
  while (game.time().timeD - start < maxSeconds) {
    game.Frame(1.0f / 60.0f);
    if (end.Ended(*game.activeScene())) break;
  }
  // Probed after the loop however it ended, so a timed-out drive still reports its name and hits.
  std::optional<ParkingProbe> probe = ProbeParking(*game.activeScene());
  run.gameSeconds = static_cast<float>(game.time().timeD - start);
  if (!probe) return probe;
  run.name = probe->level;
  // Failure outranks completion: a level flagged as both counts as failed.
  run.completed = probe->completed && !probe->failed;
  run.hits = probe->hits;
  if (probe->failed)
    run.problem = "failed";
  else if (!probe->completed)
    run.problem = "timed out after " + fmt::format("{:.0f}", run.gameSeconds) + " s";
  return probe;
}

}  // namespace

LevelRun DriveLevel(int index, int truck, float maxSeconds) {
  MemoryPrefStore prefs;
  prefs.SetInt(keys::kTruckLevelID, index);
  // The store keeps both a number from 0 and one from 1: index 11 is saved as ID 11 and Num 12.
  prefs.SetInt(keys::kTruckLevelNum, index + 1);
  prefs.SetInt(keys::kTruckID, truck);
  prefs.SetInt("Loaded", 7);  // the chase camera's double load runs as it does for a player
  Services services{ShippedServiceSettings()};
  GameOptions options;
  options.autopilot = true;
  options.headless = true;
  Game game(prefs, services, options);
  RegisterScenes(game.scenes());
  LevelRun run;
  run.index = index;
  game.OpenScene("Parking");
  std::optional<ParkingProbe> probe = PlayToTheEnd(game, maxSeconds, run);
  // Without a probe only index, gameSeconds and the problem text have been filled in.
  if (!probe) {
    run.problem = "not a parking level";
    return run;
  }
  run.timeLeft = probe->timeLimit ? ClockText(probe->minutes, probe->seconds) : "-";
  return run;
}

std::vector<MissionLevel> MissionLevels() {
  return {{"Haul", 1, "haul 1"},
          {"Haul", 2, "haul 2"},
          {"Haul", 3, "haul 3"},
          {"Haul", 4, "haul 4"},
          {"CargoDrop", 0, "quarry"}};
}

LevelRun DriveMission(const MissionLevel& level, int truck, float maxSeconds) {
  MemoryPrefStore prefs;
  prefs.SetInt(keys::kTruckID, truck);
  prefs.SetInt(keys::kCoins, 1000);
  // A cargo of 0, as for the quarry, leaves the key unset rather than storing a zero.
  if (level.cargo > 0) prefs.SetInt("kargo", level.cargo);
  Services services{ShippedServiceSettings()};
  GameOptions options;
  options.autopilot = true;
  Game game(prefs, services, options);
  RegisterScenes(game.scenes());
  LevelRun run;
  // Stands only if the scene yields no probe; otherwise PlayToTheEnd replaces it with the level's
  // own name.
  run.name = level.label;
  run.timeLeft = "-";
  game.OpenScene(level.scene);
  if (!PlayToTheEnd(game, maxSeconds, run)) run.problem = "not a driving level";
  return run;
}

// Returns 0 when all runs are clean, 1 for unreadable data or any bad run, and 2 for a truck
// number outside 0 to truckCount - 1. Without a number it drives every truck.
int RunLevelsCheck(std::ostream& out, std::ostream& err, std::optional<int> truck) {
  size_t levelCount = 0, truckCount = 0;
  try {
    levelCount = ShippedLevels().size();
    truckCount = ShippedTrucks().size();
  } catch (const DataError& e) {
    err << "haulyard: " << e.what() << '\n';
    return 1;
  }
  std::vector<int> trucks;
  if (truck) {
    if (*truck < 0 || static_cast<size_t>(*truck) >= truckCount) {
      err << "haulyard: no truck " << *truck << " (the garage has " << truckCount << ")\n";
      return 2;
    }
    trucks = {*truck};
  } else {
    for (size_t t = 0; t < truckCount; ++t)
      trucks.push_back(static_cast<int>(t));
  }
  out << fmt::format("{:<6} {:<5} {:<32} {:<10} {:>4} {:>9} {:>8}\n", "level", "truck", "name",
                     "result", "hits", "time left", "seconds");
  int bad = 0;
  for (int t : trucks)
    for (size_t i = 0; i < levelCount; ++i) {
      LevelRun r = DriveLevel(static_cast<int>(i), t);
      // Stricter than the result column: a row can read "completed" and still count as bad because
      // of a single hit.
      bool clean = r.completed && r.hits == 0;
      if (!clean) ++bad;
      out << fmt::format("{:<6} {:<5} {:<32} {:<10} {:>4} {:>9} {:>8.1f}{}\n", i, t,
                         r.name.substr(0, 32), r.completed ? "completed" : "NOT DONE", r.hits,
                         r.timeLeft, r.gameSeconds,
                         r.problem.empty() ? "" : "  (" + r.problem + ")");
    }
  for (int t : trucks)
    for (const MissionLevel& m : MissionLevels()) {
      LevelRun r = DriveMission(m, t);
      bool clean = r.completed && r.hits == 0;
      if (!clean) ++bad;
      // Format widths pad but do not cut, hence the substr calls. "haul 1" and "quarry" just fit
      // the six characters.
      out << fmt::format("{:<6} {:<5} {:<32} {:<10} {:>4} {:>9} {:>8.1f}{}\n", m.label.substr(0, 6),
                         t, r.name.substr(0, 32), r.completed ? "completed" : "NOT DONE", r.hits,
                         r.timeLeft, r.gameSeconds,
                         r.problem.empty() ? "" : "  (" + r.problem + ")");
    }
  out << (bad == 0 ? "every level completed without a hit\n"
                   : fmt::format("{} run(s) not completed cleanly\n", bad));
  return bad == 0 ? 0 : 1;
}

}  // namespace hy
