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

// One frame of a level countdown over (minutes, seconds): the seconds run down from 59 and
// wrap into the minutes, and the pair rests at (0, 0) once it has run out.
enum class CountdownTick {
  Running,  // the seconds ran down: show the new time
  Wrapped,  // a minute was taken into the seconds: the label keeps this frame's text
  RanOut,   // both are at zero: show "0:00"
};
CountdownTick StepCountdown(float& minutes, float& seconds, float deltaTime);
inline bool CountdownOver(float minutes, float seconds) {
  return minutes <= 0 && seconds <= 0;
}

}  // namespace hy
