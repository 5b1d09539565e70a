#pragma once

#include <cstdint>
#include <string>

namespace hy {

class PrefStore;

// Coin and counter arithmetic that stops at the 32-bit limits instead of wrapping around.
int32_t SaturatingAdd(int32_t value, int64_t amount);

// Adds `amount` (negative to take away) to the int stored under `key`, stopping at the 32-bit
// limits, and returns what it stored. Every balance and counter of the saved game is written
// through here, so no reward, grant or tally can wrap a value around.
int32_t AddToStored(PrefStore& store, const std::string& key, int64_t amount);

// Takes `price` from the balance under `key` if the balance covers it; says whether it did.
// The test and the charge read the same stored value, so two charges in one frame both count.
bool SpendStored(PrefStore& store, const std::string& key, int32_t price);

}  // namespace hy
