/*
 * Moves store files out of the way or into place by renaming within the same folder, then flushing
 * that folder so the new names survive a power loss. The two move-aside functions pick a free
 * stamped name and carry the SQLite journals along with it. Restoring copies to a temporary
 * sibling, then hands it to the same flush-and-rename step that other callers can use directly. No
 * state is kept between calls; failures come back through `error`, which successful calls leave
 * untouched.
 */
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

// Opens the path afresh because fsync acts on the file, not on the descriptor that wrote it.
// `flags` lets the same code flush a folder.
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
  // A bare name such as `prefs.db` has an empty parent path, which open() would reject, so "."
  // stands in.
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
  // `+=` appends without a separator, giving `prefs.db-wal`; `/=` would give `prefs.db/-wal`.
  result += suffix;
  return result;
}

// Whether anything, even a dangling link, has this name.
bool Taken(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// `<file><kind>-STAMP`, with a counter when that name, or a companion of it, is taken: two
// files moved aside within one second must not overwrite each other.
fs::path FreeName(const fs::path& file, const std::string& kind) {
  std::string base = kind + UtcStamp();
  fs::path target = WithSuffix(file, base);
  auto taken = [](const fs::path& candidate) {
    if (Taken(candidate)) return true;
    for (const char* companion : kCompanions)
      if (Taken(WithSuffix(candidate, companion))) return true;
    return false;
  };
  for (int n = 2; taken(target); ++n)
    target = WithSuffix(file, fmt::format("{}-{}", base, n));
  return target;
}

}  // namespace

fs::path MoveAside(const fs::path& file, std::string& error) {
  fs::path target = FreeName(file, ".corrupt-");
  std::error_code ec;
  fs::rename(file, target, ec);
  if (ec) {
    error = fmt::format("cannot move {} aside: {}", file.string(), ec.message());
    return {};
  }
  // A stale journal left beside the file would be replayed into whatever takes its place.
  for (const char* companion : kCompanions) {
    fs::path from = WithSuffix(file, companion);
    if (!Taken(from)) continue;
    fs::rename(from, WithSuffix(target, companion), ec);
    if (ec) {
      // The main file has already been moved by now, so an empty result does not mean that nothing
      // changed.
      error = fmt::format("cannot move {} aside: {}", from.string(), ec.message());
      return {};
    }
  }
  std::string syncError;
  SyncFolderOf(file, syncError);  // the renames are done; a failed flush only weakens them
  return target;
}

std::vector<fs::path> MoveOrphansAside(const fs::path& file, std::string& error) {
  std::vector<fs::path> moved;
  fs::path target;
  for (const char* companion : kCompanions) {
    fs::path from = WithSuffix(file, companion);
    if (!Taken(from)) continue;
    // Chosen once, at the first companion found, so both journals share one base name; a second
    // call would see the first journal's new name as taken and split the pair.
    if (target.empty()) target = FreeName(file, ".orphan-");
    std::error_code ec;
    fs::rename(from, WithSuffix(target, companion), ec);
    if (ec) {
      error = fmt::format("cannot move {} aside: {}", from.string(), ec.message());
      return {};
    }
    moved.push_back(WithSuffix(target, companion));
  }
  if (!moved.empty()) {
    std::string syncError;
    SyncFolderOf(file, syncError);
  }
  return moved;
}

bool RestoreDurably(const fs::path& from, const fs::path& to, std::string& error) {
  const fs::path partial = WithSuffix(to, ".restore");
  std::error_code ec;
  if (!fs::copy_file(from, partial, fs::copy_options::overwrite_existing, ec)) {
    error = fmt::format("cannot copy {} to {}: {}", from.string(), partial.string(), ec.message());
    // `ec` is reused here, so the message has to be built first.
    fs::remove(partial, ec);
    return false;
  }
  if (!ReplaceDurably(partial, to, error)) {
    // If just the folder flush failed, the rename has already happened: `to` is in place, and this
    // removes nothing.
    fs::remove(partial, ec);
    return false;
  }
  return true;
}

void RemoveLeftovers(const fs::path& file) {
  for (const char* suffix : {".restore", ".bak-new"}) {
    std::error_code ec;
    fs::remove(WithSuffix(file, suffix), ec);
  }
}

bool ReplaceDurably(const fs::path& file, const fs::path& to, std::string& error) {
  // The contents must reach the disk before the rename; otherwise a power loss could leave `to`
  // naming incomplete data.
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
