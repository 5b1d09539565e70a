#pragma once

#include <string>

namespace hy {

// Number texts of the level clocks and the finish screen.
// A float in its shortest decimal form: 2 prints "2", 2.5 prints "2.5".
std::string ShortNumber(float v);
// "07" for 7: a leading zero below 10.
std::string TwoDigits(const std::string& digits, float value);
// The remaining time as minutes:seconds with leading zeros: 2 min 7.9 s reads "02:07".
std::string ClockText(float minutes, float seconds);

}  // namespace hy
