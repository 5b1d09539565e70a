#pragma once

#include <cstdint>
#include <string>

namespace hy {

// The wallet label: plain decimal up to 50, digits grouped in threes above, then " $".
std::string FormatBalance(int32_t balance);

// Coin arithmetic that stops at the 32-bit limits instead of wrapping around.
int32_t SaturatingAdd(int32_t balance, int64_t amount);

}  // namespace hy
