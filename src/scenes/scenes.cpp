#include "scenes/scenes.h"

#include "platform/core/game.h"
#include "scenes/entry_menu_scene.h"
#include "scenes/parking_scene.h"
#include "scenes/yard_scene.h"

namespace hy {

void RegisterScenes(SceneRegistry& registry) {
  registry.Register("giris", BuildEntryMenu);
  registry.Register("Yard", BuildYard);
  registry.Register("Parking", BuildParking);
}

}  // namespace hy
