#include "scenes/scenes.h"

#include "platform/core/game.h"
#include "scenes/entry_menu_scene.h"
#include "scenes/garage_scene.h"
#include "scenes/menu_panels.h"
#include "scenes/parking_scene.h"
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
  registry.Register("Register", BuildRegister);
}

}  // namespace hy
