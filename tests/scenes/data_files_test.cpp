#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "scenes/data_file.h"
#include "scenes/garage_data.h"
#include "scenes/level_data.h"
#include "scenes/truck_data.h"

namespace hy {
namespace {

enum class Kind { Level, Trucks, Garage };

std::filesystem::path ShippedFile(Kind kind) {
  switch (kind) {
    case Kind::Level:
      return GameDataDir() / "levels" / "level12.json";
    case Kind::Trucks:
      return GameDataDir() / "trucks.json";
    case Kind::Garage:
      return GameDataDir() / "garage.json";
  }
  return {};
}

void Load(Kind kind, const std::filesystem::path& file) {
  switch (kind) {
    case Kind::Level:
      LoadLevel(file);
      break;
    case Kind::Trucks:
      LoadTrucks(file);
      break;
    case Kind::Garage:
      LoadGarage(file);
      break;
  }
}

// The shipped file of `kind` with the value at `pointer` written as the literal text `literal`
// (so that numbers no JSON value can hold, such as 1e400, reach the loader as a player's file
// would carry them).
std::filesystem::path Spoiled(Kind kind, const std::string& pointer, const std::string& literal) {
  nlohmann::json doc;
  std::ifstream(ShippedFile(kind)) >> doc;
  doc[nlohmann::json::json_pointer(pointer)] = "@@spoiled@@";
  std::string text = doc.dump(2);
  text.replace(text.find("\"@@spoiled@@\""), 13, literal);
  auto file = std::filesystem::temp_directory_path() /
              ("haulyard_data_" + std::to_string(::getpid()) + ".json");
  std::ofstream(file) << text;
  return file;
}

// Every number of every data file is range-checked before it is narrowed: an extreme value
// never crashes, wraps or turns into infinity, and the message names the file, the field and
// the range the field allows.
TEST(DataFiles, ExtremeNumbersAreRejectedWithFileFieldAndRange) {
  struct Case {
    Kind kind;
    std::string pointer, literal;
    std::string field, range;
  } cases[] = {
      // Beyond a double: the parser's own overflow, once uncaught.
      {Kind::Level, "/rewards/0", "1e400", "'rewards[0]'", "from 0 to 1000000"},
      {Kind::Trucks, "/trucks/2/mass", "1e400", "'trucks[2].mass'", "from 500 to 60000"},
      {Kind::Trucks, "/trucks/0/maxSpeed/3", "-1e400", "'trucks[0].maxSpeed[3]'", "from 1 to 300"},
      {Kind::Garage, "/upgrades/speed/4", "1e400", "'upgrades.speed[4]'", "from 0 to 100000000"},
      {Kind::Garage, "/paint/2/1", "1E+999", "'paint[2]'", "from 0 to 1"},
      // Whole numbers past an int: once wrapped (4294982296 read as 15000) or cast undefined.
      {Kind::Trucks, "/trucks/1/price", "4294982296", "'trucks[1].price'", "from 0 to 100000000"},
      {Kind::Level, "/timeLimitMinutes", "4294967297", "'timeLimitMinutes'", "from 0 to 60"},
      {Kind::Level, "/rewards/1", "2147483647", "'rewards[1]'", "whole number from 0 to 1000000"},
      {Kind::Level, "/rewards/2", "3000000000.0", "'rewards[2]'", "from 0 to 1000000"},
      {Kind::Level, "/rewards/3", "-9223372036854775808", "'rewards[3]'", "from 0 to 1000000"},
      {Kind::Garage, "/accessories/horns/1", "18446744073709551615", "'accessories.horns[1]'",
       "from 0 to 100000000"},
      {Kind::Level, "/rewards/0", "2.5", "'rewards[0]'", "whole number"},
      // Beyond a float: once read as infinity.
      {Kind::Level, "/spawns/0/at/0", "1e39", "'spawns[0].at[0]'", "from -1000 to 1000"},
      {Kind::Level, "/bay/heading", "-1e300", "'bay.heading'", "from -360 to 360"},
      {Kind::Level, "/path/0/points/0/1", "1e39", "'path[0].points[0][1]'", "from -1000 to 1000"},
      {Kind::Level, "/path/1/speed", "1e39", "'path[1].speed'", "from 0.5 to 30"},
      {Kind::Trucks, "/trucks/4/enginePower/10", "1e39", "'trucks[4].enginePower[10]'",
       "from 0 to 1000000"},
      {Kind::Trucks, "/trucks/3/size/2", "1e39", "'trucks[3].size[2]'", "from 0.5 to 30"},
      {Kind::Trucks, "/trucks/0/gearsPower/0", "-1", "'trucks[0].gearsPower[0]'", "from 0 to 10"},
      {Kind::Garage, "/experienceBarMax", "1e39", "'experienceBarMax'", "from 1 to 1000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer + " = " + c.literal);
    auto file = Spoiled(c.kind, c.pointer, c.literal);
    try {
      Load(c.kind, file);
      ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find(file.string()), std::string::npos) << what;
      EXPECT_NE(what.find(c.field), std::string::npos) << what;
      EXPECT_NE(what.find(c.range), std::string::npos) << what;
    }
    std::filesystem::remove(file);
  }
}

// The edges of each range are still good values, and a whole number written with a fraction
// of zero is a whole number.
TEST(DataFiles, ValuesAtTheEdgesOfTheirRangesReadExactly) {
  auto file = Spoiled(Kind::Trucks, "/trucks/1/price", "100000000");
  EXPECT_EQ(LoadTrucks(file)[1].price, 100000000);
  file = Spoiled(Kind::Trucks, "/trucks/1/price", "15000.0");
  EXPECT_EQ(LoadTrucks(file)[1].price, 15000);
  file = Spoiled(Kind::Level, "/rewards/0", "1000000");
  EXPECT_EQ(LoadLevel(file).rewards[0], 1000000);
  file = Spoiled(Kind::Level, "/timeLimitMinutes", "60");
  EXPECT_EQ(LoadLevel(file).timeLimitMinutes, 60);
  file = Spoiled(Kind::Level, "/bay/heading", "-360");
  EXPECT_FLOAT_EQ(LoadLevel(file).bay.heading, -360);
  std::filesystem::remove(file);
}

// A file with more overflowing numbers than is worth re-reading still ends in one message.
TEST(DataFiles, AFileFullOfOverflowsGivesOneMessage) {
  auto file = std::filesystem::temp_directory_path() /
              ("haulyard_data_many_" + std::to_string(::getpid()) + ".json");
  std::string list;
  for (int i = 0; i < 200; ++i)
    list += (i ? ",1e400" : "1e400");
  std::ofstream(file) << "{\"trucks\": [" << list << "]}";
  try {
    LoadTrucks(file);
    ADD_FAILURE() << "accepted";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
  }
  std::filesystem::remove(file);
}

// A folder where a data file should be, or bytes that are no text at all, end in one message
// naming the path, for every kind of file.
TEST(DataFiles, AFolderOrGarbageInPlaceOfAFileIsOneMessage) {
  auto base =
      std::filesystem::temp_directory_path() / ("haulyard_data_bad_" + std::to_string(::getpid()));
  std::filesystem::create_directories(base / "folder.json");
  std::string garbage;
  for (int i = 0; i < 4096; ++i)
    garbage += static_cast<char>((i * 7919) % 256);
  std::ofstream(base / "garbage.json", std::ios::binary) << garbage;
  for (Kind kind : {Kind::Level, Kind::Trucks, Kind::Garage})
    for (const char* name : {"folder.json", "garbage.json", "missing.json"}) {
      auto file = base / name;
      SCOPED_TRACE(file.string());
      try {
        Load(kind, file);
        ADD_FAILURE() << "accepted";
      } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
      }
    }
  std::filesystem::remove_all(base);
}

}  // namespace
}  // namespace hy
