#include "platform/prefs/store_file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include <fmt/format.h>

namespace hy {

namespace {

// The owner writes its pid into the lock file so a refused opener can say who holds it.
std::string ReadOwner(int fd) {
  char buffer[32] = {};
  ssize_t n = pread(fd, buffer, sizeof buffer - 1, 0);
  if (n <= 0) return {};
  long pid = 0;
  auto [end, ec] = std::from_chars(buffer, buffer + n, pid);
  if (ec != std::errc() || pid <= 0) return {};
  (void)end;
  return fmt::format(" (pid {})", pid);
}

}  // namespace

std::unique_ptr<StoreFileLock> StoreFileLock::Acquire(const std::filesystem::path& path,
                                                      std::string& error) {
  // O_CLOEXEC: a program we start must not inherit, and so keep, our ownership.
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = fmt::format("cannot create the lock file {}: {}", path.string(), std::strerror(errno));
    return nullptr;
  }
  int rc;
  do {
    rc = flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    int lockErrno = errno;
    if (lockErrno == EWOULDBLOCK) {
      error = fmt::format("the preference store is in use by another Haulyard process{} (lock {})",
                          ReadOwner(fd), path.string());
    } else {
      error = fmt::format("cannot lock {}: {}", path.string(), std::strerror(lockErrno));
    }
    close(fd);
    return nullptr;
  }
  std::string pid = std::to_string(getpid());
  // Best effort: the pid only improves the message another opener prints.
  if (ftruncate(fd, 0) == 0) {
    [[maybe_unused]] ssize_t written = pwrite(fd, pid.data(), pid.size(), 0);
  }
  return std::unique_ptr<StoreFileLock>(new StoreFileLock(fd));
}

StoreFileLock::~StoreFileLock() {
  // Closing the last descriptor releases the flock.
  close(fd_);
}

}  // namespace hy
