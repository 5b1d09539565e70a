#include "parking/time_text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace hy {

std::string ShortNumber(float v) {
  // The clocks show whole numbers and are written every frame: those skip the float formatter.
  if (!std::signbit(v) && v < 1e7f && v == std::floor(v))
    return std::to_string(static_cast<long>(v));
  return fmt::format("{}", v);
}

std::string TwoDigits(const std::string& digits, float value) {
  return value < 10 ? "0" + digits : digits;
}

std::string ClockText(float minutes, float seconds) {
  // The last frame of a countdown can take the seconds a little below zero.
  seconds = std::max(0.0f, seconds);
  std::string m = TwoDigits(ShortNumber(minutes), minutes);
  std::string s = TwoDigits(std::to_string(static_cast<long long>(std::floor(seconds))), seconds);
  return m + ":" + s;
}

CountdownTick StepCountdown(float& minutes, float& seconds, float deltaTime) {
  if (seconds > 0) {
    seconds -= deltaTime;
    return CountdownTick::Running;
  }
  seconds = 59;
  if (minutes >= 1) {
    minutes -= 1;
    return CountdownTick::Wrapped;
  }
  seconds = 0;
  minutes = 0;
  return CountdownTick::RanOut;
}

}  // namespace hy
