#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace hy {

// One truck of the garage, as data/trucks.json describes it.
struct TruckSpec {
  std::string name;
  int price = 0;
  float mass = 6000;            // kg
  Vec3 size{2.5f, 3.2f, 7.5f};  // width, height, length of the body, metres
  float wheelbase = 4.6f;       // front to rear axle
  float track = 2.1f;           // left to right wheel centres
  float wheelRadius = 0.5f;
  Color color{0.8f, 0.1f, 0.1f, 1};  // body paint before the garage's paint shop
  Color cabColor{0.9f, 0.9f, 0.92f, 1};
  std::vector<float> gearsPower;  // one per gear
  float nextGearSpeed = 300;
  float maxSteer = 43;
  float fuelCapacity = 120;  // litres in the tank of the mission scenes' vehicle
  // Upgrade tables, indexed by the bought level (0 = nothing bought).
  std::vector<float> enginePower;
  std::vector<float> maxSpeed;
  std::vector<float> brakePower;
};

// Top speed in whole mph, stock and with every speed upgrade bought. Past its maxSpeed entry a
// truck's drag rises, so on flat ground it settles within a tenth of a mph of that entry (what
// `haulyard trucks table` measures).
int StockTopSpeed(const TruckSpec& truck);
int UpgradedTopSpeed(const TruckSpec& truck);

// Reads the truck list; a missing or wrong field is a DataError naming the file and field.
std::vector<TruckSpec> LoadTrucks(const std::filesystem::path& file);

}  // namespace hy
