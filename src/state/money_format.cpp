#include "state/money_format.h"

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

}  // namespace hy
