#pragma once

#include <filesystem>
#include <vector>

#include "platform/core/math.h"

namespace hy {

// The garage's prices and colours, as data/garage.json gives them.
struct GarageSpec {
  // Accessory prices by kind; item I of a kind is entry I. The group kinds (rims, wheels,
  // stickers) hold at most eleven items, the others at most twelve.
  std::vector<int> rims, wheels, stickers, horns, guards, roofs, exhausts;
  // The paint shop's nine body colours; the trucks' colour loaders use the same table.
  std::vector<Color> paint;
  // Price of the next level by the level reached: at least ten entries each.
  std::vector<int> engine, speed, brake;
  float experienceBarMax = 2000;
};

// Reads the garage file; a missing or wrong field is a DataError naming the file and field.
GarageSpec LoadGarage(const std::filesystem::path& file);

// The garage of the game's data folder, read once.
const GarageSpec& ShippedGarage();

}  // namespace hy
