#pragma once

#include <vector>

#include "platform/core/component.h"

namespace hy {

class Text;

// Pages of the level-select panel: one shows at a time, the arrows turn them. It opens on the
// page of the stored level, so a player deep into the game does not page to find it.
class LevelPages : public Component {
 public:
  std::vector<Ref<GameObject>> pages;
  int levelsPerPage = 12;
  Ref<Text> pageLabel;  // "1 / 2"
  Ref<GameObject> previous, next;

  void Start() override;
  void Show(int page);
  void Next() { Show(page_ + 1); }
  void Previous() { Show(page_ - 1); }
  int page() const { return page_; }

 private:
  int page_ = 0;
};

}  // namespace hy
