#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace hy {

// A data file that cannot be used: the message names the file and the field.
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The folder of the game's shipped data (levels, trucks, prices): $HAULYARD_GAME_DATA, else
// `data` beside the program's folder, else the source tree it was built from.
std::filesystem::path GameDataDir();

}  // namespace hy
