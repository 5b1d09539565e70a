#include "parking/time_text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace hy {

std::string ShortNumber(float v) {
  return fmt::format("{}", v);
}

std::string TwoDigits(const std::string& digits, float value) {
  return value < 10 ? "0" + digits : digits;
}

std::string ClockText(float minutes, float seconds) {
  // The last frame of a countdown can take the seconds a little below zero.
  seconds = std::max(0.0f, seconds);
  std::string m = TwoDigits(ShortNumber(minutes), minutes);
  std::string s =
      TwoDigits(fmt::format("{}", static_cast<long long>(std::floor(seconds))), seconds);
  return m + ":" + s;
}

}  // namespace hy
