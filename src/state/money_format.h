#pragma once

#include <cstdint>
#include <string>

namespace hy {

// Digits grouped in threes with commas: 1400 -> "1,400", -25000 -> "-25,000".
std::string GroupDigits(int64_t value);

// The wallet label: plain decimal up to 50, digits grouped in threes above, then " $".
std::string FormatBalance(int32_t balance);

}  // namespace hy
