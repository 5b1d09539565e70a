/*
 * Shows one page of levels at a time and keeps the label and arrows in step with it.
 */
#include "garage/level_pages.h"

#include <algorithm>
#include <string>

#include "platform/core/game_object.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/text.h"
#include "state/store_keys.h"

namespace hy {

void LevelPages::Start() {
  int stored = prefs().GetInt(keys::kTruckLevelID);
  // With 12 per page, level 11 opens page 0 and level 12 page 1; the minimum of 1 prevents
  // division by zero.
  Show(stored / std::max(1, levelsPerPage));
}

void LevelPages::Show(int page) {
  const int count = static_cast<int>(pages.size());
  if (count == 0) return;
  // Next and Previous may ask for a page past either end.
  page_ = std::clamp(page, 0, count - 1);
  for (int i = 0; i < count; ++i)
    if (GameObject* p = pages[static_cast<size_t>(i)].get()) p->SetActive(i == page_);
  if (Text* label = pageLabel.get())
    label->text = std::to_string(page_ + 1) + " / " + std::to_string(count);
  if (GameObject* p = previous.get()) p->SetActive(page_ > 0);
  if (GameObject* n = next.get()) n->SetActive(page_ + 1 < count);
}

}  // namespace hy
