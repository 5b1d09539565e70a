#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace hy {

// One cargo trailer of the trailer menu, as data/trailers.json describes it.
struct TrailerSpec {
  std::string name;
  float length = 10;        // nose to tail, metres
  float height = 2.6f;      // of the load above the deck
  float mass = 4000;        // kg, with its cargo
  float kingpinToAxle = 7;  // the trailer's wheelbase: kingpin to axle
  float wheelRadius = 0.45f;
  Color color{0.9f, 0.9f, 0.9f, 1};
};

// Reads the trailer list; a missing or wrong field is a DataError naming the file and field.
std::vector<TrailerSpec> LoadTrailers(const std::filesystem::path& file);
// The four trailers of the game, read once from the game's data folder.
const std::vector<TrailerSpec>& ShippedTrailers();

}  // namespace hy
