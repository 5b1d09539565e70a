#pragma once

#include "platform/core/component.h"

namespace hy {

class Text;

// An elapsed-time label counting up from activation: "mm : ss : hh".
class Timer : public Component {
 public:
  Ref<Text> timerLabel;
  float timecount = 0;
  float time_ = 0;  // not used by the clock
  float starttime = 0;
  int fraction = 0;
  int minutes = 0;
  int seconds = 0;

  void OnEnable() override;
  void Update() override;
};

// A stand-alone countdown on the manager's object that fails the level when it runs out.
class TimeDown : public Component {
 public:
  Ref<Text> _text;
  float seconds = 59;
  float minutes = 0;

  void Update() override;

 private:
  bool reported_ = false;  // nothing winds this clock up again, so it fails the level once
};

}  // namespace hy
