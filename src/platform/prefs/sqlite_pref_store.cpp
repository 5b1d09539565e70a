#include "platform/prefs/sqlite_pref_store.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>
#include <sqlite3.h>

#include "platform/prefs/store_file_lock.h"
#include "platform/prefs/store_files.h"

namespace hy {

namespace fs = std::filesystem;

namespace {

// Type codes in the file are the indexes of PrefStore::Value.
constexpr int kIntType = 0;
constexpr int kFloatType = 1;
constexpr int kTextType = 2;

// The tables of the current version. Version 1 had only prefs; version 2 added store_meta,
// whose one row so far, "seeds", counts the first-run seeds the store has seen.
constexpr const char* kCreatePrefs =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INT NOT NULL, value) WITHOUT ROWID;";
constexpr const char* kCreateMeta =
    "CREATE TABLE store_meta(name TEXT PRIMARY KEY NOT NULL, value INT NOT NULL) WITHOUT ROWID;";

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// SQLite reports a file that is not a store, or a damaged one, with these codes; anything else
// (no permission, disk full, I/O error) is a fault of the surroundings and the file is kept.
bool IsUnreadableCode(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// Another connection (a database tool, a second copy of the file's owner that ignores our
// lock) holds SQLite's own lock on the file, for longer than the busy timeout.
bool IsBusyCode(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

fs::path WithSuffix(const fs::path& path, const char* suffix) {
  fs::path result = path;
  result += suffix;
  return result;
}

// A file name as an SQLite URI: every byte but the unreserved ones and '/' percent-encoded.
std::string FileUri(const fs::path& path, const char* query) {
  std::string uri = "file:";
  for (unsigned char c : path.string()) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += fmt::format("%{:02X}", c);
    }
  }
  return uri + "?" + query;
}

}  // namespace

struct SqlitePrefStore::Connection {
  sqlite3* db = nullptr;
  Statement begin;
  Statement commit;
  Statement rollback;
  Statement wipe;
  Statement upsert;
  Statement erase;
  Statement countKeys;
  Statement readSeeds;
  Statement noteSeed;

  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  ~Connection() {
    // A statement left unfinalized keeps the connection alive as a zombie that never cleans up
    // its -wal file.
    for (Statement* statement :
         {&begin, &commit, &rollback, &wipe, &upsert, &erase, &countKeys, &readSeeds, &noteSeed}) {
      statement->reset();
    }
    [[maybe_unused]] int rc = sqlite3_close(db);
    assert(rc == SQLITE_OK && "a statement outlived the store's connection");
  }

  std::string Error() const { return sqlite3_errmsg(db); }

  Statement Prepare(const char* sql, int& rc) const {
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    return Statement(statement);
  }

  // Runs a statement that returns at most one row and hands its first column to `read`.
  template <typename Read>
  int QueryOne(const char* sql, Read read) const {
    int rc = SQLITE_OK;
    Statement statement = Prepare(sql, rc);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement.get());
    if (rc == SQLITE_ROW) {
      read(statement.get());
      return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  // Steps a prepared statement once and leaves it ready for the next use. Returns SQLite's
  // code: SQLITE_DONE or SQLITE_ROW when it worked.
  int Run(sqlite3_stmt* statement) const {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc;
  }

  // The first column of a prepared one-row query, or `fallback` when it returns no row.
  int ReadCount(sqlite3_stmt* statement, sqlite3_int64 fallback, sqlite3_int64& value) const {
    int rc = sqlite3_step(statement);
    value = rc == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : fallback;
    sqlite3_reset(statement);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  // `pragma` is quick_check or integrity_check; both answer a single "ok" row when all is well.
  int Check(const char* pragma, std::string& report) const {
    report = "no answer";
    int rc = QueryOne(pragma, [&](sqlite3_stmt* row) {
      const unsigned char* text = sqlite3_column_text(row, 0);
      report = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    });
    return rc;
  }
};

namespace {

using Connection = SqlitePrefStore::Connection;
using Values = std::unordered_map<std::string, PrefStore::Value>;

// What opening one file gave: a ready connection with its rows, a file that is not a readable
// store (to be moved aside), or a refusal that must leave the file as it is.
struct Attempt {
  enum class Outcome { kOk, kUnreadable, kRefused };
  Outcome outcome = Outcome::kRefused;
  std::string reason;
  std::unique_ptr<Connection> connection;
  Values values;
  std::vector<std::string> skippedKeys;  // rows that hold no value of ours, left in the file
};

Attempt Refused(std::string reason) {
  Attempt attempt;
  attempt.reason = std::move(reason);
  return attempt;
}

Attempt Unreadable(std::string reason) {
  Attempt attempt;
  attempt.outcome = Attempt::Outcome::kUnreadable;
  attempt.reason = std::move(reason);
  return attempt;
}

// A failed SQLite call during open, sorted by whether it blames the file or its surroundings.
Attempt FromCode(int rc, const Connection& connection, const fs::path& path, const char* doing) {
  std::string reason = fmt::format("{} {}: {}", doing, path.string(), connection.Error());
  return IsUnreadableCode(rc) ? Unreadable(std::move(reason)) : Refused(std::move(reason));
}

bool ReadRow(sqlite3_stmt* row, Values& values) {
  if (sqlite3_column_type(row, 0) != SQLITE_TEXT || sqlite3_column_type(row, 1) != SQLITE_INTEGER) {
    return false;
  }
  const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
  std::string key(keyText, static_cast<size_t>(sqlite3_column_bytes(row, 0)));
  int valueType = sqlite3_column_type(row, 2);
  switch (sqlite3_column_int64(row, 1)) {
    case kIntType: {
      sqlite3_int64 value = sqlite3_column_int64(row, 2);
      if (valueType != SQLITE_INTEGER || value < std::numeric_limits<int32_t>::min() ||
          value > std::numeric_limits<int32_t>::max()) {
        return false;
      }
      values.emplace(std::move(key), static_cast<int32_t>(value));
      return true;
    }
    case kFloatType:
      // SQLite stores a NaN as NULL; reading it back as NaN keeps what the game wrote.
      if (valueType == SQLITE_NULL) {
        values.emplace(std::move(key), std::numeric_limits<float>::quiet_NaN());
        return true;
      }
      if (valueType != SQLITE_FLOAT && valueType != SQLITE_INTEGER) return false;
      values.emplace(std::move(key), static_cast<float>(sqlite3_column_double(row, 2)));
      return true;
    case kTextType: {
      if (valueType != SQLITE_TEXT) return false;
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
      values.emplace(std::move(key),
                     std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 2))));
      return true;
    }
    default:
      return false;
  }
}

// How a skipped row is named in the log: its key as text, whatever SQLite holds there.
std::string KeyOf(sqlite3_stmt* row) {
  if (sqlite3_column_type(row, 0) == SQLITE_NULL) return "(no key)";
  const unsigned char* text = sqlite3_column_text(row, 0);
  return fmt::format("'{}'", text != nullptr ? reinterpret_cast<const char*>(text) : "");
}

int Exec(const Connection& connection, const char* sql) {
  return sqlite3_exec(connection.db, sql, nullptr, nullptr, nullptr);
}

// Preparing also checks the tables: a missing table or column, or a key without its
// primary-key constraint (the upserts need it) fails here. `withMeta` for files of version 2.
bool PrepareStatements(Connection& connection, bool withMeta) {
  struct {
    Statement* target;
    const char* sql;
  } statements[] = {
      {&connection.begin, "BEGIN IMMEDIATE"},
      {&connection.commit, "COMMIT"},
      {&connection.rollback, "ROLLBACK"},
      {&connection.wipe, "DELETE FROM prefs"},
      {&connection.upsert,
       "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
       " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
      {&connection.erase, "DELETE FROM prefs WHERE key = ?1"},
      {&connection.countKeys, "SELECT count(*) FROM prefs"},
      {&connection.readSeeds, "SELECT value FROM store_meta WHERE name = 'seeds'"},
      {&connection.noteSeed,
       "INSERT INTO store_meta(name, value) VALUES('seeds', 1)"
       " ON CONFLICT(name) DO UPDATE SET value = value + 1"},
  };
  for (auto& [target, sql] : statements) {
    if (!withMeta && (target == &connection.readSeeds || target == &connection.noteSeed)) continue;
    int rc = SQLITE_OK;
    *target = connection.Prepare(sql, rc);
    if (rc != SQLITE_OK) return false;
  }
  return true;
}

// Opens `path` as a store. `create` only for a file known to be missing: an existing file that
// vanishes meanwhile is then refused rather than silently replaced by an empty store.
Attempt OpenFile(const fs::path& path, bool create) {
  auto connection = std::make_unique<Connection>();
  int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
  int rc = sqlite3_open_v2(path.c_str(), &connection->db, flags, nullptr);
  if (rc != SQLITE_OK) return FromCode(rc, *connection, path, "cannot open");
  sqlite3_extended_result_codes(connection->db, 1);
  sqlite3_busy_timeout(connection->db, SqlitePrefStore::kBusyTimeoutMs);
  // Until the file has proven to be ours, closing must not checkpoint a journal into it: a
  // refused or unreadable file is left exactly as it was found.
  sqlite3_db_config(connection->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // The version comes first: a newer file is not even checked, since checks may be as new as it.
  int version = 0;
  rc = connection->QueryOne("PRAGMA user_version",
                            [&](sqlite3_stmt* row) { version = sqlite3_column_int(row, 0); });
  if (rc != SQLITE_OK) return FromCode(rc, *connection, path, "cannot read");
  if (version > SqlitePrefStore::kSchemaVersion) {
    return Refused(fmt::format(
        "{} was written by a newer version of Haulyard (store version {}; this build reads "
        "version {} and older); it was left untouched",
        path.string(), version, SqlitePrefStore::kSchemaVersion));
  }
  if (version < 0) return Unreadable(fmt::format("store version {} is not one of ours", version));

  std::string report;
  rc = connection->Check("PRAGMA quick_check", report);
  if (rc != SQLITE_OK) return FromCode(rc, *connection, path, "cannot check");
  if (report != "ok") return Unreadable(fmt::format("quick_check: {}", report));

  // Everything up to the switch to WAL only reads, so a file found unreadable here is moved
  // aside byte for byte as it was.
  Attempt attempt;
  if (version == 0) {
    int tables = 0;
    rc = connection->QueryOne("SELECT count(*) FROM sqlite_schema",
                              [&](sqlite3_stmt* row) { tables = sqlite3_column_int(row, 0); });
    if (rc != SQLITE_OK) return FromCode(rc, *connection, path, "cannot read");
    if (tables != 0) {
      return Unreadable(fmt::format("a database with {} table(s) but no store version", tables));
    }
  } else {
    if (!PrepareStatements(*connection, version >= 2)) {
      return Unreadable(fmt::format("the store's tables do not fit: {}", connection->Error()));
    }
    Statement load = connection->Prepare("SELECT key, type, value FROM prefs", rc);
    if (rc != SQLITE_OK) {
      return Unreadable(fmt::format("the prefs table does not fit: {}", connection->Error()));
    }
    // A row that holds no value of ours costs that key only. It stays in the file, so the
    // last good copy keeps it too, until the game writes the key again or wipes the store.
    while ((rc = sqlite3_step(load.get())) == SQLITE_ROW) {
      if (!ReadRow(load.get(), attempt.values)) attempt.skippedKeys.push_back(KeyOf(load.get()));
    }
    if (rc != SQLITE_DONE) return FromCode(rc, *connection, path, "cannot load");
  }

  std::string journalMode;
  rc = connection->QueryOne("PRAGMA journal_mode=WAL", [&](sqlite3_stmt* row) {
    const unsigned char* text = sqlite3_column_text(row, 0);
    if (text != nullptr) journalMode = reinterpret_cast<const char*>(text);
  });
  if (rc != SQLITE_OK) return FromCode(rc, *connection, path, "cannot switch to WAL mode");
  if (journalMode != "wal") {
    return Refused(
        fmt::format("{} cannot use WAL mode (journal mode stays {})", path.string(), journalMode));
  }
  // FULL syncs the journal at every commit: a completed save survives a power cut too.
  rc = Exec(*connection, "PRAGMA synchronous=FULL");
  if (rc != SQLITE_OK) return FromCode(rc, *connection, path, "cannot configure");

  if (version < SqlitePrefStore::kSchemaVersion) {
    // The version is written in the same transaction as the tables, so a file with a table
    // always carries the version that has it.
    std::string upgrade =
        fmt::format("BEGIN IMMEDIATE;{}{}PRAGMA user_version={};COMMIT;",
                    version == 0 ? kCreatePrefs : "", kCreateMeta, SqlitePrefStore::kSchemaVersion);
    rc = Exec(*connection, upgrade.c_str());
    if (rc != SQLITE_OK) {
      Attempt failed = FromCode(rc, *connection, path,
                                version == 0 ? "cannot create the store in" : "cannot upgrade");
      Exec(*connection, "ROLLBACK");
      return failed;
    }
    if (!PrepareStatements(*connection, true)) {
      return Refused(
          fmt::format("cannot prepare the store {}: {}", path.string(), connection->Error()));
    }
  }

  // From here on the file is ours, and a clean close may fold the journal back into it.
  sqlite3_db_config(connection->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  attempt.outcome = Attempt::Outcome::kOk;
  attempt.connection = std::move(connection);
  return attempt;
}

// SQLite takes a zero-length file for an empty database, but a store that has ever been closed
// cleanly is never empty on disk: with a good copy beside it, such a file is what a crash of
// the file system or a careless tool left, and the copy is worth more than the emptiness.
bool EmptiedWithGoodCopy(const fs::path& path, const fs::path& backup) {
  std::error_code ec;
  auto sizeOf = [&](const fs::path& file) {
    std::uintmax_t size = fs::file_size(file, ec);
    return ec ? 0 : size;
  };
  return fs::exists(path, ec) && sizeOf(path) == 0 && sizeOf(WithSuffix(path, "-wal")) == 0 &&
         fs::is_regular_file(backup, ec);
}

// Why the thing named like the store cannot be one even before SQLite looks at it: a folder,
// a link to nothing, a device. Empty for a file, or a link to one, and for nothing at all.
std::string NotAFile(const fs::path& path) {
  std::error_code ec;
  fs::file_status own = fs::symlink_status(path, ec);
  switch (own.type()) {
    case fs::file_type::not_found:
    case fs::file_type::regular:
      return {};
    case fs::file_type::directory:
      return "it is a folder, not a file";
    case fs::file_type::symlink: {
      fs::path target = fs::read_symlink(path, ec);
      fs::file_status followed = fs::status(path, ec);
      if (followed.type() == fs::file_type::regular) return {};
      return followed.type() == fs::file_type::not_found
                 ? fmt::format("it is a link to {}, which does not exist", target.string())
                 : fmt::format("it is a link to {}, which is not a file", target.string());
    }
    default:
      return "it is not a regular file";
  }
}

// What a copy of the store (the last good copy) holds, read without changing a byte of it.
struct CopyFacts {
  enum class Verdict { kMissing, kUnreadable, kReadable, kUnjudged };
  Verdict verdict = Verdict::kMissing;
  sqlite3_int64 keys = 0;
  sqlite3_int64 seeds = 0;
  std::string reason;  // for kUnreadable and kUnjudged
};

CopyFacts JudgeCopy(const fs::path& copy) {
  using Verdict = CopyFacts::Verdict;
  CopyFacts facts;
  std::error_code ec;
  if (fs::symlink_status(copy, ec).type() == fs::file_type::not_found) return facts;
  auto verdict = [&](Verdict v, std::string reason) {
    facts.verdict = v;
    facts.reason = std::move(reason);
    return facts;
  };
  if (!fs::is_regular_file(copy, ec)) return verdict(Verdict::kUnreadable, "it is not a file");

  // immutable: the copy is only ever replaced by a rename, never written in place, so SQLite
  // may read it without locks and without making a journal beside it.
  Connection connection;
  int rc = sqlite3_open_v2(FileUri(copy, "immutable=1").c_str(), &connection.db,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  auto failed = [&](int code) {
    return verdict(IsUnreadableCode(code) ? Verdict::kUnreadable : Verdict::kUnjudged,
                   connection.db != nullptr ? connection.Error() : "cannot open it");
  };
  if (rc != SQLITE_OK) return failed(rc);
  sqlite3_extended_result_codes(connection.db, 1);
  int version = 0;
  rc = connection.QueryOne("PRAGMA user_version",
                           [&](sqlite3_stmt* row) { version = sqlite3_column_int(row, 0); });
  if (rc != SQLITE_OK) return failed(rc);
  if (version > SqlitePrefStore::kSchemaVersion) {
    return verdict(Verdict::kUnjudged,
                   fmt::format("it was written by a newer version (store version {})", version));
  }
  if (version < 1) return verdict(Verdict::kUnreadable, "it carries no store version of ours");
  std::string report;
  rc = connection.Check("PRAGMA quick_check", report);
  if (rc != SQLITE_OK) return failed(rc);
  if (report != "ok") return verdict(Verdict::kUnreadable, "quick_check: " + report);
  rc = connection.QueryOne("SELECT count(*) FROM prefs",
                           [&](sqlite3_stmt* row) { facts.keys = sqlite3_column_int64(row, 0); });
  if (rc == SQLITE_OK && version >= 2) {
    rc =
        connection.QueryOne("SELECT value FROM store_meta WHERE name = 'seeds'",
                            [&](sqlite3_stmt* row) { facts.seeds = sqlite3_column_int64(row, 0); });
  }
  // A table that is missing from a file of our version makes the copy no store of ours.
  if (rc != SQLITE_OK) return verdict(Verdict::kUnreadable, connection.Error());
  facts.verdict = Verdict::kReadable;
  return facts;
}

}  // namespace

SqlitePrefStore::OpenResult SqlitePrefStore::Open(const fs::path& dataDir) {
  OpenResult result;
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) {
    result.error =
        fmt::format("cannot create the data folder {}: {}", dataDir.string(), ec.message());
    return result;
  }
  const fs::path path = dataDir / kFileName;
  std::unique_ptr<StoreFileLock> lock =
      StoreFileLock::Acquire(WithSuffix(path, ".lock"), result.error);
  if (lock == nullptr) return result;

  // Every step below leaves a state that the next start picks up from: a kill is answered by
  // doing the same recovery again, and nothing is deleted but half-written copies.
  store_files::RemoveLeftovers(path);
  const fs::path backup = WithSuffix(path, ".bak");
  std::string error;

  // Restores the last good copy into the (moved-aside or missing) store's place, else starts
  // from an empty store. At most one restore and one fresh start: a bad copy never loops.
  auto restoreOrStartFresh = [&](std::string message) -> Attempt {
    fs::file_status copy = fs::status(backup, ec);
    if (copy.type() == fs::file_type::regular) {
      if (!store_files::RestoreDurably(backup, path, error)) {
        result.messages.push_back(message);
        return Refused(fmt::format("cannot restore the last good copy: {}", error));
      }
      Attempt restored = OpenFile(path, false);
      if (restored.outcome != Attempt::Outcome::kUnreadable) {
        if (restored.outcome == Attempt::Outcome::kOk) {
          message += fmt::format("; restored the last good copy {}", backup.string());
        }
        result.messages.push_back(std::move(message));
        return restored;
      }
      fs::path badCopy = store_files::MoveAside(path, error);
      if (badCopy.empty()) {
        result.messages.push_back(message);
        return Refused(error);
      }
      message += fmt::format(
          "; the last good copy {} could not be read either ({}), its copy was moved aside to {}",
          backup.string(), restored.reason, badCopy.string());
    } else if (fs::symlink_status(backup, ec).type() != fs::file_type::not_found) {
      message += fmt::format("; the last good copy {} is not a file", backup.string());
    } else {
      message += "; there is no good copy to restore";
    }
    message += "; starting from an empty store";
    result.messages.push_back(std::move(message));
    return OpenFile(path, true);
  };

  Attempt attempt;
  if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) {
    // Journals without their file are what a kill while moving a file aside leaves.
    std::vector<fs::path> orphans = store_files::MoveOrphansAside(path, error);
    if (!error.empty()) {
      result.error = error;
      return result;
    }
    for (const fs::path& orphan : orphans) {
      result.messages.push_back(
          fmt::format("found a journal of {} without the file; moved it aside to {}", path.string(),
                      orphan.string()));
    }
    // A first start has neither the file nor a copy. With a copy, the file was lost (a kill
    // during a recovery, a careless tool), and an empty store would soon replace the copy.
    bool copyExists = fs::symlink_status(backup, ec).type() != fs::file_type::not_found;
    attempt = copyExists ? restoreOrStartFresh(fmt::format("{} is missing", path.string()))
                         : OpenFile(path, true);
  } else {
    std::string notAFile = NotAFile(path);
    if (!notAFile.empty()) {
      attempt = Unreadable(std::move(notAFile));
    } else if (EmptiedWithGoodCopy(path, backup)) {
      attempt = Unreadable("the file is empty, while a good copy exists");
    } else {
      attempt = OpenFile(path, false);
    }
    if (attempt.outcome == Attempt::Outcome::kUnreadable) {
      fs::path aside = store_files::MoveAside(path, error);
      if (aside.empty()) {
        result.error = fmt::format("{} cannot be read as a preference store ({}), and {}",
                                   path.string(), attempt.reason, error);
        return result;
      }
      attempt = restoreOrStartFresh(
          fmt::format("{} could not be read as a preference store ({}); moved it aside to {}",
                      path.string(), attempt.reason, aside.string()));
    }
  }
  if (attempt.outcome != Attempt::Outcome::kOk) {
    result.error = std::move(attempt.reason);
    return result;
  }
  if (!attempt.skippedKeys.empty()) {
    // A file full of bad rows must not make a line the size of the file.
    constexpr size_t kNamed = 10;
    std::string keys;
    for (size_t i = 0; i < attempt.skippedKeys.size() && i < kNamed; ++i)
      keys += (i == 0 ? "" : ", ") + attempt.skippedKeys[i];
    if (attempt.skippedKeys.size() > kNamed) {
      keys += fmt::format(" and {} more", attempt.skippedKeys.size() - kNamed);
    }
    result.messages.push_back(fmt::format(
        "{}: skipped {} row(s) that hold no value this build can read ({}); the rest of the store "
        "was loaded, and the rows stay in the file until those keys are written again",
        path.string(), attempt.skippedKeys.size(), keys));
  }
  result.store.reset(new SqlitePrefStore(path, std::move(lock), std::move(attempt.connection)));
  result.store->LoadSaved(std::move(attempt.values));
  return result;
}

SqlitePrefStore::SqlitePrefStore(fs::path path, std::unique_ptr<StoreFileLock> lock,
                                 std::unique_ptr<Connection> connection)
    : path_(std::move(path)), lock_(std::move(lock)), connection_(std::move(connection)) {}

SqlitePrefStore::~SqlitePrefStore() {
  Close();
}

std::string SqlitePrefStore::SqlError(const char* doing, int rc) const {
  if (IsBusyCode(rc)) {
    return fmt::format("{}: another program holds a lock on {} (waited {} ms for it)", doing,
                       path_.string(), kBusyTimeoutMs);
  }
  return fmt::format("{}: {}", doing, connection_->Error());
}

bool SqlitePrefStore::Save() {
  if (connection_ == nullptr) return Fail("the preference store is closed");
  if (!HasUnsavedChanges()) return true;
  Connection& c = *connection_;
  int rc = c.Run(c.begin.get());
  if (rc != SQLITE_DONE) return Fail(SqlError("cannot start a save", rc));

  rc = WipePending() ? c.Run(c.wipe.get()) : SQLITE_DONE;
  for (auto it = DirtyKeys().begin(); rc == SQLITE_DONE && it != DirtyKeys().end(); ++it) {
    const std::string& key = *it;
    const Value* value = Find(key);
    sqlite3_stmt* statement = value != nullptr ? c.upsert.get() : c.erase.get();
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value != nullptr) {
      sqlite3_bind_int(statement, 2, static_cast<int>(value->index()));
      if (const auto* i = std::get_if<int32_t>(value)) {
        sqlite3_bind_int(statement, 3, *i);
      } else if (const auto* f = std::get_if<float>(value)) {
        sqlite3_bind_double(statement, 3, *f);  // every float is exact as a double
      } else {
        const std::string& text = std::get<std::string>(*value);
        sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
      }
    }
    rc = c.Run(statement);
  }
  // The seed's mark lands in the same transaction as the seed's writes.
  if (rc == SQLITE_DONE && SeedPending()) rc = c.Run(c.noteSeed.get());
  if (rc == SQLITE_DONE) rc = c.Run(c.commit.get());
  if (rc != SQLITE_DONE) {
    std::string error = SqlError("cannot save the preference store", rc);
    // A failed COMMIT may leave the transaction open; close it so the next save can start.
    if (sqlite3_get_autocommit(c.db) == 0) c.Run(c.rollback.get());
    return Fail(std::move(error));
  }
  MarkSaved();
  return true;
}

bool SqlitePrefStore::WriteBackup() {
  if (connection_ == nullptr) return Fail("the preference store is closed");
  Connection& c = *connection_;
  std::string report;
  int rc = c.Check("PRAGMA quick_check", report);
  if (rc != SQLITE_OK || report != "ok") {
    return Fail(fmt::format("not refreshing the last good copy: {} fails quick_check ({})",
                            path_.string(), rc != SQLITE_OK ? c.Error() : report));
  }
  const fs::path backup = WithSuffix(path_, ".bak");
  sqlite3_int64 keys = 0;
  sqlite3_int64 seeds = 0;
  rc = c.ReadCount(c.countKeys.get(), 0, keys);
  if (rc == SQLITE_OK) rc = c.ReadCount(c.readSeeds.get(), 0, seeds);
  if (rc != SQLITE_OK) return Fail(SqlError("not refreshing the last good copy", rc));
  // The copy only follows the store down to fewer keys after a first-run seed: a store that
  // lost keys any other way (a wipe not yet seeded, rows lost to a fault) must not take the
  // copy with it.
  CopyFacts copy = JudgeCopy(backup);
  if (copy.verdict == CopyFacts::Verdict::kUnjudged) {
    return Fail(
        fmt::format("kept the last good copy {} as it is: {}", backup.string(), copy.reason));
  }
  if (copy.verdict == CopyFacts::Verdict::kReadable && keys < copy.keys && seeds <= copy.seeds) {
    return Fail(fmt::format(
        "kept the last good copy {}: it holds {} key(s), the store only {}, and no first-run "
        "seed has run since the copy was made",
        backup.string(), copy.keys, keys));
  }

  // Written beside it and renamed over it, so a crash mid-copy keeps the previous good copy.
  const fs::path fresh = WithSuffix(path_, ".bak-new");
  std::error_code ec;
  fs::remove(fresh, ec);
  Statement vacuum = c.Prepare("VACUUM INTO ?1", rc);
  if (rc == SQLITE_OK) {
    const std::string name = fresh.string();
    sqlite3_bind_text(vacuum.get(), 1, name.data(), static_cast<int>(name.size()),
                      SQLITE_TRANSIENT);
    rc = sqlite3_step(vacuum.get());
  }
  vacuum.reset();
  if (rc != SQLITE_DONE) {
    std::string error = SqlError("cannot write the last good copy", rc);
    fs::remove(fresh, ec);
    return Fail(std::move(error));
  }
  std::string error;
  if (!store_files::ReplaceDurably(fresh, backup, error)) {
    fs::remove(fresh, ec);
    return Fail(fmt::format("cannot write the last good copy: {}", error));
  }
  return true;
}

bool SqlitePrefStore::CheckIntegrity(std::string* report) {
  if (connection_ == nullptr) return Fail("the preference store is closed");
  std::string answer;
  int rc = connection_->Check("PRAGMA integrity_check", answer);
  if (rc != SQLITE_OK) answer = connection_->Error();
  if (report != nullptr) *report = answer;
  if (rc == SQLITE_OK && answer == "ok") return true;
  return Fail(fmt::format("{} fails integrity_check: {}", path_.string(), answer));
}

bool SqlitePrefStore::Close() {
  if (connection_ == nullptr) return true;
  bool saved = Save();
  // After a failed save the surroundings are at fault (disk full, I/O error); a copy would
  // most likely fail the same way and hide the reason in LastError().
  backupNote_.clear();
  if (saved && !WriteBackup()) backupNote_ = LastError();
  connection_.reset();
  lock_.reset();
  return saved;
}

}  // namespace hy
