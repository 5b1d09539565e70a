/*
 * Drives two label clocks frame by frame. Timer derives its fields afresh from the game time since
 * it was enabled, whereas TimeDown has StepCountdown change its own minutes and seconds, then
 * tells the manager on the same object once CountdownOver holds.
 */
#include "parking/level_clocks.h"

#include <cmath>

#include <fmt/format.h>

#include "parking/parking_manager.h"
#include "parking/time_text.h"
#include "platform/ui/text.h"

namespace hy {

void Timer::OnEnable() {
  starttime = time().time;
}

void Timer::Update() {
  float t = time().time - starttime;
  timecount = t;
  // For t = 75.5 the three fields become 1, 15 and 50, and the label reads 01 : 15 : 50.
  minutes = static_cast<int>(std::floor(t / 60));
  seconds = static_cast<int>(std::floor(std::fmod(t, 60.0f)));
  fraction = static_cast<int>(std::floor(std::fmod(t * 100, 100.0f)));
  if (Text* label = timerLabel.get())
    label->text = fmt::format("{:02} : {:02} : {:02}", minutes, seconds, fraction);
}

void TimeDown::Update() {
  Text* label = _text.get();
  switch (StepCountdown(minutes, seconds, time().deltaTime)) {
    case CountdownTick::Running:
      // This clock's label has no leading zeros: two minutes and seven seconds read 2:7.
      if (label)
        label->text = ShortNumber(minutes) + ":" +
                      std::to_string(static_cast<long long>(std::floor(seconds)));
      break;
    case CountdownTick::RanOut:
      if (label) label->text = "0:00";
      break;
    case CountdownTick::Wrapped:
      break;
  }
  if (CountdownOver(minutes, seconds) && !reported_) {
    reported_ = true;
    if (auto* manager = GetComponent<ParkingManager>()) manager->TimeFailed();
  }
}

}  // namespace hy
