#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/prefs/prefs_test_support.h"
#include "platform/prefs/sqlite_pref_store.h"

namespace hy {
namespace {

// One save writes the batch number into all of these, of all three types: after any crash they
// must agree, or a save was not one transaction.
constexpr int kIntKeys = 17;
std::string IntKey(int i) {
  return "Key" + std::to_string(i);
}
std::string Owner(int32_t batch) {
  return "batch " + std::to_string(batch);
}
float Seconds(int32_t batch) {
  return static_cast<float>(batch) + 0.25f;
}

// The writer: from the batch it finds, saves batch after batch and reports each completed save.
[[noreturn]] void WriteBatchesUntilKilled(const std::filesystem::path& dir, int ackFd) {
  SqlitePrefStore::OpenResult opened = SqlitePrefStore::Open(dir);
  if (opened.store == nullptr) _exit(10);
  SqlitePrefStore& store = *opened.store;
  for (int32_t batch = store.GetInt("Batch") + 1;; ++batch) {
    store.SetInt("Batch", batch);
    for (int i = 0; i < kIntKeys; ++i)
      store.SetInt(IntKey(i), batch);
    store.SetFloat("Seconds", Seconds(batch));
    store.SetString("Owner", Owner(batch));
    if (!store.Save()) _exit(11);
    if (write(ackFd, &batch, sizeof batch) != sizeof batch) _exit(12);
  }
}

// Reads acknowledgements until the writer has gone; returns the highest, or `last` if none.
int32_t DrainAcks(int fd, int32_t last) {
  int32_t batch = 0;
  while (read(fd, &batch, sizeof batch) == sizeof batch)
    last = std::max(last, batch);
  return last;
}

TEST(SqlitePrefStoreCrash, EveryCompletedSaveSurvivesAKill) {
  test::TempDir dir;
  const unsigned seed = 20240611;
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMicros(0, 6000);
  constexpr int kRounds = 100;

  int32_t known = 0;  // the batch the store held after the previous round
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      WriteBatchesUntilKilled(dir.path(), fds[1]);
    }
    close(fds[1]);

    int32_t acknowledged = known;
    // Every fourth round lets the writer reach its loop before the kill; the others may also
    // hit it while it opens, creates or recovers the file.
    if (round % 4 == 0) {
      int32_t first = 0;
      ASSERT_EQ(read(fds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first))
          << "the writer died before its first save";
      acknowledged = first;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    acknowledged = DrainAcks(fds[0], acknowledged);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself with exit code " << WEXITSTATUS(status);

    SqlitePrefStore::OpenResult opened = SqlitePrefStore::Open(dir.path());
    ASSERT_NE(opened.store, nullptr) << opened.error;
    EXPECT_TRUE(opened.messages.empty()) << opened.messages.front();
    SqlitePrefStore& store = *opened.store;
    std::string report;
    ASSERT_TRUE(store.CheckIntegrity(&report)) << report;

    const int32_t batch = store.GetInt("Batch");
    // The save after the last acknowledged one may have completed before its report was sent.
    ASSERT_GE(batch, acknowledged);
    ASSERT_LE(batch, acknowledged + 1);
    if (batch == 0) {
      EXPECT_TRUE(store.Entries().empty());
    } else {
      for (int i = 0; i < kIntKeys; ++i)
        ASSERT_EQ(store.GetInt(IntKey(i)), batch) << IntKey(i);
      ASSERT_EQ(store.GetFloat("Seconds"), Seconds(batch));
      ASSERT_EQ(store.GetString("Owner"), Owner(batch));
      ASSERT_EQ(store.Entries().size(), static_cast<size_t>(kIntKeys + 3));
    }
    known = batch;
  }
}

}  // namespace
}  // namespace hy
