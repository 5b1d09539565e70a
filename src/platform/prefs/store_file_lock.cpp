#include "platform/prefs/store_file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

namespace hy {

namespace fs = std::filesystem;

namespace {

// Whether process `pid` has the file `mine` open: its descriptors, followed, are that file.
bool HasOpen(long pid, const struct stat& mine) {
  std::error_code ec;
  for (fs::directory_iterator it(fmt::format("/proc/{}/fd", pid), ec), end; !ec && it != end;
       it.increment(ec)) {
    struct stat theirs {};
    if (stat(it->path().c_str(), &theirs) == 0 && theirs.st_dev == mine.st_dev &&
        theirs.st_ino == mine.st_ino) {
      return true;
    }
  }
  return false;
}

// Who holds the flock on the file open as `fd`, as " (pid N, name)", or empty when that is not
// known for sure. A pid written into the lock file goes stale when its writer dies and another
// program takes the lock; the kernel's lock table names the process that took the lock, which
// may have gone too while a child it forked keeps the lock, so a pid is only named when that
// process still has the file open.
std::string Holder(int fd) {
  struct stat mine {};
  if (fstat(fd, &mine) != 0) return {};
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    // "1: FLOCK  ADVISORY  WRITE 4242 fe:00:10953485 0 EOF"; waiters are marked "->".
    std::istringstream fields(line);
    std::string id, kind, mode, access, pidText, where;
    if (!(fields >> id >> kind) || kind != "FLOCK") continue;
    if (!(fields >> mode >> access >> pidText >> where)) continue;
    size_t lastColon = where.rfind(':');
    if (lastColon == std::string::npos) continue;
    unsigned long long inode = 0;
    auto inodeEnd = where.data() + where.size();
    if (std::from_chars(where.data() + lastColon + 1, inodeEnd, inode).ec != std::errc() ||
        inode != static_cast<unsigned long long>(mine.st_ino)) {
      continue;
    }
    long pid = 0;
    auto [end, ec] = std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid);
    if (ec != std::errc() || pid <= 0 || !HasOpen(pid, mine)) continue;
    std::string name;
    std::getline(std::ifstream(fmt::format("/proc/{}/comm", pid)), name);
    return name.empty() ? fmt::format(" (pid {})", pid) : fmt::format(" (pid {}, {})", pid, name);
  }
  return {};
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
      fs::path folder = path.parent_path();
      error = fmt::format("the data folder {} is in use by another program{}: it holds the lock {}",
                          folder.empty() ? "." : folder.string(), Holder(fd), path.string());
    } else {
      error = fmt::format("cannot lock {}: {}", path.string(), std::strerror(lockErrno));
    }
    close(fd);
    return nullptr;
  }
  // Earlier builds wrote their pid here; it would only go stale.
  [[maybe_unused]] int truncated = ftruncate(fd, 0);
  return std::unique_ptr<StoreFileLock>(new StoreFileLock(fd));
}

StoreFileLock::~StoreFileLock() {
  // Closing the last descriptor releases the flock.
  close(fd_);
}

}  // namespace hy
