#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The file-system side of keeping a store safe: moving an unreadable file aside instead of
// deleting it, and putting copies in place so that a crash leaves either the old file or the
// new one, never half of one.
namespace hy::store_files {

// The SQLite companions of a store file, in the order they are moved.
inline constexpr const char* kCompanions[] = {"-wal", "-shm"};

// Renames `file` (whatever it is: a file, a folder, a link) and its SQLite companions (-wal,
// -shm) to `<file>.corrupt-YYYYMMDD-HHMMSS` (UTC; a counter is added when the name is taken), so
// the moved file still opens with its journal. The main file goes first: a kill in between
// leaves companions without their file, which MoveOrphansAside then takes away. Returns the new
// path of the main file, or an empty path with `error` set.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& error);

// Renames companions found without their main `file` to `<file>.orphan-YYYYMMDD-HHMMSS-wal`
// (and -shm): a journal beside a new file would be replayed into it. Returns the new paths;
// an empty result with `error` set when a rename failed.
std::vector<std::filesystem::path> MoveOrphansAside(const std::filesystem::path& file,
                                                    std::string& error);

// Puts a copy of `from` at `to`, which must not exist: the bytes go to `<to>.restore` first and
// are renamed into place once flushed, so `to` is either absent or complete. A `<to>.restore`
// left by a crash is what RemoveLeftovers clears.
bool RestoreDurably(const std::filesystem::path& from, const std::filesystem::path& to,
                    std::string& error);

// Removes the half-written files a crash can leave beside `file`: `<file>.restore` and
// `<file>.bak-new`. Neither is ever renamed into place unfinished.
void RemoveLeftovers(const std::filesystem::path& file);

// Flushes `file` to disk, then renames it over `to` and flushes the folder entry.
bool ReplaceDurably(const std::filesystem::path& file, const std::filesystem::path& to,
                    std::string& error);

}  // namespace hy::store_files
