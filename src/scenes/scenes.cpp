#include "scenes/scenes.h"

#include "platform/core/game.h"
#include "platform/core/scene.h"
#include "scenes/entry_menu_scene.h"
#include "scenes/garage_scene.h"
#include "scenes/haul_scene.h"
#include "scenes/menu_panels.h"
#include "scenes/parking_scene.h"
#include "scenes/trailers_scene.h"
#include "scenes/yard_scene.h"
#include "state/first_run_seed.h"

namespace hy {

namespace {

// Any scene can be the first one on a fresh or wiped store (`--scene garaj`, the coin shop's
// developer wipe, then its way back to the garage), so the first-run seed runs before a scene
// is built, ahead of every component that reads the store.
void SeedBeforeEveryScene(SceneRegistry& registry) {
  for (const std::string& name : registry.names()) {
    SceneBuilder build = *registry.Find(name);
    registry.Register(name, [build](Scene& scene) {
      SeedFirstRun(scene.game().prefs());
      build(scene);
    });
  }
}

}  // namespace

void RegisterScenes(SceneRegistry& registry) {
  registry.Register("giris", BuildEntryMenu);
  registry.Register("Yard", BuildYard);
  registry.Register("Parking", BuildParking);
  // One garage under both names the game loads; the truck's engine sound, its upgrade loader and
  // the menu camera tell the two apart by name.
  registry.Register("garaj", BuildGarage);
  registry.Register("Garage", BuildGarage);
  registry.Register("Shop", BuildCoinShop);
  registry.Register("Register", BuildRegister);
  // The missions: the trailer menu, the open road and the quarry.
  registry.Register("Trailers", BuildTrailers);
  registry.Register("Haul", BuildHaul);
  registry.Register("CargoDrop", BuildCargoDrop);
  // Last, so that it covers every scene registered above.
  SeedBeforeEveryScene(registry);
}

}  // namespace hy
