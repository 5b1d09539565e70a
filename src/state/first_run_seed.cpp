#include "state/first_run_seed.h"

#include "platform/prefs/pref_store.h"
#include "state/store_keys.h"

namespace hy {

bool SeedFirstRun(PrefStore& p, int32_t startingCoins) {
  if (p.GetInt(keys::kFirstRun) == keys::kYes) return false;
  // All of it lands in one commit (the store commits between frames), in the order the game
  // has always written it.
  p.SetInt(keys::kFirstRun, keys::kYes);
  p.SetInt("CarLevelNum", 1);
  p.SetInt("BusLevelNum", 1);
  p.SetInt(keys::kTruckLevelNum, 1);
  p.SetInt("TruckColor0", 0);
  p.SetInt("TruckColor1", 1);
  p.SetInt("AmbientSound", keys::kYes);
  p.SetInt("Sea", keys::kYes);
  p.SetInt("Car0", keys::kYes);
  p.SetInt("Bus0", keys::kYes);
  p.SetInt("Truck0", keys::kYes);
  p.SetInt(keys::kCoins, startingCoins);
  p.SetInt(keys::kLevelXP, 1);
  for (int t = 0; t <= 9; ++t)
    for (const char* kind : {"Ring0", "Exhaust0", "Guard0", "Horn0", "Roof0"})
      p.SetInt(keys::PerTruck(t, kind), keys::kYes);
  // The store may now hold fewer keys than its last good copy (after a wipe), on purpose: the
  // copy may follow it.
  p.NoteSeeded();
  return true;
}

}  // namespace hy
