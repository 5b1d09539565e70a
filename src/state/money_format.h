#pragma once

#include <cstdint>
#include <string>

namespace hy {

// The wallet label: plain decimal up to 50, digits grouped in threes above, then " $".
std::string FormatBalance(int32_t balance);

}  // namespace hy
