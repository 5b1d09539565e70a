#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

// Recovery under kills. Each round damages the store the way a fault or an earlier kill
// would, with a good copy beside it, and starts a writer that recovers, saves batches of 422
// values and closes cleanly (refreshing the copy) every few batches; a kill lands anywhere in
// that, recovery included. Afterwards the store must hold every value of the last completed
// save, and the copy a whole batch no older than the one the round started from.
constexpr int kWideKeys = 420;  // with "Batch" and "Owner": 422 values a save

void WriteWideBatch(SqlitePrefStore& store, int32_t batch) {
  store.SetInt("Batch", batch);
  for (int i = 0; i < kWideKeys; ++i)
    store.SetInt(IntKey(i), batch);
  store.SetString("Owner", Owner(batch));
}

// The batch `store` holds, and how many of its 422 values disagree with it.
std::pair<int32_t, int> ReadWideBatch(const PrefStore& store) {
  int32_t batch = store.GetInt("Batch");
  int wrong = store.GetString("Owner") == Owner(batch) ? 0 : 1;
  for (int i = 0; i < kWideKeys; ++i)
    wrong += store.GetInt(IntKey(i)) == batch ? 0 : 1;
  wrong += static_cast<int>(kWideKeys + 2) - static_cast<int>(store.Entries().size());
  return {batch, wrong};
}

// Sent before the first open (the recovery), and after it, followed by how long it took (us).
constexpr int32_t kStartingAck = -3;
constexpr int32_t kOpenedAck = -2;

[[noreturn]] void RecoverAndWriteUntilKilled(const std::filesystem::path& dir, int ackFd) {
  auto send = [ackFd](int32_t value) {
    if (write(ackFd, &value, sizeof value) != sizeof value) _exit(12);
  };
  send(kStartingAck);
  for (bool first = true;; first = false) {
    auto began = std::chrono::steady_clock::now();
    SqlitePrefStore::OpenResult opened = SqlitePrefStore::Open(dir);
    if (opened.store == nullptr) _exit(10);
    if (first) {
      send(kOpenedAck);
      send(static_cast<int32_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                    std::chrono::steady_clock::now() - began)
                                    .count()));
    }
    SqlitePrefStore& store = *opened.store;
    int32_t batch = store.GetInt("Batch");
    for (int n = 0; n < 3; ++n) {
      WriteWideBatch(store, ++batch);
      if (!store.Save()) _exit(11);
      if (write(ackFd, &batch, sizeof batch) != sizeof batch) _exit(12);
    }
    if (!store.Close()) _exit(13);
  }
}

enum class Harm { kRandomBytes, kEmptied, kMissing, kFolder, kDanglingLink, kCount };

void Inflict(Harm harm, const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  for (const char* suffix : {"", "-wal", "-shm"}) {
    fs::path companion = file;
    companion += suffix;
    fs::remove_all(companion);
  }
  switch (harm) {
    case Harm::kRandomBytes: {
      std::mt19937 random(11);
      std::string bytes(16384, '\0');
      for (char& c : bytes)
        c = static_cast<char>(random());
      test::WriteBytes(file, bytes);
      break;
    }
    case Harm::kEmptied:
      test::WriteBytes(file, "");
      break;
    case Harm::kMissing:
    case Harm::kCount:
      break;
    case Harm::kFolder:
      fs::create_directory(file);
      break;
    case Harm::kDanglingLink:
      fs::create_symlink(file.parent_path() / "elsewhere" / "prefs.db", file);
      break;
  }
}

TEST(SqlitePrefStoreCrash, RecoveryIsSafeToKillAtEveryStep) {
  namespace fs = std::filesystem;
  test::TempDir dir;
  const fs::path file = dir.path() / SqlitePrefStore::kFileName;
  // More rounds on request, for a longer run by hand.
  const char* roundsText = std::getenv("HAULYARD_RECOVERY_KILL_ROUNDS");
  const int rounds = roundsText != nullptr ? std::max(1, std::atoi(roundsText)) : 60;
  const unsigned seed = 20261223;
  std::mt19937 random(seed);

  int32_t known = 0;  // the batch the store and its copy held when the round began
  {
    SqlitePrefStore::OpenResult opened = SqlitePrefStore::Open(dir.path());
    ASSERT_NE(opened.store, nullptr) << opened.error;
    WriteWideBatch(*opened.store, known);
    ASSERT_TRUE(opened.store->Close()) << opened.store->LastError();
  }
  // How long the last recovery that ran to its end took sets how late the kills come: most
  // of them within one, every fourth up to four times later, among the saves and clean closes.
  long recoveryMicros = 0;
  {
    Inflict(Harm::kRandomBytes, file);
    auto began = std::chrono::steady_clock::now();
    SqlitePrefStore::OpenResult opened = SqlitePrefStore::Open(dir.path());
    recoveryMicros = std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::steady_clock::now() - began)
                         .count();
    ASSERT_NE(opened.store, nullptr) << opened.error;
    ASSERT_EQ(ReadWideBatch(*opened.store), std::make_pair(known, 0));
    ASSERT_TRUE(opened.store->Close());
  }

  int killsDuringRecovery = 0;
  int valuesLost = 0;
  for (int round = 0; round < rounds; ++round) {
    const auto harm = static_cast<Harm>(round % static_cast<int>(Harm::kCount));
    SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round) + ", harm " +
                 std::to_string(static_cast<int>(harm)));
    Inflict(harm, file);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      RecoverAndWriteUntilKilled(dir.path(), fds[1]);
    }
    close(fds[1]);
    int32_t ack = 0;
    ASSERT_EQ(read(fds[0], &ack, sizeof ack), static_cast<ssize_t>(sizeof ack));
    ASSERT_EQ(ack, kStartingAck);
    const long latest = round % 4 == 3 ? recoveryMicros * 4 : recoveryMicros * 5 / 4;
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<long>(0, latest)(random)));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    int32_t acknowledged = -1;
    bool recovered = false;
    while (read(fds[0], &ack, sizeof ack) == sizeof ack) {
      if (ack == kOpenedAck) {
        recovered = true;
        int32_t micros = 0;
        if (read(fds[0], &micros, sizeof micros) == sizeof micros) recoveryMicros = micros;
      } else {
        acknowledged = std::max(acknowledged, ack);
      }
    }
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself with exit code " << WEXITSTATUS(status);
    killsDuringRecovery += recovered ? 0 : 1;

    SqlitePrefStore::OpenResult opened = SqlitePrefStore::Open(dir.path());
    ASSERT_NE(opened.store, nullptr) << opened.error;
    std::string report;
    ASSERT_TRUE(opened.store->CheckIntegrity(&report)) << report;
    auto [batch, wrong] = ReadWideBatch(*opened.store);
    const int32_t floor = std::max(known, acknowledged);
    // The save after the last acknowledged one may have completed before its report was sent.
    EXPECT_GE(batch, floor);
    EXPECT_LE(batch, floor + 1);
    EXPECT_EQ(wrong, 0);
    valuesLost += wrong + (batch < floor ? kWideKeys + 2 : 0);
    ASSERT_TRUE(opened.store->Close()) << opened.store->LastError();
    ASSERT_EQ(opened.store->BackupNote(), "");

    // The copy this clean close wrote, read the way a later recovery would.
    test::TempDir elsewhere;
    fs::copy_file(dir.path() / "prefs.db.bak", elsewhere.path() / SqlitePrefStore::kFileName);
    SqlitePrefStore::OpenResult copy = SqlitePrefStore::Open(elsewhere.path());
    ASSERT_NE(copy.store, nullptr) << copy.error;
    EXPECT_EQ(ReadWideBatch(*copy.store), std::make_pair(batch, 0));
    known = batch;
    if (HasFailure()) break;
  }
  std::printf("[ recovery ] %d kills, %d of them during the recovery, %d values lost\n", rounds,
              killsDuringRecovery, valuesLost);
  EXPECT_EQ(valuesLost, 0);
}

}  // namespace
}  // namespace hy
