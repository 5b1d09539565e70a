#include "platform/prefs/sqlite_pref_store.h"

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/prefs/prefs_test_support.h"

namespace hy {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::RunInChild;
using test::WriteBytes;

// Files are compared whole, but a mismatch is reported by size only: they are binary and large.
::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "the bytes differ (" << actual.size() << " bytes against " << expected.size() << ")";
}

// A connection of the test's own, for files the store must meet but would never write itself.
class RawDb {
 public:
  explicit RawDb(const fs::path& path) { sqlite3_open(path.c_str(), &db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;
  ~RawDb() { sqlite3_close(db_); }

  int Exec(const std::string& sql) {
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << sqlite3_errmsg(db_);
    return rc;
  }
  sqlite3* get() { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

class SqlitePrefStoreTest : public ::testing::Test {
 protected:
  fs::path File(const char* suffix = "") const {
    return dir_.path() / (std::string(SqlitePrefStore::kFileName) + suffix);
  }

  // Opens the store and fails the test when it is refused or reports anything.
  std::unique_ptr<SqlitePrefStore> OpenClean() {
    SqlitePrefStore::OpenResult opened = SqlitePrefStore::Open(dir_.path());
    EXPECT_EQ(opened.error, "");
    EXPECT_TRUE(opened.messages.empty()) << opened.messages.front();
    return std::move(opened.store);
  }

  std::vector<fs::path> FilesContaining(const std::string& part) const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
      if (entry.path().filename().string().find(part) != std::string::npos) {
        found.push_back(entry.path());
      }
    }
    return found;
  }

  // The moved-aside store files, without the journals moved along with them.
  std::vector<fs::path> MovedAside() const {
    std::vector<fs::path> found = FilesContaining(".corrupt-");
    std::erase_if(found, [](const fs::path& file) {
      std::string name = file.filename().string();
      return name.ends_with("-wal") || name.ends_with("-shm");
    });
    return found;
  }

  test::TempDir dir_;
};

TEST_F(SqlitePrefStoreTest, ReopenKeepsEveryValueExactly) {
  const float floats[] = {0.1f,
                          -0.0f,
                          1.0f / 3.0f,
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(),
                          -std::numeric_limits<float>::min(),
                          16777215.0f,
                          std::numeric_limits<float>::infinity()};
  const int32_t ints[] = {0, -1, std::numeric_limits<int32_t>::min(),
                          std::numeric_limits<int32_t>::max()};
  const std::string texts[] = {"", "Ayla Yılmaz Lojistik", "tab\there\nand a line",
                               std::string("nul\0inside", 10), std::string(20000, 'x')};
  {
    auto store = OpenClean();
    ASSERT_NE(store, nullptr);
    for (size_t i = 0; i < std::size(floats); ++i)
      store->SetFloat("F" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < std::size(ints); ++i)
      store->SetInt("I" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < std::size(texts); ++i)
      store->SetString("T" + std::to_string(i), texts[i]);
    store->SetFloat("NaN", std::numeric_limits<float>::quiet_NaN());
    store->SetInt("1Ring10", 110);
    store->SetInt("11Ring0", 1100);
    store->SetInt("Plaka şğü", 7);
    ASSERT_TRUE(store->Save()) << store->LastError();
    EXPECT_FALSE(store->HasUnsavedChanges());
  }
  auto store = OpenClean();
  ASSERT_NE(store, nullptr);
  for (size_t i = 0; i < std::size(floats); ++i) {
    // Bit for bit: -0.0 and denormals must survive the trip through SQLite's doubles.
    EXPECT_EQ(std::bit_cast<uint32_t>(store->GetFloat("F" + std::to_string(i))),
              std::bit_cast<uint32_t>(floats[i]))
        << floats[i];
  }
  for (size_t i = 0; i < std::size(ints); ++i)
    EXPECT_EQ(store->GetInt("I" + std::to_string(i)), ints[i]);
  for (size_t i = 0; i < std::size(texts); ++i) {
    EXPECT_EQ(store->GetString("T" + std::to_string(i)), texts[i]);
  }
  EXPECT_TRUE(std::isnan(store->GetFloat("NaN")));
  EXPECT_EQ(store->GetInt("1Ring10"), 110);
  EXPECT_EQ(store->GetInt("11Ring0"), 1100);
  EXPECT_EQ(store->GetInt("Plaka şğü"), 7);
  EXPECT_EQ(store->Entries().size(), std::size(floats) + std::size(ints) + std::size(texts) + 4);
}

TEST_F(SqlitePrefStoreTest, LaterSavesReplaceAndRemoveRows) {
  {
    auto store = OpenClean();
    store->SetInt("Resolution", 720);
    store->SetInt("Coins", 1400);
    store->SetInt("Gone", 1);
    ASSERT_TRUE(store->Save());
    store->SetString("Resolution", "1280x720");  // another type over a saved row
    store->SetInt("Coins", 900);
    store->DeleteKey("Gone");
    store->SetInt("NeverSaved", 5);
    store->DeleteKey("NeverSaved");
    ASSERT_TRUE(store->Save());
  }
  auto store = OpenClean();
  EXPECT_EQ(store->GetInt("Resolution"), 0);
  EXPECT_EQ(store->GetString("Resolution"), "1280x720");
  EXPECT_EQ(store->GetInt("Coins"), 900);
  EXPECT_FALSE(store->HasKey("Gone"));
  EXPECT_FALSE(store->HasKey("NeverSaved"));
  EXPECT_EQ(store->Entries().size(), 2u);
}

TEST_F(SqlitePrefStoreTest, DeleteAllReachesTheFileAtTheNextSave) {
  {
    auto store = OpenClean();
    store->SetInt("Coins", 1400);
    store->SetInt("Truck3", 3);
    ASSERT_TRUE(store->Save());
  }
  // A crash between the wipe and the next save keeps the file as it was.
  const fs::path dir = dir_.path();
  test::ChildRun crashed = RunInChild([&](std::string&) {
    auto opened = SqlitePrefStore::Open(dir);
    if (!opened.store) return 1;
    opened.store->DeleteAll();
    opened.store->SetInt("FirstRun", 3);
    raise(SIGKILL);
    return 2;
  });
  ASSERT_EQ(crashed.signal, SIGKILL) << "child exited with " << crashed.exitCode;
  {
    auto store = OpenClean();
    EXPECT_EQ(store->GetInt("Coins"), 1400);
    EXPECT_FALSE(store->HasKey("FirstRun"));
    store->DeleteAll();
    store->SetInt("FirstRun", 3);
    ASSERT_TRUE(store->Save());
  }
  auto store = OpenClean();
  using Entry = std::pair<std::string, PrefStore::Value>;
  EXPECT_EQ(store->Entries(), (std::vector<Entry>{{"FirstRun", 3}}));
}

TEST_F(SqlitePrefStoreTest, CloseSavesPendingChanges) {
  {
    auto store = OpenClean();
    store->SetInt("Coins", 1400);
    store->DeleteAll();
    store->SetFloat("TruckMinutes0", 2.0f);
    EXPECT_TRUE(store->Close());
    EXPECT_FALSE(store->IsOpen());
    EXPECT_FALSE(store->Save());  // the file is released: nothing more can reach it
    EXPECT_EQ(store->GetFloat("TruckMinutes0"), 2.0f);
  }
  auto store = OpenClean();
  using Entry = std::pair<std::string, PrefStore::Value>;
  EXPECT_EQ(store->Entries(), (std::vector<Entry>{{"TruckMinutes0", 2.0f}}));
}

TEST_F(SqlitePrefStoreTest, UnsavedWritesAreLostInACrash) {
  const fs::path dir = dir_.path();
  test::ChildRun crashed = RunInChild([&](std::string&) {
    auto opened = SqlitePrefStore::Open(dir);
    if (!opened.store) return 1;
    opened.store->SetInt("Coins", 1400);
    opened.store->SetString("Owner", "Ayla");
    if (!opened.store->Save()) return 2;
    opened.store->SetInt("Coins", 99);
    opened.store->SetInt("Truck4", 3);
    raise(SIGKILL);
    return 3;
  });
  ASSERT_EQ(crashed.signal, SIGKILL) << "child exited with " << crashed.exitCode;
  auto store = OpenClean();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("Coins"), 1400);
  EXPECT_EQ(store->GetString("Owner"), "Ayla");
  EXPECT_FALSE(store->HasKey("Truck4"));
  EXPECT_TRUE(store->CheckIntegrity());
}

TEST_F(SqlitePrefStoreTest, SecondOwnerIsRefusedWhileTheFirstHoldsTheStore) {
  auto store = OpenClean();
  ASSERT_NE(store, nullptr);
  store->SetInt("Coins", 1400);
  const fs::path dir = dir_.path();
  auto tryOpen = [&] {
    return RunInChild([&](std::string& output) {
      auto opened = SqlitePrefStore::Open(dir);
      output = opened.error;
      return opened.store != nullptr ? 0 : 1;
    });
  };
  test::ChildRun refused = tryOpen();
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.output.find("in use by another Haulyard process"), std::string::npos)
      << refused.output;
  EXPECT_NE(refused.output.find(std::to_string(getpid())), std::string::npos) << refused.output;
  // The refused opener must not have disturbed the owner.
  EXPECT_TRUE(store->Save()) << store->LastError();

  store.reset();
  test::ChildRun accepted = tryOpen();
  EXPECT_EQ(accepted.exitCode, 0) << accepted.output;
}

TEST_F(SqlitePrefStoreTest, NewerStoreIsRefusedAndLeftUntouched) {
  for (bool pendingJournal : {false, true}) {
    SCOPED_TRACE(pendingJournal ? "with commits still in its -wal" : "closed cleanly");
    for (const char* suffix : {"", "-wal", "-shm", ".lock"})
      fs::remove(File(suffix));
    {
      RawDb raw(File());
      if (pendingJournal) {
        raw.Exec("PRAGMA journal_mode=WAL");
        sqlite3_db_config(raw.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      }
      raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type INT, value, colour INT)");
      raw.Exec("INSERT INTO prefs VALUES('Coins', 0, 5, 2)");
      raw.Exec("PRAGMA user_version=2");
    }
    ASSERT_EQ(fs::exists(File("-wal")), pendingJournal);
    const std::string before = ReadBytes(File());
    const std::string journalBefore = ReadBytes(File("-wal"));

    SqlitePrefStore::OpenResult opened = SqlitePrefStore::Open(dir_.path());
    EXPECT_EQ(opened.store, nullptr);
    EXPECT_NE(opened.error.find("newer version"), std::string::npos) << opened.error;
    EXPECT_TRUE(opened.messages.empty());
    EXPECT_TRUE(SameBytes(ReadBytes(File()), before));
    EXPECT_TRUE(SameBytes(ReadBytes(File("-wal")), journalBefore));
    EXPECT_TRUE(FilesContaining("corrupt").empty());
  }
}

TEST_F(SqlitePrefStoreTest, FailedSaveKeepsChangesForTheNextSave) {
  auto store = OpenClean();
  store->SetInt("Coins", 1400);
  ASSERT_TRUE(store->Save());
  {
    // A connection that ignores our lock and holds the write lock makes the commit impossible.
    RawDb intruder(File());
    intruder.Exec("BEGIN IMMEDIATE");
    store->SetInt("Coins", 900);
    store->DeleteAll();
    store->SetInt("FirstRun", 3);
    EXPECT_FALSE(store->Save());
    EXPECT_NE(store->LastError(), "");
    EXPECT_TRUE(store->HasUnsavedChanges());
    intruder.Exec("ROLLBACK");
  }
  ASSERT_TRUE(store->Save()) << store->LastError();
  EXPECT_FALSE(store->HasUnsavedChanges());
  store.reset();
  store = OpenClean();
  using Entry = std::pair<std::string, PrefStore::Value>;
  EXPECT_EQ(store->Entries(), (std::vector<Entry>{{"FirstRun", 3}}));
}

// Ways a file can fail to be a store, each turned into the damaged file from a good one.
enum class Damage { kRandomBytes, kTruncated, kEmptied, kForeignDatabase, kBadRow };

void Inflict(Damage damage, const fs::path& file) {
  std::mt19937 random(7);
  switch (damage) {
    case Damage::kRandomBytes: {
      std::string bytes(8192, '\0');
      for (char& c : bytes)
        c = static_cast<char>(random());
      WriteBytes(file, bytes);
      break;
    }
    case Damage::kTruncated: {
      std::string bytes = ReadBytes(file);
      ASSERT_GT(bytes.size(), 8u * 4096u) << "the store is too small to lose its tail";
      WriteBytes(file, bytes.substr(0, bytes.size() / 2));
      break;
    }
    case Damage::kEmptied:
      WriteBytes(file, "");
      break;
    case Damage::kForeignDatabase: {
      fs::remove(file);
      RawDb raw(file);
      raw.Exec("CREATE TABLE scores(name TEXT, points INT)");
      break;
    }
    case Damage::kBadRow: {
      RawDb raw(file);
      raw.Exec("UPDATE prefs SET type = 7 WHERE key = 'Coins'");
      break;
    }
  }
}

TEST_F(SqlitePrefStoreTest, UnreadableFileIsMovedAsideAndReplaced) {
  struct Case {
    Damage damage;
    bool goodCopy;
    const char* name;
  };
  const Case cases[] = {
      {Damage::kRandomBytes, true, "random bytes, restored"},
      {Damage::kRandomBytes, false, "random bytes, fresh"},
      {Damage::kTruncated, true, "truncated, restored"},
      {Damage::kTruncated, false, "truncated, fresh"},
      {Damage::kEmptied, true, "emptied, restored"},
      {Damage::kForeignDatabase, true, "foreign database, restored"},
      {Damage::kBadRow, false, "bad row, fresh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const fs::path& file : FilesContaining("prefs.db"))
      fs::remove(file);
    {
      auto store = OpenClean();
      ASSERT_NE(store, nullptr);
      // Enough rows to span many pages, so a truncation cuts through the table.
      for (int i = 0; i < 300; ++i)
        store->SetString("Note" + std::to_string(i), std::string(200, 'n'));
      store->SetInt("Coins", 777);
    }  // a clean close writes the good copy
    ASSERT_TRUE(fs::exists(File(".bak")));
    if (!c.goodCopy) fs::remove(File(".bak"));
    Inflict(c.damage, File());
    const std::string damaged = ReadBytes(File());

    SqlitePrefStore::OpenResult opened = SqlitePrefStore::Open(dir_.path());
    ASSERT_NE(opened.store, nullptr) << opened.error;
    std::vector<fs::path> aside = MovedAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(SameBytes(ReadBytes(aside[0]), damaged));
    ASSERT_EQ(opened.messages.size(), 1u);
    const std::string& message = opened.messages[0];
    EXPECT_NE(message.find(aside[0].filename().string()), std::string::npos) << message;
    if (c.goodCopy) {
      EXPECT_NE(message.find("restored the last good copy"), std::string::npos) << message;
      EXPECT_EQ(opened.store->GetInt("Coins"), 777);
      EXPECT_EQ(opened.store->Entries().size(), 301u);
    } else {
      EXPECT_NE(message.find("empty store"), std::string::npos) << message;
      EXPECT_TRUE(opened.store->Entries().empty());
    }

    // The replacement is a working store: the next start finds nothing wrong.
    opened.store->SetInt("FirstRun", 3);
    opened.store.reset();
    auto reopened = OpenClean();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("FirstRun"), 3);
    EXPECT_TRUE(reopened->CheckIntegrity());
  }
}

TEST_F(SqlitePrefStoreTest, UnreadableGoodCopyIsMovedAsideToo) {
  {
    auto store = OpenClean();
    store->SetInt("Coins", 777);
  }
  Inflict(Damage::kRandomBytes, File());
  Inflict(Damage::kRandomBytes, File(".bak"));
  const std::string badCopy = ReadBytes(File(".bak"));

  SqlitePrefStore::OpenResult opened = SqlitePrefStore::Open(dir_.path());
  ASSERT_NE(opened.store, nullptr) << opened.error;
  EXPECT_TRUE(opened.store->Entries().empty());
  EXPECT_EQ(MovedAside().size(), 2u);
  ASSERT_EQ(opened.messages.size(), 1u);
  EXPECT_NE(opened.messages[0].find("could not be read either"), std::string::npos);
  EXPECT_NE(opened.messages[0].find("empty store"), std::string::npos);
  EXPECT_TRUE(SameBytes(ReadBytes(File(".bak")), badCopy));  // only a clean close may replace it

  opened.store.reset();
  auto reopened = OpenClean();
  ASSERT_NE(reopened, nullptr);
  EXPECT_FALSE(SameBytes(ReadBytes(File(".bak")), badCopy));
}

}  // namespace
}  // namespace hy
