#pragma once

#include <filesystem>

namespace hy {

// Where saves live unless --data-dir says otherwise: $XDG_DATA_HOME/haulyard, else
// ~/.local/share/haulyard, else ./haulyard-data.
std::filesystem::path DefaultDataDir();

}  // namespace hy
