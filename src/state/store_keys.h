#pragma once

#include <string>

// Keys of the saved game that several folders share. A composed key is rebuilt at every
// access by joining its literal parts with the plain decimal index.
namespace hy::keys {

inline constexpr const char* kCoins = "Coins";
inline constexpr const char* kFirstRun = "FirstRun";
inline constexpr const char* kLevelXP = "LevelXP";
inline constexpr const char* kTruckID = "TruckID";
inline constexpr const char* kTruckLevelID = "TruckLevelID";
inline constexpr const char* kTruckLevelNum = "TruckLevelNum";

// 3 marks owned, unlocked, on or done for the garage, level and settings keys.
inline constexpr int kYes = 3;
// 1 marks the flags of the game's own menus.
inline constexpr int kMenuYes = 1;

// "Truck" + 2 gives Truck2.
inline std::string Indexed(const std::string& prefix, int index) {
  return prefix + std::to_string(index);
}
// 2 + "Ring" + 4 gives 2Ring4; 2 + "RingID" gives 2RingID.
inline std::string PerTruck(int truck, const std::string& literal) {
  return std::to_string(truck) + literal;
}
inline std::string PerTruck(int truck, const std::string& literal, int item) {
  return std::to_string(truck) + literal + std::to_string(item);
}

}  // namespace hy::keys
