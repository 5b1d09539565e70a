#pragma once

#include "platform/core/component.h"

namespace hy {

class Slider;
class Text;

// The statistics panel: the player's running totals, the balance and the experience bar.
class Statistics : public Component {
 public:
  Ref<Text> TotalPassed;
  Ref<Text> TotalFailed;
  Ref<Text> PassedLevels;
  Ref<Text> TotalCollisions;
  Ref<Text> TotalScores;
  Ref<Text> levelXpTXT;
  Ref<Slider> levelXP;

  void Start() override;
  void LoadState();
};

}  // namespace hy
