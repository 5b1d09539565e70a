#pragma once

#include <filesystem>
#include <string>

// The file-system side of keeping a store safe: moving an unreadable file aside instead of
// deleting it, and putting copies in place so that a crash leaves either the old file or the
// new one, never half of one.
namespace hy::store_files {

// Renames `file` and its SQLite companions (-wal, -shm) to `<file>.corrupt-YYYYMMDD-HHMMSS`
// (UTC; a counter is added when the name is taken), so the moved file still opens with its
// journal. Returns the new path of the main file, or an empty path with `error` set.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& error);

// Copies `from` to a new file `to` and flushes it to disk. Fails if `to` exists.
bool CopyDurably(const std::filesystem::path& from, const std::filesystem::path& to,
                 std::string& error);

// Flushes `file` to disk, then renames it over `to` and flushes the folder entry.
bool ReplaceDurably(const std::filesystem::path& file, const std::filesystem::path& to,
                    std::string& error);

}  // namespace hy::store_files
