/*
 * Sums in 64 bits and clamps the result to 32; the stored-value functions read a key, pass it
 * through that sum and write it back.
 */
#include "state/counters.h"

#include <algorithm>
#include <limits>

#include "platform/prefs/pref_store.h"

namespace hy {

int32_t SaturatingAdd(int32_t value, int64_t amount) {
  int64_t sum = static_cast<int64_t>(value) + amount;
  // 2147483000 plus 1000 comes out as 2147483647, not as a negative number.
  sum = std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max());
  return static_cast<int32_t>(sum);
}

int32_t AddToStored(PrefStore& store, const std::string& key, int64_t amount) {
  int32_t value = SaturatingAdd(store.GetInt(key), amount);
  store.SetInt(key, value);
  return value;
}

bool SpendStored(PrefStore& store, const std::string& key, int32_t price) {
  if (store.GetInt(key) < price) return false;
  AddToStored(store, key, -static_cast<int64_t>(price));
  return true;
}

}  // namespace hy
