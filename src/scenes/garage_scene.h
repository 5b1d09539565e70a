#pragma once

namespace hy {

class Scene;

// The garage, loaded as "garaj" and as "Garage": the truck carousel on its display point, the
// accessory, paint and upgrade shops, level select, statistics and the orbit camera.
void BuildGarage(Scene& scene);

// The coin shop "Shop": the wallet's grants on its buttons and the way back to the garage.
void BuildCoinShop(Scene& scene);

}  // namespace hy
