/*
 * Turns coin amounts into label text, copying digits left to right.
 */
#include "state/money_format.h"

namespace hy {

std::string GroupDigits(int64_t value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  std::string grouped = value < 0 ? "-" : "";
  int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    // n - i digits are still to come: in 25000 the comma goes in at i = 2.
    if (i > 0 && (n - i) % 3 == 0) grouped += ',';
    grouped += digits[static_cast<size_t>(i)];
  }
  return grouped;
}

std::string FormatBalance(int32_t balance) {
  if (balance <= 50) return std::to_string(balance) + " $";
  return GroupDigits(balance) + " $";
}

}  // namespace hy
