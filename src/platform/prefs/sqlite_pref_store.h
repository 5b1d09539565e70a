#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/pref_store.h"

namespace hy {

class StoreFileLock;

// The durable store: `<data folder>/prefs.db`, a SQLite file in WAL mode that this process owns
// exclusively while the store is open. Every row is loaded into memory at open; Save() writes
// the pending changes in one transaction. A clean close saves and refreshes the last good copy
// (`prefs.db.bak`) that an unreadable file is replaced from.
class SqlitePrefStore : public PrefStore {
 public:
  // The schema version in the file's user_version. Files of a later version are refused.
  static constexpr int kSchemaVersion = 1;
  static constexpr const char* kFileName = "prefs.db";

  struct OpenResult {
    std::unique_ptr<SqlitePrefStore> store;  // null when the store was refused
    std::string error;                       // why it was refused
    std::vector<std::string> messages;       // lines for the log: files moved aside, restores
  };

  // Creates the data folder and the store when missing. Refuses a store that another process
  // holds or that a newer version wrote; moves an unreadable one aside and starts from the last
  // good copy, else from an empty store.
  static OpenResult Open(const std::filesystem::path& dataDir);

  ~SqlitePrefStore() override;

  bool Save() override;

  // Checks the file (quick_check) and copies it to `prefs.db.bak`; a damaged file never
  // replaces the last good copy.
  bool WriteBackup();

  // Runs SQLite's full integrity_check; `report` receives its first line when it fails.
  bool CheckIntegrity(std::string* report = nullptr);

  // Saves, writes the backup and releases the file. Returns false when a change could not be
  // saved. Later Save() calls fail; reads and writes keep working in memory.
  bool Close();

  bool IsOpen() const { return connection_ != nullptr; }
  const std::filesystem::path& Path() const { return path_; }
  // Why the last Save(), WriteBackup() or CheckIntegrity() failed.
  const std::string& LastError() const { return lastError_; }

  struct Connection;  // the SQLite handles, kept out of this header

 private:
  SqlitePrefStore(std::filesystem::path path, std::unique_ptr<StoreFileLock> lock,
                  std::unique_ptr<Connection> connection);

  bool Fail(std::string error);

  std::filesystem::path path_;
  std::unique_ptr<StoreFileLock> lock_;  // released after the connection is closed
  std::unique_ptr<Connection> connection_;
  std::string lastError_;
};

}  // namespace hy
