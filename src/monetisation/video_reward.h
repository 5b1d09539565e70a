#pragma once

#include "platform/core/component.h"
#include "platform/ui/ui_event.h"

namespace hy {

// A rewarded-video button's target. What the screen offers for the video is wired to `onReward`
// in the scene; it is granted only when the video closes after it was watched to the end, never
// for a skipped video or for a video some other button asked for.
class VideoReward : public Component {
 public:
  UiEvent<> onReward;

  void Awake() override;
  void Start() override;
  void Watch();
  bool waiting() const { return asked_; }

 private:
  bool asked_ = false;    // this button asked for the video that is on screen
  bool watched_ = false;  // that video reached its end
  bool playing_ = false;  // a video is on screen
};

}  // namespace hy
