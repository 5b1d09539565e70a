#pragma once

#include <cstdint>

namespace hy {

class PrefStore;

// The coins a new player starts with.
inline constexpr int32_t kStartingCoins = 1400;

// The first-run seed: on a store whose "FirstRun" is not 3 (fresh or wiped), writes a new
// player's starting state (the first truck and its first accessories owned, the first level
// open, the starting balance, default settings) and says that it did; on a seeded store it
// does nothing. The one place the seed lives: every scene runs it before it is built.
bool SeedFirstRun(PrefStore& store, int32_t startingCoins = kStartingCoins);

}  // namespace hy
