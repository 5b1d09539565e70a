/*
 * Holds preferences in memory and tracks what the next save must write. Typed setters go through
 * SetValue, which marks the key dirty; typed getters go through Find and a type check. Once a
 * derived Save() has made the changes durable, MarkSaved clears the pending state.
 */
#include "platform/prefs/pref_store.h"

#include <algorithm>

namespace hy {

namespace {

template <typename T>
T Read(const PrefStore::Value* value, T fallback) {
  if (value == nullptr) return fallback;
  const T* typed = std::get_if<T>(value);
  // Types are not converted: int 3 read as a float gives 0.0f.
  return typed != nullptr ? *typed : fallback;
}

}  // namespace

int32_t PrefStore::GetInt(const std::string& key) const {
  return Read<int32_t>(Find(key), 0);
}

float PrefStore::GetFloat(const std::string& key) const {
  return Read<float>(Find(key), 0.0f);
}

std::string PrefStore::GetString(const std::string& key) const {
  return Read<std::string>(Find(key), {});
}

void PrefStore::SetInt(const std::string& key, int32_t value) {
  SetValue(key, value);
}

void PrefStore::SetFloat(const std::string& key, float value) {
  SetValue(key, value);
}

void PrefStore::SetString(const std::string& key, std::string value) {
  SetValue(key, std::move(value));
}

void PrefStore::SetValue(const std::string& key, Value value) {
  values_.insert_or_assign(key, std::move(value));
  dirty_.insert(key);
  ++changes_;
}

void PrefStore::DeleteAll() {
  values_.clear();
  ++changes_;
  // The wipe removes every durable row, so earlier per-key changes have nothing left to do.
  dirty_.clear();
  // Keys set after this become dirty again, so a save must wipe first and then write them.
  wipe_pending_ = true;
}

void PrefStore::DeleteKey(const std::string& key) {
  values_.erase(key);
  // Marked even if memory lacks the key, since the durable copy may still hold a row.
  dirty_.insert(key);
  ++changes_;
}

std::optional<PrefStore::Value> PrefStore::GetValue(const std::string& key) const {
  const Value* value = Find(key);
  if (value == nullptr) return std::nullopt;
  return *value;
}

std::vector<std::pair<std::string, PrefStore::Value>> PrefStore::Entries() const {
  std::vector<std::pair<std::string, Value>> entries(values_.begin(), values_.end());
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return entries;
}

const PrefStore::Value* PrefStore::Find(const std::string& key) const {
  auto it = values_.find(key);
  // The pointer survives a rehash, but not the erasure of its key or a reload.
  return it != values_.end() ? &it->second : nullptr;
}

void PrefStore::MarkSaved() {
  dirty_.clear();
  wipe_pending_ = false;
  seed_pending_ = false;
}

bool PrefStore::Fail(std::string error) {
  lastError_ = std::move(error);
  return false;
}

void PrefStore::LoadSaved(std::unordered_map<std::string, Value> values) {
  values_ = std::move(values);
  ++changes_;
  // Loaded values are already durable, so nothing stays pending.
  MarkSaved();
}

}  // namespace hy
