#pragma once

#include "platform/prefs/pref_store.h"

namespace hy {

// A store that lives only in memory: for tests and headless runs that must leave no file behind.
class MemoryPrefStore : public PrefStore {
 public:
  bool Save() override {
    MarkSaved();
    return true;
  }
};

}  // namespace hy
