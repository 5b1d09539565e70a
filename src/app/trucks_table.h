#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace hy {

// Levels bought on the three upgrade tracks of one truck.
struct UpgradeLevels {
  int engine = 0;
  int speed = 0;
  int brake = 0;
};

// What a truck does on flat ground, measured by driving it in the physics.
struct TruckFigures {
  float topSpeedMph = 0;    // full throttle from rest until the speed stops rising
  float zeroTo20s = 0;      // full throttle from rest to 20 mph
  float brakingMetres = 0;  // from 20 mph to a stop on the brake key, throttle released
};

// Drives truck `truck` of the shipped garage with `levels` bought, headless, on a fresh memory
// store: the level set-up applies the upgrades exactly as it does in a level.
TruckFigures MeasureTruck(int truck, UpgradeLevels levels);

// One line of the table.
struct TruckTableRow {
  int truck = 0;
  std::string truckName;
  int price = 0;
  std::string upgrades;  // "stock", "Engine 3", "all 10", ...
  UpgradeLevels levels;
  TruckFigures figures;
};

// For every truck: stock, each level of each track bought alone, and every track at its top.
std::vector<TruckTableRow> MeasureTrucksTable();

// Prints the table; non-zero when the garage's data cannot be read.
int RunTrucksTable(std::ostream& out, std::ostream& err);

}  // namespace hy
