#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace hy {

class Text;

// The level-select panel: unlocks, stars and best times of every level, and the chosen level.
class LevelSelect : public Component {
 public:
  std::vector<Ref<GameObject>> Locks;
  int temp = 0;
  Ref<GameObject> currentMenu;  // for the scene set-up; not used here
  Ref<GameObject> nextMenu;     // for the scene set-up; not used here
  std::vector<Ref<GameObject>> star1Level;
  std::vector<Ref<GameObject>> star2Level;
  std::vector<Ref<GameObject>> star3Level;
  std::vector<Ref<Text>> bestTime;
  Ref<GameObject> selectDialog;  // for the scene set-up; not used here
  Ref<GameObject> loading;       // for the scene set-up; not used here
  int tempID = 0;

  void Start() override;
  void SelectLevel(int id);
  void SelectLevelNow();
};

// A float as the game writes it in its texts: the shortest form that reads back the same, with
// no decimal point for a whole number (7, 1.5, 125).
std::string FloatText(float value);

// A best time as the level buttons show it: minutes and whole seconds, each at least two
// digits (00:00, 01:05, 125:30).
std::string BestTimeText(float minutes, float seconds);

}  // namespace hy
