#include "platform/prefs/sqlite_pref_store.h"

#include <cassert>
#include <cmath>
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

fs::path WithSuffix(const fs::path& path, const char* suffix) {
  fs::path result = path;
  result += suffix;
  return result;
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

  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  ~Connection() {
    // A statement left unfinalized keeps the connection alive as a zombie that never cleans up
    // its -wal file.
    for (Statement* statement : {&begin, &commit, &rollback, &wipe, &upsert, &erase}) {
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

  // Steps a prepared statement to its end and leaves it ready for the next use.
  bool Run(sqlite3_stmt* statement) const {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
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

int Exec(const Connection& connection, const char* sql) {
  return sqlite3_exec(connection.db, sql, nullptr, nullptr, nullptr);
}

bool PrepareStatements(Connection& connection) {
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
  };
  for (auto& [target, sql] : statements) {
    int rc = SQLITE_OK;
    *target = connection.Prepare(sql, rc);
    if (rc != SQLITE_OK) return false;
  }
  return true;
}

Attempt OpenFile(const fs::path& path) {
  auto connection = std::make_unique<Connection>();
  int rc = sqlite3_open_v2(path.c_str(), &connection->db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return FromCode(rc, *connection, path, "cannot open");
  sqlite3_extended_result_codes(connection->db, 1);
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
    // Preparing the statements also checks the table: a missing table or column, or a key
    // without its primary-key constraint (the upsert needs it) fails here.
    if (!PrepareStatements(*connection)) {
      return Unreadable(fmt::format("the prefs table does not fit: {}", connection->Error()));
    }
    Statement load = connection->Prepare("SELECT key, type, value FROM prefs", rc);
    if (rc != SQLITE_OK) {
      return Unreadable(fmt::format("the prefs table does not fit: {}", connection->Error()));
    }
    while ((rc = sqlite3_step(load.get())) == SQLITE_ROW) {
      if (!ReadRow(load.get(), attempt.values)) {
        return Unreadable("a row of the prefs table has a bad key, type or value");
      }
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

  if (version == 0) {
    // The version is written in the same transaction as the table, so a file with the table
    // always carries its version.
    rc = Exec(*connection,
              "BEGIN IMMEDIATE;"
              "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INT NOT NULL, value)"
              " WITHOUT ROWID;"
              "PRAGMA user_version=1;"
              "COMMIT;");
    if (rc != SQLITE_OK) {
      Attempt failed = FromCode(rc, *connection, path, "cannot create the store in");
      Exec(*connection, "ROLLBACK");
      return failed;
    }
    if (!PrepareStatements(*connection)) {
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
         fs::exists(backup, ec);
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

  const fs::path backup = WithSuffix(path, ".bak");
  Attempt attempt = EmptiedWithGoodCopy(path, backup)
                        ? Unreadable("the file is empty, while a good copy exists")
                        : OpenFile(path);
  if (attempt.outcome == Attempt::Outcome::kUnreadable) {
    // At most one restore and one fresh start: a bad backup can never make this loop.
    std::string error;
    fs::path aside = store_files::MoveAside(path, error);
    if (aside.empty()) {
      result.error = fmt::format("{} cannot be read as a preference store ({}), and {}",
                                 path.string(), attempt.reason, error);
      return result;
    }
    std::string message =
        fmt::format("{} could not be read as a preference store ({}); moved it aside to {}",
                    path.string(), attempt.reason, aside.string());
    bool restored = false;
    if (fs::exists(backup, ec)) {
      if (!store_files::CopyDurably(backup, path, error)) {
        result.messages.push_back(message);
        result.error = fmt::format("cannot restore the last good copy: {}", error);
        return result;
      }
      attempt = OpenFile(path);
      if (attempt.outcome == Attempt::Outcome::kUnreadable) {
        fs::path badCopy = store_files::MoveAside(path, error);
        if (badCopy.empty()) {
          result.messages.push_back(message);
          result.error = error;
          return result;
        }
        message += fmt::format(
            "; the last good copy {} could not be read either ({}), its copy was moved aside to "
            "{}",
            backup.string(), attempt.reason, badCopy.string());
      } else {
        restored = attempt.outcome == Attempt::Outcome::kOk;
        if (restored) message += fmt::format("; restored the last good copy {}", backup.string());
      }
    } else {
      message += "; there is no good copy to restore";
    }
    if (!restored && attempt.outcome != Attempt::Outcome::kRefused) {
      message += "; starting from an empty store";
      attempt = OpenFile(path);
    }
    result.messages.push_back(std::move(message));
  }
  if (attempt.outcome != Attempt::Outcome::kOk) {
    result.error = std::move(attempt.reason);
    return result;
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

bool SqlitePrefStore::Fail(std::string error) {
  lastError_ = std::move(error);
  return false;
}

bool SqlitePrefStore::Save() {
  if (connection_ == nullptr) return Fail("the preference store is closed");
  if (!HasUnsavedChanges()) return true;
  Connection& c = *connection_;
  if (!c.Run(c.begin.get())) return Fail(fmt::format("cannot start a save: {}", c.Error()));

  bool ok = !WipePending() || c.Run(c.wipe.get());
  for (auto it = DirtyKeys().begin(); ok && it != DirtyKeys().end(); ++it) {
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
    ok = c.Run(statement);
  }
  if (ok) ok = c.Run(c.commit.get());
  if (!ok) {
    std::string error = fmt::format("cannot save the preference store: {}", c.Error());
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
    std::string error = fmt::format("cannot write the last good copy: {}", c.Error());
    fs::remove(fresh, ec);
    return Fail(std::move(error));
  }
  std::string error;
  if (!store_files::ReplaceDurably(fresh, WithSuffix(path_, ".bak"), error)) {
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
  if (saved) WriteBackup();
  connection_.reset();
  lock_.reset();
  return saved;
}

}  // namespace hy
