#pragma once

#include <memory>
#include <string>
#include <vector>

#include "garage/t_shop.h"
#include "scenes/garage_data.h"
#include "scenes/truck_data.h"

namespace hy {

class AudioClip;
class GameObject;
struct ModelPicture;

// Fits every accessory the garage sells to a truck being built (rims, tyres, stickers, horns,
// guards, roof items, exhausts) as geometry, with the display components that show the stored
// item of each kind. Wants the truck's wheel models already built.
void AddAccessories(GameObject& root, const TruckSpec& spec, int index, const GarageSpec& garage);

// What the shop calls an item: "RIM 3", "TYRE 2", and for the items that are nothing to see
// "STOCK TYRE", "NO STICKER", "NO GUARD", "PLAIN ROOF".
std::string AccessoryName(ItemType kind, int item);

// The shop's picture of an item as it sits on a truck of `spec`: its own meshes (a rim or a
// tyre band on its tyre, a sticker on a panel of the load box), seen from where the item reads
// best and framed from its bounds to fill the square, whatever its size. Null for an item that
// is nothing to see (no sticker, no guard, the plain roof).
std::shared_ptr<ModelPicture> AccessoryPicture(ItemType kind, int item, const TruckSpec& spec);

// One horn sound per horn item: horn 0 is the game's own air horn, the others are it pitched
// up or down.
const std::vector<std::shared_ptr<AudioClip>>& HornClips();

}  // namespace hy
