/*
 * Resolves the data folder by an ordered search in which the first match wins.
 */
#include "scenes/data_file.h"

#include <cstdlib>
#include <system_error>

namespace hy {

std::filesystem::path GameDataDir() {
  if (const char* env = std::getenv("HAULYARD_GAME_DATA"); env && *env) return env;
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // The climb stops two levels up: /a/b/c/game tries /a/b/c/data, /a/b/data, then /a/data, and
    // trucks.json must be there.
    for (auto dir : {exe.parent_path() / "data", exe.parent_path().parent_path() / "data",
                     exe.parent_path().parent_path().parent_path() / "data"})
      if (std::filesystem::exists(dir / "trucks.json", ec)) return dir;
  }
  return std::filesystem::path(HAULYARD_SOURCE_DIR) / "data";
}

}  // namespace hy
