#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

namespace hy {

// The game's persisted map from text keys to an int, a float or a text. Reads and writes are
// served from memory; a derived store decides how Save() makes the changes durable.
class PrefStore {
 public:
  // The index of the alternative is also the type code a durable store writes.
  using Value = std::variant<int32_t, float, std::string>;

  PrefStore() = default;
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;
  virtual ~PrefStore() = default;

  // Absent keys, and keys stored with another type, read as 0, 0.0f and "".
  int32_t GetInt(const std::string& key) const;
  float GetFloat(const std::string& key) const;
  std::string GetString(const std::string& key) const;

  // Change memory at once and mark the key for the next Save(). Writing a key with another type
  // replaces it: the last writer wins.
  void SetInt(const std::string& key, int32_t value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, std::string value);

  // Empties memory at once; the durable copy is emptied by the next Save().
  void DeleteAll();

  // Makes every change since the last successful Save() durable in one step. On failure the
  // changes stay pending, so a later Save() can retry them, and LastError() says why.
  virtual bool Save() = 0;
  const std::string& LastError() const { return lastError_; }

  bool HasUnsavedChanges() const { return wipe_pending_ || seed_pending_ || !dirty_.empty(); }

  // Goes up with every change of memory (a write, a delete, a wipe, a load): a reader that keeps
  // what it read needs to read again only once this has moved.
  uint64_t changes() const { return changes_; }

  // Called right after the game has written the starting state of a new player. The store
  // then holds fewer keys than its last good copy on purpose, and a durable store may let the
  // copy follow it (see SqlitePrefStore::WriteBackup). Made durable by the next Save(), together
  // with the seed's writes.
  void NoteSeeded() { seed_pending_ = true; }

  // For tools (the prefs command, tests): the game itself only uses the calls above.
  std::vector<std::pair<std::string, Value>> Entries() const;  // sorted by key
  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
  std::optional<Value> GetValue(const std::string& key) const;  // empty when absent
  void SetValue(const std::string& key, Value value);
  void DeleteKey(const std::string& key);

 protected:
  // The durable side of a derived store: what Save() has to write, and the hand-over of what
  // was already durable at open.
  const Value* Find(const std::string& key) const;
  const std::unordered_set<std::string>& DirtyKeys() const { return dirty_; }
  bool WipePending() const { return wipe_pending_; }
  bool SeedPending() const { return seed_pending_; }
  void MarkSaved();
  void LoadSaved(std::unordered_map<std::string, Value> values);
  // Records why an operation failed, for LastError(); always returns false.
  bool Fail(std::string error);

 private:
  std::unordered_map<std::string, Value> values_;
  // Keys written or deleted since the last save; a dirty key missing from values_ was deleted.
  std::unordered_set<std::string> dirty_;
  bool wipe_pending_ = false;
  bool seed_pending_ = false;
  uint64_t changes_ = 0;
  std::string lastError_;
};

}  // namespace hy
