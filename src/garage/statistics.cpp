/*
 * Copies the saved totals, the coin balance and the level experience into the panel's labels and
 * bar once, at start.
 */
#include "garage/statistics.h"

#include <algorithm>

#include "garage/level_select.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "state/money_format.h"

namespace hy {

void Statistics::Start() {
  LoadState();
}

void Statistics::LoadState() {
  auto put = [this](const Ref<Text>& label, const char* key) {
    if (Text* t = label.get()) t->text = std::to_string(prefs().GetInt(key));
  };
  put(TotalPassed, "TotalPassed");
  put(TotalFailed, "TotalFailed");
  put(PassedLevels, "PassedLevels");
  put(TotalCollisions, "TotalCollisions");
  if (Text* t = TotalScores.get()) t->text = FormatBalance(prefs().GetInt("Coins"));
  if (Slider* bar = levelXP.get()) {
    bar->SetValue(static_cast<float>(prefs().GetInt("LevelXP")));
    // The bar's own maximum is the upper limit, raised to 0 if negative because std::clamp needs
    // low <= high: 130 against a maximum of 100 shows 100.
    bar->SetValue(std::clamp(bar->value(), 0.0f, std::max(0.0f, bar->maxValue())));
    if (Text* t = levelXpTXT.get()) t->text = FloatText(bar->value());
  }
}

}  // namespace hy
