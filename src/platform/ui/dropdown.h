#pragma once

#include <string>
#include <vector>

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace hy {

// A choice of one entry from a list of texts, such as the screen resolution.
class Dropdown : public Selectable {
 public:
  UiEvent<int> onValueChanged;

  const std::vector<std::string>& options() const { return options_; }
  // Changing the list keeps the value inside it without notifying, as no one chose anything.
  void SetOptions(std::vector<std::string> options);
  void AddOptions(const std::vector<std::string>& options);
  void ClearOptions();

  // The index of the chosen entry; 0 when the list is empty.
  int value() const { return value_; }
  // Clamps to the list and notifies only on change.
  void SetValue(int index);
  void SetValueWithoutNotify(int index);
  // The text of the chosen entry, "" when the list is empty.
  std::string captionText() const;

 private:
  int Clamp(int index) const;

  std::vector<std::string> options_;
  int value_ = 0;
};

}  // namespace hy
