/*
 * Reads the truck list from JSON into TruckSpec values, checking each field against a range, and
 * answers two questions about a truck's top speed. Errors carry the file and the entry's index, as
 * in trucks[2]. Unlike the trailer list, this one may have any length above zero.
 */
#include "scenes/truck_data.h"

#include <cmath>

#include "scenes/json_fields.h"

namespace hy {

std::vector<TruckSpec> LoadTrucks(const std::filesystem::path& file) {
  using json_fields::Fields;
  nlohmann::json doc = json_fields::ReadJsonFile(file);
  Fields root(doc, file.string(), "");
  const auto& list = root.Get("trucks");
  if (!list.is_array() || list.empty()) root.Fail("trucks", "must be a non-empty list");
  std::vector<TruckSpec> trucks;
  for (size_t i = 0; i < list.size(); ++i) {
    Fields f(list[i], file.string(), "trucks[" + std::to_string(i) + "]");
    TruckSpec t;
    t.name = f.Text("name");
    t.price = f.Integer("price", 0, 100000000);
    t.mass = f.Number("mass", 500, 60000);
    t.size = f.Vector("size", 0.5f, 30);
    t.wheelbase = f.Number("wheelbase", 1, 20);
    t.track = f.Number("track", 1, 4);
    t.wheelRadius = f.Number("wheelRadius", 0.2f, 1.5f);
    t.color = f.Colour("color");
    // Optional, as is fuelCapacity below: when the field is absent, the default in TruckSpec
    // stands.
    if (f.Has("cabColor")) t.cabColor = f.Colour("cabColor");
    t.gearsPower = f.Numbers("gearsPower", 1, 0, 10);
    t.nextGearSpeed = f.Number("nextGearSpeed", 10, 1000);
    t.maxSteer = f.Number("maxSteer", 5, 60);
    if (f.Has("fuelCapacity")) t.fuelCapacity = f.Number("fuelCapacity", 10, 2000);
    t.enginePower = f.Numbers("enginePower", 1, 0, 1e6f);
    t.maxSpeed = f.Numbers("maxSpeed", 1, 1, 300);
    t.brakePower = f.Numbers("brakePower", 1, 0, 1e6f);
    trucks.push_back(std::move(t));
  }
  return trucks;
}

int StockTopSpeed(const TruckSpec& truck) {
  // The first entry is the speed before upgrades. An empty list gives 0, since front() on it would
  // be undefined; 89.5 rounds to 90.
  return truck.maxSpeed.empty() ? 0 : static_cast<int>(std::lround(truck.maxSpeed.front()));
}

int UpgradedTopSpeed(const TruckSpec& truck) {
  // The last entry is the fully upgraded speed, so a list of one gives the same answer as
  // StockTopSpeed.
  return truck.maxSpeed.empty() ? 0 : static_cast<int>(std::lround(truck.maxSpeed.back()));
}

}  // namespace hy
