#include "state/money_format.h"

#include <algorithm>
#include <limits>

namespace hy {

std::string FormatBalance(int32_t balance) {
  if (balance <= 50) return std::to_string(balance) + " $";
  std::string digits = std::to_string(balance);
  std::string grouped;
  int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) grouped += ',';
    grouped += digits[static_cast<size_t>(i)];
  }
  return grouped + " $";
}

int32_t SaturatingAdd(int32_t balance, int64_t amount) {
  int64_t sum = static_cast<int64_t>(balance) + amount;
  sum = std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max());
  return static_cast<int32_t>(sum);
}

}  // namespace hy
