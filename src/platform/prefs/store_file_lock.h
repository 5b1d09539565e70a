#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace hy {

// Exclusive ownership of a store file by one process, held through an flock on a lock file
// beside it. The kernel drops the lock when the process dies, so a crash never leaves the store
// locked.
class StoreFileLock {
 public:
  // Null, with `error` set, when another process holds the lock or the lock file cannot be made.
  static std::unique_ptr<StoreFileLock> Acquire(const std::filesystem::path& path,
                                                std::string& error);

  StoreFileLock(const StoreFileLock&) = delete;
  StoreFileLock& operator=(const StoreFileLock&) = delete;
  ~StoreFileLock();

 private:
  explicit StoreFileLock(int fd) : fd_(fd) {}

  int fd_;
};

}  // namespace hy
