/*
 * Checks that the garage loader accepts the shipped file and refuses damaged copies of it. Each
 * case spoils one field of a fresh copy, writes it to a temporary file and loads that, expecting a
 * DataError whose text holds both the file's path and the field's name.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "scenes/data_file.h"
#include "scenes/garage_data.h"

namespace hy {
namespace {

// The shipped garage file with one field changed; the loader must name the file and the field.
TEST(GarageData, ABadFieldIsNamedWithItsFile) {
  nlohmann::json good;
  std::ifstream(GameDataDir() / "garage.json") >> good;
  ASSERT_NO_THROW(LoadGarage(GameDataDir() / "garage.json"));
  struct Case {
    std::function<void(nlohmann::json&)> spoil;
    // The quotes are part of the text searched for, so a message about 'paint[4]' does not satisfy
    // the case that expects 'paint'.
    const char* field;
  } cases[] = {
      {[](nlohmann::json& j) { j.erase("accessories"); }, "'accessories'"},
      {[](nlohmann::json& j) { j["accessories"]["rims"].push_back(100); }, "'accessories.rims'"},
      {[](nlohmann::json& j) { j["accessories"]["horns"] = nlohmann::json::array(); },
       "'accessories.horns'"},
      {[](nlohmann::json& j) { j["accessories"]["guards"][2] = -5; }, "'accessories.guards[2]'"},
      {[](nlohmann::json& j) { j["accessories"]["roofs"][1] = 2.5; }, "'accessories.roofs[1]'"},
      {[](nlohmann::json& j) { j["paint"].erase(8); }, "'paint'"},
      {[](nlohmann::json& j) {
         j["paint"][4] = {0.5, 2, 0.1};
       },
       "'paint[4]'"},
      {[](nlohmann::json& j) { j["paint"][0] = "red"; }, "'paint[0]'"},
      {[](nlohmann::json& j) { j["upgrades"]["brake"].erase(0); }, "'upgrades.brake'"},
      {[](nlohmann::json& j) { j.erase("experienceBarMax"); }, "'experienceBarMax'"},
  };
  // The process id in the name keeps test runs at the same time from overwriting each other's
  // file.
  auto file = std::filesystem::temp_directory_path() /
              ("haulyard_garage_" + std::to_string(::getpid()) + ".json");
  for (const Case& c : cases) {
    nlohmann::json j = good;
    c.spoil(j);
    // The unnamed stream closes at the end of this statement, so the whole text is on disk before
    // the loader opens it.
    std::ofstream(file) << j.dump();
    try {
      LoadGarage(file);
      ADD_FAILURE() << "accepted a bad " << c.field;
    } catch (const DataError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find(file.string()), std::string::npos) << what;
      EXPECT_NE(what.find(c.field), std::string::npos) << what;
    }
  }
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace hy
