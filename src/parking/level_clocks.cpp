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
  minutes = static_cast<int>(std::floor(t / 60));
  seconds = static_cast<int>(std::floor(std::fmod(t, 60.0f)));
  fraction = static_cast<int>(std::floor(std::fmod(t * 100, 100.0f)));
  if (Text* label = timerLabel.get())
    label->text = fmt::format("{:02} : {:02} : {:02}", minutes, seconds, fraction);
}

void TimeDown::Update() {
  if (seconds > 0) {
    seconds -= time().deltaTime;
    if (Text* t = _text.get())
      t->text =
          ShortNumber(minutes) + ":" + std::to_string(static_cast<long long>(std::floor(seconds)));
  } else {
    seconds = 59;
    if (minutes >= 1) {
      minutes -= 1;
    } else {
      seconds = 0;
      minutes = 0;
      if (Text* t = _text.get()) t->text = "0:00";
    }
  }
  if (minutes <= 0 && seconds <= 0 && !reported_) {
    reported_ = true;
    if (auto* manager = GetComponent<ParkingManager>()) manager->TimeFailed();
  }
}

}  // namespace hy
