/*
 * Checks a preference store kept in an SQLite file by writing through one store object, letting it
 * go and reading back through a new one, so the values must have come from disk. The fixture
 * supplies a folder for each test and helpers that open the store, list what was moved aside and
 * read the good copy. Damage, foreign files and rival locks come from a raw SQLite connection,
 * direct file writes or forked children. The folder admits one owner at a time, so a test must
 * close or destroy its store before it opens the next, and a clean close is also what refreshes
 * the good copy.
 */
#include "platform/prefs/sqlite_pref_store.h"

#include <fcntl.h>
#include <sys/file.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/core/game.h"
#include "platform/prefs/prefs_test_support.h"
#include "platform/services/services.h"

namespace hy {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::RunInChild;
using test::WriteBytes;

// Files are compared whole, but a mismatch is reported by size only: they are binary and large.
::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
  // std::string compares length and every byte, so zero bytes inside the files count like any
  // others.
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
  // Closing rolls back a transaction still open. In WAL mode the last connection to close also
  // moves the journal into the main file and deletes it, unless told not to.
  ~RawDb() { sqlite3_close(db_); }

  // A failing statement is recorded with its text and SQLite's message, but the test runs on,
  // because EXPECT_EQ does not return.
  int Exec(const std::string& sql) {
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << sqlite3_errmsg(db_);
    return rc;
  }
  sqlite3* get() { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

// GoogleTest builds a new fixture for each test, so tests share no files. The folder member
// outlives the test body, so stores that are locals there are destroyed before their files are
// removed.
class SqlitePrefStoreTest : public ::testing::Test {
 protected:
  // The suffix goes after the whole file name, which yields the neighbours of the store such as
  // its "-wal", ".lock" and ".bak" files.
  fs::path File(const char* suffix = "") const {
    return dir_.path() / (std::string(SqlitePrefStore::kFileName) + suffix);
  }

  // Opens the store and fails the test when it is refused or reports anything.
  std::unique_ptr<SqlitePrefStore> OpenClean() {
    // Only EXPECT checks are used here, since ASSERT cannot return from a function with a result.
    // A refused open therefore hands back null, and callers that go on to use the store should
    // assert on it first.
    SqlitePrefStore::OpenResult opened = SqlitePrefStore::Open(dir_.path());
    EXPECT_EQ(opened.error, "");
    // The streamed front() is evaluated only when the expectation fails, which is just when the
    // list has an element.
    EXPECT_TRUE(opened.messages.empty()) << opened.messages.front();
    return std::move(opened.store);
  }

  // Matches against file names in the folder itself, not in subfolders. The list is complete
  // before it is returned, so callers can delete the entries while they loop over it. Its order is
  // unspecified.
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
    // Only the two SQLite journal suffixes are dropped, so the tests can count one entry for each
    // thing moved aside, however many journals went with it.
    std::erase_if(found, [](const fs::path& file) {
      std::string name = file.filename().string();
      return name.ends_with("-wal") || name.ends_with("-shm");
    });
    return found;
  }

  // A store of `keys` int keys ("Key0" = 0, ...), closed cleanly so the good copy holds them.
  void WriteKeys(int keys) {
    // Keys are added to whatever the store already holds, so callers that need an exact count
    // clear the folder first. A failed ASSERT leaves only this helper, not the test that called
    // it.
    auto store = OpenClean();
    ASSERT_NE(store, nullptr);
    for (int i = 0; i < keys; ++i)
      store->SetInt("Key" + std::to_string(i), i);
    ASSERT_TRUE(store->Close()) << store->LastError();
    // An empty note means the close did not decline to replace the good copy, so the copy now
    // matches the store.
    ASSERT_EQ(store->BackupNote(), "");
  }

  // What the good copy holds, read through a store opened on a copy of it elsewhere.
  std::vector<std::pair<std::string, PrefStore::Value>> CopyEntries() const {
    // Opening a duplicate in another folder leaves the real copy and the lock of the real folder
    // untouched. The store is declared after this folder, so it closes before the folder is
    // deleted.
    test::TempDir elsewhere;
    fs::copy_file(File(".bak"), elsewhere.path() / SqlitePrefStore::kFileName);
    SqlitePrefStore::OpenResult opened = SqlitePrefStore::Open(elsewhere.path());
    EXPECT_TRUE(opened.messages.empty()) << opened.messages.front();
    if (opened.store == nullptr) {
      // ADD_FAILURE with a plain return does the work of an ASSERT, which needs a void function.
      ADD_FAILURE() << "the good copy does not open: " << opened.error;
      return {};
    }
    return opened.store->Entries();
  }

  test::TempDir dir_;
};

TEST_F(SqlitePrefStoreTest, ReopenKeepsEveryValueExactly) {
  // Values that expose a lossy path: 0.1f and 1/3 suffer if rounded as decimal text, -0.0f
  // compares equal to 0.0f, the denormal can be flushed to zero, and 16777215 is 2^24 - 1, which
  // fills all 24 significant bits of a float.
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
  // The explicit length 10 keeps the zero byte: 3 characters, the zero, then 6 more. Built from
  // the literal alone, the string would end at "nul".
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
    // NaN stays out of the array because SQLite has no such value and stores a NaN bound as a
    // double as NULL. Its bits cannot be expected back, only that it reads as NaN.
    store->SetFloat("NaN", std::numeric_limits<float>::quiet_NaN());
    store->SetInt("1Ring10", 110);
    store->SetInt("11Ring0", 1100);
    store->SetInt("Plaka şğü", 7);
    ASSERT_TRUE(store->Save()) << store->LastError();
    EXPECT_FALSE(store->HasUnsavedChanges());
  }
  // The first store was destroyed at the end of the block above, so this one can take the folder
  // and has nothing but the file to read from.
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
  // 8 floats, 4 ints, 5 texts and the 4 single keys make 21; a larger count would mean that a key
  // was stored twice or split.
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
    // Set and deleted between two saves, this key has no row in the file, so the save must cope
    // with a removal that has nothing to remove.
    store->SetInt("NeverSaved", 5);
    store->DeleteKey("NeverSaved");
    ASSERT_TRUE(store->Save());
  }
  auto store = OpenClean();
  // The old int must not show through once the key holds text: asking for the wrong type gives the
  // default 0.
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
  // The child can open the store only because the parent's was destroyed in the block above;
  // otherwise it would be refused and exit with 1.
  test::ChildRun crashed = RunInChild([&](std::string&) {
    auto opened = SqlitePrefStore::Open(dir);
    if (!opened.store) return 1;
    opened.store->DeleteAll();
    opened.store->SetInt("FirstRun", 3);
    // SIGKILL runs no destructor. Returning normally would destroy the store, and that saves what
    // is pending, so the crash would not be tested.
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
  // Comparing the whole list also shows that neither Coins nor Truck3 outlived the wipe.
  EXPECT_EQ(store->Entries(), (std::vector<Entry>{{"FirstRun", 3}}));
}

TEST_F(SqlitePrefStoreTest, CloseSavesPendingChanges) {
  {
    auto store = OpenClean();
    store->SetInt("Coins", 1400);
    // The order matters: the wipe cancels the pending Coins as well, and only the value set after
    // it may reach the file.
    store->DeleteAll();
    store->SetFloat("TruckMinutes0", 2.0f);
    EXPECT_TRUE(store->Close());
    EXPECT_FALSE(store->IsOpen());
    EXPECT_FALSE(store->Save());  // the file is released: nothing more can reach it
    // The values in memory stay readable after the close; only saving is over.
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
    // Coins is changed again after the save, so the check for 1400 below tells the saved value
    // from the one that was only in memory.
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
  // The attempt runs in another process, as a second copy of the game would. The exit code tells
  // whether the store opened, and the error text comes back through the pipe.
  auto tryOpen = [&] {
    return RunInChild([&](std::string& output) {
      auto opened = SqlitePrefStore::Open(dir);
      output = opened.error;
      return opened.store != nullptr ? 0 : 1;
    });
  };
  test::ChildRun refused = tryOpen();
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.output.find("in use by another program"), std::string::npos) << refused.output;
  // getpid() here is the parent, which owns the store, so the refusal must name the owner and not
  // the child that was refused.
  EXPECT_NE(refused.output.find(std::to_string(getpid())), std::string::npos) << refused.output;
  // The refused opener must not have disturbed the owner.
  EXPECT_TRUE(store->Save()) << store->LastError();

  // Destroying the owner releases the folder. The same attempt then succeeds, which shows that the
  // refusal came from the lock and not from the files.
  store.reset();
  test::ChildRun accepted = tryOpen();
  EXPECT_EQ(accepted.exitCode, 0) << accepted.output;
}

TEST_F(SqlitePrefStoreTest, NewerStoreIsRefusedAndLeftUntouched) {
  for (bool pendingJournal : {false, true}) {
    SCOPED_TRACE(pendingJournal ? "with commits still in its -wal" : "closed cleanly");
    // Clears what the previous round left, so that the raw connection below creates its table in a
    // new file.
    for (const char* suffix : {"", "-wal", "-shm", ".lock"})
      fs::remove(File(suffix));
    {
      RawDb raw(File());
      if (pendingJournal) {
        raw.Exec("PRAGMA journal_mode=WAL");
        // Without this setting, closing the only connection would fold the journal into the main
        // file and delete it. With it, the table and the version number stay in the "-wal", so the
        // store has to read through the journal to learn that the file is newer.
        sqlite3_db_config(raw.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      }
      raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type INT, value, colour INT)");
      raw.Exec("INSERT INTO prefs VALUES('Coins', 0, 5, 2)");
      // One above the supported version is the smallest number that must be refused.
      raw.Exec("PRAGMA user_version=" + std::to_string(SqlitePrefStore::kSchemaVersion + 1));
    }
    // Confirms that the setup produced the case the round is named after.
    ASSERT_EQ(fs::exists(File("-wal")), pendingJournal);
    const std::string before = ReadBytes(File());
    // ReadBytes gives an empty string for a file that is not there, so the comparison after the
    // open also catches a journal created in the round that had none.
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
    // BEGIN IMMEDIATE takes SQLite's write lock at once, before anything is written, so the file's
    // content does not change while the store is blocked.
    intruder.Exec("BEGIN IMMEDIATE");
    store->SetInt("Coins", 900);
    // The pending work is a set, a wipe and another set. The failed save must keep the wipe too:
    // if it were forgotten, the retry would leave Coins in the file beside FirstRun.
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

// What a file, a folder or a link holds, to tell that something moved aside is unchanged.
std::string Contents(const fs::path& path) {
  // symlink_status looks at the link itself. Following it would report a dangling link as a
  // missing file.
  switch (fs::symlink_status(path).type()) {
    case fs::file_type::symlink:
      return "link to " + fs::read_symlink(path).string();
    case fs::file_type::directory: {
      std::string listing = "folder:";
      // Goes one level deep and takes entries in the order the system gives them, which is enough
      // for the single note that Inflict puts in its folder.
      for (const auto& entry : fs::directory_iterator(path))
        listing += " " + entry.path().filename().string() + "=" + ReadBytes(entry.path());
      return listing;
    }
    default:
      return ReadBytes(path);
  }
}

// Ways a file can fail to be a store, each turned into the damaged file from a good one.
enum class Damage { kRandomBytes, kTruncated, kEmptied, kForeignDatabase, kFolder, kDanglingLink };

// The fixed seed gives the same bytes on every call, so a failure can be repeated. The function
// must return void because it uses ASSERT_GT.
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
      // Half of the file is cut away, so it must be larger than 8 * 4096 = 32768 bytes; a file of
      // 40960 bytes, for instance, keeps its first 20480.
      ASSERT_GT(bytes.size(), 8u * 4096u) << "the store is too small to lose its tail";
      WriteBytes(file, bytes.substr(0, bytes.size() / 2));
      break;
    }
    case Damage::kEmptied:
      WriteBytes(file, "");
      break;
    // This is a valid SQLite database without the prefs table, so the store cannot recognise it as
    // foreign by asking whether SQLite can open it.
    case Damage::kForeignDatabase: {
      fs::remove(file);
      RawDb raw(file);
      raw.Exec("CREATE TABLE scores(name TEXT, points INT)");
      break;
    }
    case Damage::kFolder:
      fs::remove(file);
      // The name must be free first, since a folder cannot be created over a file. The note inside
      // gives the moved folder some content to compare.
      fs::create_directory(file);
      WriteBytes(file / "note.txt", "left here by a tool");
      break;
    case Damage::kDanglingLink:
      fs::remove(file);
      // The folder "gone" does not exist, so the link has no target, and creating a file through
      // it would fail as well.
      fs::create_symlink(file.parent_path() / "gone" / "prefs.db", file);
      break;
  }
}

TEST_F(SqlitePrefStoreTest, UnreadableFileIsMovedAsideAndReplaced) {
  struct Case {
    Damage damage;
    bool goodCopy;
    const char* name;
    // Regular file unless a case says otherwise: a folder or link must be moved aside as what it
    // is, not as a copy of what it leads to.
    fs::file_type asideType = fs::file_type::regular;
  };
  const Case cases[] = {
      {Damage::kRandomBytes, true, "random bytes, restored"},
      {Damage::kRandomBytes, false, "random bytes, fresh"},
      {Damage::kTruncated, true, "truncated, restored"},
      {Damage::kTruncated, false, "truncated, fresh"},
      {Damage::kEmptied, true, "emptied, restored"},
      {Damage::kForeignDatabase, true, "foreign database, restored"},
      {Damage::kFolder, true, "a folder, restored", fs::file_type::directory},
      {Damage::kFolder, false, "a folder, fresh", fs::file_type::directory},
      {Damage::kDanglingLink, true, "a dangling link, restored", fs::file_type::symlink},
      {Damage::kDanglingLink, false, "a dangling link, fresh", fs::file_type::symlink},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Also removes the ".corrupt-" files of the previous case, since the count below expects
    // exactly one.
    for (const fs::path& file : FilesContaining("prefs.db"))
      fs::remove_all(file);
    {
      auto store = OpenClean();
      ASSERT_NE(store, nullptr);
      // Enough rows to span many pages, so a truncation cuts through the table.
      for (int i = 0; i < 300; ++i)
        store->SetString("Note" + std::to_string(i), std::string(200, 'n'));
      store->SetInt("Coins", 777);
    }  // a clean close writes the good copy
    ASSERT_TRUE(fs::exists(File(".bak")));
    // Without the copy there is nothing to restore from, so the open must end in an empty store.
    if (!c.goodCopy) fs::remove(File(".bak"));
    Inflict(c.damage, File());
    // Taken before the open, because afterwards the name belongs to the replacement.
    const std::string damaged = Contents(File());

    SqlitePrefStore::OpenResult opened = SqlitePrefStore::Open(dir_.path());
    ASSERT_NE(opened.store, nullptr) << opened.error;
    std::vector<fs::path> aside = MovedAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(SameBytes(Contents(aside[0]), damaged));
    EXPECT_EQ(fs::symlink_status(aside[0]).type(), c.asideType);
    ASSERT_EQ(opened.messages.size(), 1u);
    const std::string& message = opened.messages[0];
    EXPECT_NE(message.find(aside[0].filename().string()), std::string::npos) << message;
    if (c.goodCopy) {
      EXPECT_NE(message.find("restored the last good copy"), std::string::npos) << message;
      EXPECT_EQ(opened.store->GetInt("Coins"), 777);
      // The 300 notes and Coins.
      EXPECT_EQ(opened.store->Entries().size(), 301u);
    } else {
      EXPECT_NE(message.find("empty store"), std::string::npos) << message;
      EXPECT_TRUE(opened.store->Entries().empty());
    }

    // The replacement is a working store: the next start finds nothing wrong.
    opened.store->SetInt("FirstRun", 3);
    // The replacement must be closed before the next open can take the folder; closing it also
    // saves FirstRun.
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
  // One for the store and one for its copy. The copy also keeps its place under its own name, as
  // the byte comparison below shows.
  EXPECT_EQ(MovedAside().size(), 2u);
  ASSERT_EQ(opened.messages.size(), 1u);
  EXPECT_NE(opened.messages[0].find("could not be read either"), std::string::npos);
  EXPECT_NE(opened.messages[0].find("empty store"), std::string::npos);
  EXPECT_TRUE(SameBytes(ReadBytes(File(".bak")), badCopy));  // only a clean close may replace it

  // This is the clean close that may replace the bad copy, so the bytes differ from here on.
  opened.store.reset();
  auto reopened = OpenClean();
  ASSERT_NE(reopened, nullptr);
  EXPECT_FALSE(SameBytes(ReadBytes(File(".bak")), badCopy));
}

// A store lost outright, or replaced by something that is no file, comes back from the copy;
// the states a kill during a recovery leaves (journals without their file, a half-finished
// restore) are among them.
TEST_F(SqlitePrefStoreTest, MissingStoreIsRestoredFromTheGoodCopy) {
  enum class Loss { kRemoved, kRemovedLeavingJournals, kRemovedMidRestore };
  struct Case {
    Loss loss;
    const char* name;
  };
  const Case cases[] = {
      {Loss::kRemoved, "removed"},
      {Loss::kRemovedLeavingJournals, "removed, its journals left behind"},
      {Loss::kRemovedMidRestore, "removed, a half-written restore beside it"},
  };
  constexpr int kKeys = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const fs::path& file : FilesContaining("prefs.db"))
      fs::remove_all(file);
    WriteKeys(kKeys);
    // Read from the copy and not from the store, because the copy is what a restore can bring
    // back.
    const auto saved = CopyEntries();
    ASSERT_EQ(saved.size(), static_cast<size_t>(kKeys));
    if (c.loss == Loss::kRemovedLeavingJournals) {
      // Commits the copy never saw, left in the journal by a crash: replayed into the restored
      // file they would overwrite Key0 and add a key.
      const fs::path dir = dir_.path();
      test::ChildRun crashed = RunInChild([&](std::string&) {
        auto opened = SqlitePrefStore::Open(dir);
        if (!opened.store) return 1;
        opened.store->SetInt("Key0", 999);
        opened.store->SetInt("Extra", 1);
        if (!opened.store->Save()) return 2;
        raise(SIGKILL);
        return 3;
      });
      ASSERT_EQ(crashed.signal, SIGKILL) << "child exited with " << crashed.exitCode;
      // If the journal were empty there would be nothing to replay by mistake, and the case would
      // pass without testing anything.
      ASSERT_GT(fs::file_size(File("-wal")), 0u);
    }
    fs::remove(File());
    if (c.loss == Loss::kRemovedMidRestore) {
      // The first 4096 bytes of the copy stand for a restore cut off partway. The next open must
      // not take them for a finished one.
      WriteBytes(File(".restore"), ReadBytes(File(".bak")).substr(0, 4096));
    }

    SqlitePrefStore::OpenResult opened = SqlitePrefStore::Open(dir_.path());
    ASSERT_NE(opened.store, nullptr) << opened.error;
    // Equality with the saved list means Key0 is still 0 and Extra is absent, so the left-behind
    // journal was not applied to the restored file.
    EXPECT_EQ(opened.store->Entries(), saved);
    ASSERT_FALSE(opened.messages.empty());
    // The last message is the one examined, which leaves room for others before it.
    EXPECT_NE(opened.messages.back().find("is missing; restored the last good copy"),
              std::string::npos)
        << opened.messages.back();
    EXPECT_TRUE(MovedAside().empty());
    EXPECT_FALSE(fs::exists(File(".restore")));
    // The "-wal" and "-shm" of the lost file are set aside as a pair; the other cases have no
    // journals to move.
    EXPECT_EQ(FilesContaining(".orphan-").size(),
              c.loss == Loss::kRemovedLeavingJournals ? 2u : 0u);
    EXPECT_TRUE(opened.store->CheckIntegrity());
    ASSERT_TRUE(opened.store->Close());
    EXPECT_EQ(opened.store->BackupNote(), "");

    auto reopened = OpenClean();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->Entries(), saved);
    reopened.reset();
    EXPECT_EQ(CopyEntries(), saved);
  }
}

// The copy follows the store to fewer keys only across a first-run seed: a wipe that was not
// yet seeded, or a store that lost keys another way, leaves the copy as it was.
TEST_F(SqlitePrefStoreTest, GoodCopyIsNotReplacedByFewerKeysWithoutASeed) {
  constexpr int kKeys = 40;
  enum class Then { kMoreKeys, kWipe, kWipeAndSeed, kSeedThenLaterWipe, kSmallerFileSwappedIn };
  struct Case {
    Then then;
    const char* name;
    size_t copyKeys;  // what the good copy holds afterwards
    bool note;        // whether the close says it kept the copy
  };
  // From 40 keys: one more gives 41 and the copy follows; a bare wipe leaves 1 key, so the copy
  // stays at 40; a seeded wipe takes it down to 3. In the fourth case the earlier seeded close
  // brought it to 42, and there it must stay.
  const Case cases[] = {
      {Then::kMoreKeys, "one key more", kKeys + 1, false},
      {Then::kWipe, "wiped, not seeded yet", kKeys, true},
      {Then::kWipeAndSeed, "wiped and seeded", 3, false},
      {Then::kSeedThenLaterWipe, "an older seed does not cover a later wipe", kKeys + 2, true},
      {Then::kSmallerFileSwappedIn, "a smaller store put in its place", kKeys, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const fs::path& file : FilesContaining("prefs.db"))
      fs::remove_all(file);
    WriteKeys(kKeys);
    if (c.then == Then::kSeedThenLaterWipe) {
      auto store = OpenClean();
      store->SetInt("FirstRun", 3);
      store->SetInt("Coins", 1400);
      // This seed is used up by the close below. The wipe that follows in a later session has none
      // of its own, so it must not shrink the copy.
      store->NoteSeeded();
      ASSERT_TRUE(store->Close());
      ASSERT_EQ(CopyEntries().size(), static_cast<size_t>(kKeys + 2));
    }
    if (c.then == Then::kSmallerFileSwappedIn) {
      test::TempDir other;
      {
        auto opened = SqlitePrefStore::Open(other.path());
        ASSERT_NE(opened.store, nullptr);
        opened.store->SetInt("Coins", 5);
      }
      // The old journals must go along with the old file, or SQLite might apply them to the one
      // put in its place. The ".bak" stays, as it is what the case is about.
      for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(File(suffix));
      fs::copy_file(other.path() / SqlitePrefStore::kFileName, File());
    }

    auto store = OpenClean();
    ASSERT_NE(store, nullptr);
    switch (c.then) {
      case Then::kMoreKeys:
        store->SetInt("Extra", 1);
        break;
      case Then::kWipe:
      case Then::kSeedThenLaterWipe:
        store->DeleteAll();
        store->SetInt("Coins", 0);
        break;
      case Then::kWipeAndSeed:
        store->DeleteAll();
        store->SetInt("FirstRun", 3);
        store->SetInt("Coins", 1400);
        store->SetInt("Truck0", 3);
        // Noted after the wipe and in the same session, which is what lets the copy go from 40
        // keys to 3.
        store->NoteSeeded();
        break;
      // The store is only opened and closed, so the copy must be protected even when the game
      // itself changed nothing.
      case Then::kSmallerFileSwappedIn:
        break;
    }
    ASSERT_TRUE(store->Close()) << store->LastError();
    if (c.note) {
      EXPECT_NE(store->BackupNote().find("kept the last good copy"), std::string::npos)
          << store->BackupNote();
    } else {
      EXPECT_EQ(store->BackupNote(), "");
    }
    EXPECT_EQ(CopyEntries().size(), c.copyKeys);
  }
}

TEST_F(SqlitePrefStoreTest, UnreadableRowsAreSkippedAndTheRestIsKept) {
  WriteKeys(10);
  {
    RawDb raw(File());
    raw.Exec("UPDATE prefs SET type = 7 WHERE key = 'Key1'");            // no such type
    raw.Exec("UPDATE prefs SET value = 'many' WHERE key = 'Key2'");      // text as an int
    // 4294967296 is 2^32, whose low 32 bits are all zero: cut down to an int32 it would pass for a
    // valid 0.
    raw.Exec("UPDATE prefs SET value = 4294967296 WHERE key = 'Key3'");  // beyond int32
    // SQLite never treats a blob as equal to a text, so this row cannot clash with an existing
    // text key.
    raw.Exec("INSERT INTO prefs VALUES(x'4b657934', 0, 4)");             // a blob key
  }
  SqlitePrefStore::OpenResult opened = SqlitePrefStore::Open(dir_.path());
  ASSERT_NE(opened.store, nullptr) << opened.error;
  ASSERT_EQ(opened.messages.size(), 1u);
  const std::string& message = opened.messages[0];
  EXPECT_NE(message.find("skipped 4 row(s)"), std::string::npos) << message;
  for (const char* key : {"'Key1'", "'Key2'", "'Key3'"})
    EXPECT_NE(message.find(key), std::string::npos) << key << " in " << message;
  EXPECT_TRUE(MovedAside().empty());
  SqlitePrefStore& store = *opened.store;
  // Of the ten keys, Key1 to Key3 are unreadable and seven remain. The blob row was an extra one,
  // so it raises the skipped count to 4 without lowering this one.
  EXPECT_EQ(store.Entries().size(), 7u);
  for (int i : {0, 4, 9})
    EXPECT_EQ(store.GetInt("Key" + std::to_string(i)), i);
  EXPECT_FALSE(store.HasKey("Key1"));

  // Writing a skipped key replaces its row; the others stay, and the copy keeps them too.
  store.SetInt("Key1", 11);
  ASSERT_TRUE(store.Close());
  // Only 8 keys are readable now, against 10 in the earlier copy, yet the file still has 11 rows.
  // Skipped rows must therefore not count as lost keys.
  EXPECT_EQ(store.BackupNote(), "");
  // The new store opens before the assignment destroys the old one. That works only because Close
  // has already released the folder.
  opened = SqlitePrefStore::Open(dir_.path());
  ASSERT_NE(opened.store, nullptr);
  EXPECT_EQ(opened.store->GetInt("Key1"), 11);
  ASSERT_EQ(opened.messages.size(), 1u);
  EXPECT_NE(opened.messages[0].find("skipped 3 row(s)"), std::string::npos) << opened.messages[0];
}

TEST_F(SqlitePrefStoreTest, VersionOneStoreIsUpgradedInPlace) {
  {
    // Builds the older layout by hand: the prefs table alone, with no store_meta, which the
    // upgrade has to add while keeping both rows.
    RawDb raw(File());
    raw.Exec(
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INT NOT NULL, value)"
        " WITHOUT ROWID");
    raw.Exec("INSERT INTO prefs VALUES('Coins', 0, 1400), ('Owner', 2, 'Ayla')");
    raw.Exec("PRAGMA user_version=1");
  }
  {
    auto store = OpenClean();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("Coins"), 1400);
    EXPECT_EQ(store->GetString("Owner"), "Ayla");
    store->NoteSeeded();
    store->SetInt("FirstRun", 3);
  }
  // A raw connection shows what is really in the file. The store was destroyed above, so its
  // upgrade and its pending changes have been saved.
  RawDb raw(File());
  int version = 0;
  int seeds = 0;
  sqlite3_exec(
      raw.get(), "PRAGMA user_version",
      [](void* out, int, char** values, char**) {
        *static_cast<int*>(out) = std::atoi(values[0]);
        return 0;
      },
      &version, nullptr);
  // If the table or the row is missing the callback does not run, seeds stays 0 and the check
  // below fails. Returning 0 from a callback tells SQLite to carry on.
  sqlite3_exec(
      raw.get(), "SELECT value FROM store_meta WHERE name = 'seeds'",
      [](void* out, int, char** values, char**) {
        *static_cast<int*>(out) = std::atoi(values[0]);
        return 0;
      },
      &seeds, nullptr);
  EXPECT_EQ(version, SqlitePrefStore::kSchemaVersion);
  EXPECT_EQ(seeds, 1);
}

// Another program holding SQLite's own lock (a database tool, say) is waited for; a save that
// still cannot get through says so, and so does the game's log line.
TEST_F(SqlitePrefStoreTest, BusyFileIsWaitedForAndAFailedSaveSaysWhy) {
  auto store = OpenClean();
  ASSERT_NE(store, nullptr);
  store->SetInt("Coins", 1400);
  ASSERT_TRUE(store->Save());

  RawDb intruder(File());
  intruder.Exec("BEGIN IMMEDIATE");
  // The lock is released from a second thread because Save blocks this one. The two threads must
  // not use the connection at the same time, so the main thread leaves it alone until the join.
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    intruder.Exec("ROLLBACK");
  });
  store->SetInt("Coins", 900);
  auto began = std::chrono::steady_clock::now();
  bool saved = store->Save();
  auto waited = std::chrono::steady_clock::now() - began;
  release.join();
  EXPECT_TRUE(saved) << store->LastError();
  // The lock is held for 300 ms, but the clock starts slightly after the thread does; 250 ms
  // allows for that and still shows that the save waited.
  EXPECT_GE(waited, std::chrono::milliseconds(250));

  // Nobody releases the lock this time until Persist has returned, so that save must run out of
  // patience and fail.
  intruder.Exec("BEGIN IMMEDIATE");
  Services services;
  {
    Game game(*store, services);
    store->SetInt("Coins", 800);
    game.Persist();
    EXPECT_TRUE(store->HasUnsavedChanges());
    EXPECT_NE(store->LastError().find("another program holds a lock on " + File().string()),
              std::string::npos)
        << store->LastError();
    // The log line must carry the store's own error text, so a player's log gives the same reason
    // as LastError.
    EXPECT_TRUE(game.log().Contains("could not save the game (" + store->LastError() +
                                    "); will try again"));
    // Must come before the end of the block: the game saves once more when it is destroyed, and
    // needs the file free to succeed.
    intruder.Exec("ROLLBACK");
  }  // the game's shutdown saves what was pending
  EXPECT_FALSE(store->HasUnsavedChanges());
  store.reset();
  EXPECT_EQ(OpenClean()->GetInt("Coins"), 800);
}

// The lock file may hold the pid of a game that died long ago, while another program holds
// the lock: the message names a pid only when that process has the lock file open right now.
TEST_F(SqlitePrefStoreTest, LockHeldByAnotherProgramNamesNoStalePid) {
  const fs::path lockFile = File(".lock");
  // Far above the process ids Linux hands out, so no running process can have it and finding it in
  // the message proves it was read from the file.
  const std::string stalePid = "2147483646";
  for (bool holderLeft : {false, true}) {
    SCOPED_TRACE(holderLeft ? "the locker has gone, a child of it holds the lock"
                            : "the locker holds the lock");
    WriteBytes(lockFile, stalePid);
    // Two pipes set the order: "ready" brings the holder's pid once the lock is taken, and "done"
    // keeps the holder alive until the test closes its end.
    int ready[2];
    int done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    pid_t locker = fork();
    ASSERT_GE(locker, 0);
    if (locker == 0) {
      close(ready[0]);
      // The child must drop its own write end, or its read on "done" would never see the end of
      // the pipe and it would hold the lock forever.
      close(done[1]);
      int fd = open(lockFile.c_str(), O_RDWR);
      // A flock lock belongs to the open file description, which fork shares. It therefore stays
      // held after the locker exits, for as long as its child keeps the descriptor.
      if (fd < 0 || flock(fd, LOCK_EX | LOCK_NB) != 0) _exit(1);
      // The holder is the locker itself, or a child that keeps the descriptor once it is gone.
      if (holderLeft && fork() != 0) _exit(0);
      // Asked for after the fork, so it is the pid of whichever process stays to hold the lock.
      pid_t holder = getpid();
      [[maybe_unused]] ssize_t n = write(ready[1], &holder, sizeof holder);
      char byte;
      n = read(done[0], &byte, 1);  // until the test closes its end
      _exit(0);
    }
    // With this end closed, the read below returns instead of hanging if the child fails before it
    // reports.
    close(ready[1]);
    close(done[0]);
    pid_t holder = 0;
    ASSERT_EQ(read(ready[0], &holder, sizeof holder), static_cast<ssize_t>(sizeof holder));
    close(ready[0]);
    if (holderLeft) {
      int status = 0;
      // Waiting for the locker makes sure it is entirely gone, not even left as a zombie, before
      // the store looks for someone to name.
      ASSERT_EQ(waitpid(locker, &status, 0), locker);
    }

    SqlitePrefStore::OpenResult opened = SqlitePrefStore::Open(dir_.path());
    EXPECT_EQ(opened.store, nullptr);
    const std::string& error = opened.error;
    EXPECT_NE(
        error.find("the data folder " + dir_.path().string() + " is in use by another program"),
        std::string::npos)
        << error;
    EXPECT_EQ(error.find(stalePid), std::string::npos) << error;
    if (holderLeft) {
      // Here the process that took the lock no longer exists, so the message must give no pid at
      // all rather than a wrong one.
      EXPECT_EQ(error.find("pid"), std::string::npos) << error;
    } else {
      EXPECT_NE(error.find("(pid " + std::to_string(holder) + ", "), std::string::npos) << error;
    }
    close(done[1]);
    // In the other case the locker was already reaped above, and the remaining holder is a
    // grandchild, which this process cannot wait for.
    if (!holderLeft) waitpid(locker, nullptr, 0);
    // The grandchild ends on its own once `done` is closed; wait for the lock to go.
    for (int i = 0; i < 200 && SqlitePrefStore::Open(dir_.path()).store == nullptr; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The wait above gives up after 200 tries 10 ms apart, about two seconds, without failing by
  // itself. This open is what proves that the lock was released.
  EXPECT_NE(SqlitePrefStore::Open(dir_.path()).store, nullptr);
}

}  // namespace
}  // namespace hy
