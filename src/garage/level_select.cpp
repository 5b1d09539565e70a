#include "garage/level_select.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/text.h"
#include "state/store_keys.h"

namespace hy {

std::string FloatText(float value) {
  return fmt::format("{}", value);
}

std::string BestTimeText(float minutes, float seconds) {
  std::string m = FloatText(minutes);
  if (minutes < 10) m = "0" + m;
  // The leading zero follows the stored seconds, not the rounded-down value.
  std::string s = FloatText(std::floor(seconds));
  if (seconds < 10) s = "0" + s;
  return m + ":" + s;
}

namespace {
void Set(const std::vector<Ref<GameObject>>& marks, size_t i, bool state) {
  if (i < marks.size())
    if (GameObject* o = marks[i].get()) o->SetActive(state);
}
}  // namespace

void LevelSelect::Start() {
  Log("suanki level" + std::to_string(prefs().GetInt(keys::kTruckLevelNum)));
  temp = prefs().GetInt(keys::kTruckLevelNum);
  for (int i = 0; i < temp && static_cast<size_t>(i) < Locks.size(); ++i)
    if (GameObject* lock = Locks[static_cast<size_t>(i)].get()) lock->SetActive(false);
  for (size_t i = 0; i < bestTime.size(); ++i) {
    int level = static_cast<int>(i);
    float m = prefs().GetFloat(keys::Indexed("TruckMinutes", level));
    float s = prefs().GetFloat(keys::Indexed("TruckSeconds", level));
    if (Text* label = bestTime[i].get()) label->text = BestTimeText(m, s);
    int stars = prefs().GetInt(keys::Indexed("Star", level));
    // Any other stored count leaves the marks as the scene made them.
    if (stars >= 0 && stars <= 3) {
      Set(star1Level, i, stars >= 1);
      Set(star2Level, i, stars >= 2);
      Set(star3Level, i, stars >= 3);
    }
  }
}

void LevelSelect::SelectLevel(int id) {
  // The first locked level (id equal to the count) is accepted too, as it always has been.
  if (id > temp) return;
  tempID = id;
  prefs().SetInt(keys::kTruckLevelID, id);
}

void LevelSelect::SelectLevelNow() {
  prefs().SetInt(keys::kTruckLevelID, tempID);
}

}  // namespace hy
