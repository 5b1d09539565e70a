/*
 * Picks a path from the environment without creating it. An empty or relative XDG_DATA_HOME is
 * passed over; HOME need only be non-empty.
 */
#include "app/data_dir.h"

#include <cstdlib>

namespace hy {

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
    return std::filesystem::path(xdg) / "haulyard";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "haulyard";
  return std::filesystem::current_path() / "haulyard-data";
}

}  // namespace hy
