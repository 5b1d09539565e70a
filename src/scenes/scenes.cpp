#include "scenes/scenes.h"

#include "platform/core/game.h"
#include "scenes/entry_menu_scene.h"
#include "scenes/garage_scene.h"
#include "scenes/haul_scene.h"
#include "scenes/parking_scene.h"
#include "scenes/trailers_scene.h"
#include "scenes/yard_scene.h"

namespace hy {

void RegisterScenes(SceneRegistry& registry) {
  registry.Register("giris", BuildEntryMenu);
  registry.Register("Yard", BuildYard);
  registry.Register("Parking", BuildParking);
  // One garage under both names the game loads; the truck's engine sound, its upgrade loader and
  // the menu camera tell the two apart by name.
  registry.Register("garaj", BuildGarage);
  registry.Register("Garage", BuildGarage);
  registry.Register("Shop", BuildCoinShop);
  // The missions: the trailer menu, the open road and the quarry.
  registry.Register("Trailers", BuildTrailers);
  registry.Register("Haul", BuildHaul);
  registry.Register("CargoDrop", BuildCargoDrop);
}

}  // namespace hy
