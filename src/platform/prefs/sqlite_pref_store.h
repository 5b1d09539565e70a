#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/pref_store.h"

namespace hy {

class StoreFileLock;

// The durable store: `<data folder>/prefs.db`, a SQLite file in WAL mode (synchronous=FULL)
// that this process owns exclusively while the store is open. Every row is loaded into memory
// at open; Save() writes the pending changes in one transaction. A clean close saves and
// refreshes the last good copy (`prefs.db.bak`) that a missing or unreadable file is replaced
// from.
//
// How it stays whole: a file that cannot be a store (unreadable, a folder, a dangling link) is
// moved aside, never deleted, with its journals; the copy is restored beside the store under a
// temporary name and renamed into place, so the store is either absent or complete; and every
// start first clears what a kill can leave half-done (a partial restore or copy, journals whose
// file was moved away) and then restores again. The copy is only written from a store that
// passes quick_check, and never replaced by one with fewer keys unless a first-run seed ran in
// between (NoteSeeded()).
class SqlitePrefStore : public PrefStore {
 public:
  // The schema version in the file's user_version. Files of a later version are refused; a
  // version 1 file (no store_meta table) is upgraded at open.
  static constexpr int kSchemaVersion = 2;
  static constexpr const char* kFileName = "prefs.db";
  // How long a save waits for another program that holds SQLite's lock on the file before it
  // fails (and stays pending for the next save).
  static constexpr int kBusyTimeoutMs = 1000;

  struct OpenResult {
    std::unique_ptr<SqlitePrefStore> store;  // null when the store was refused
    std::string error;                       // why it was refused
    std::vector<std::string> messages;       // lines for the log: files moved aside, restores
  };

  // Creates the data folder and the store when missing. Refuses a store that another process
  // holds or that a newer version wrote; moves an unreadable one aside and starts from the last
  // good copy, else from an empty store. A missing store with a good copy beside it is restored
  // from the copy. Rows that hold no readable value are skipped (and named in `messages`).
  static OpenResult Open(const std::filesystem::path& dataDir);

  ~SqlitePrefStore() override;

  bool Save() override;

  // Checks the file (quick_check) and copies it to `prefs.db.bak`. A damaged file never
  // replaces the last good copy, nor does one with fewer keys than the copy unless a first-run
  // seed was noted since the copy was made; LastError() then says why the copy was kept.
  bool WriteBackup();

  // Runs SQLite's full integrity_check; `report` receives its first line when it fails.
  bool CheckIntegrity(std::string* report = nullptr);

  // Saves, writes the backup and releases the file. Returns false when a change could not be
  // saved. Later Save() calls fail; reads and writes keep working in memory.
  bool Close();
  // Why the last Close() left the last good copy as it was; empty when it refreshed it.
  const std::string& BackupNote() const { return backupNote_; }

  bool IsOpen() const { return connection_ != nullptr; }
  const std::filesystem::path& Path() const { return path_; }

  struct Connection;  // the SQLite handles, kept out of this header

 private:
  SqlitePrefStore(std::filesystem::path path, std::unique_ptr<StoreFileLock> lock,
                  std::unique_ptr<Connection> connection);

  // A failed SQLite call as a line for LastError(): a busy file names the lock it waited for.
  std::string SqlError(const char* doing, int rc) const;

  std::filesystem::path path_;
  std::unique_ptr<StoreFileLock> lock_;  // released after the connection is closed
  std::unique_ptr<Connection> connection_;
  std::string backupNote_;
};

}  // namespace hy
