#include "platform/prefs/store_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

#include <fmt/format.h>

namespace hy::store_files {

namespace fs = std::filesystem;

namespace {

bool Sync(const fs::path& path, int flags, std::string& error) {
  int fd = open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) {
    error = fmt::format("cannot open {}: {}", path.string(), std::strerror(errno));
    return false;
  }
  bool ok = fsync(fd) == 0;
  if (!ok) error = fmt::format("cannot flush {}: {}", path.string(), std::strerror(errno));
  close(fd);
  return ok;
}

bool SyncFolderOf(const fs::path& file, std::string& error) {
  fs::path folder = file.parent_path();
  return Sync(folder.empty() ? fs::path(".") : folder, O_RDONLY | O_DIRECTORY, error);
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
  return buffer;
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
  fs::path result = file;
  result += suffix;
  return result;
}

}  // namespace

fs::path MoveAside(const fs::path& file, std::string& error) {
  std::string base = ".corrupt-" + UtcStamp();
  fs::path target = WithSuffix(file, base);
  std::error_code ec;
  // Two corrupt files within one second must not overwrite each other.
  for (int n = 2; fs::exists(target, ec) || fs::exists(WithSuffix(target, "-wal"), ec); ++n) {
    target = WithSuffix(file, fmt::format("{}-{}", base, n));
  }
  fs::rename(file, target, ec);
  if (ec) {
    error = fmt::format("cannot move {} aside: {}", file.string(), ec.message());
    return {};
  }
  // A stale journal left beside the file would be replayed into whatever takes its place.
  for (const char* companion : {"-wal", "-shm"}) {
    fs::path from = WithSuffix(file, companion);
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, WithSuffix(target, companion), ec);
    if (ec) {
      error = fmt::format("cannot move {} aside: {}", from.string(), ec.message());
      return {};
    }
  }
  std::string syncError;
  SyncFolderOf(file, syncError);  // the renames are done; a failed flush only weakens them
  return target;
}

bool CopyDurably(const fs::path& from, const fs::path& to, std::string& error) {
  std::error_code ec;
  if (!fs::copy_file(from, to, fs::copy_options::none, ec)) {
    error = fmt::format("cannot copy {} to {}: {}", from.string(), to.string(), ec.message());
    return false;
  }
  return Sync(to, O_RDONLY, error) && SyncFolderOf(to, error);
}

bool ReplaceDurably(const fs::path& file, const fs::path& to, std::string& error) {
  if (!Sync(file, O_RDONLY, error)) return false;
  std::error_code ec;
  fs::rename(file, to, ec);
  if (ec) {
    error = fmt::format("cannot rename {} to {}: {}", file.string(), to.string(), ec.message());
    return false;
  }
  return SyncFolderOf(to, error);
}

}  // namespace hy::store_files
