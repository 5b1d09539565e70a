#pragma once

#include <memory>
#include <vector>

#include "scenes/garage_data.h"
#include "scenes/truck_data.h"

namespace hy {

class AudioClip;
class GameObject;

// Fits every accessory the garage sells to a truck being built (rims, tyres, stickers, horns,
// guards, roof items, exhausts) as geometry, with the display components that show the stored
// item of each kind. Wants the truck's wheel models already built.
void AddAccessories(GameObject& root, const TruckSpec& spec, int index, const GarageSpec& garage);

// One horn sound per horn item: horn 0 is the game's own air horn, the others are it pitched
// up or down.
const std::vector<std::shared_ptr<AudioClip>>& HornClips();

}  // namespace hy
