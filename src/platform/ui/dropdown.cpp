/*
 * Keeps `value_` a valid index into `options_`, or 0 while the list is empty, by clamping the
 * indexes it is given; only SetValue notifies.
 */
#include "platform/ui/dropdown.h"

#include <algorithm>

namespace hy {

int Dropdown::Clamp(int index) const {
  // An empty list would make the upper bound -1, below the lower one, which std::clamp does not
  // allow.
  if (options_.empty()) return 0;
  return std::clamp(index, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::SetOptions(std::vector<std::string> options) {
  options_ = std::move(options);
  value_ = Clamp(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
  options_.insert(options_.end(), options.begin(), options.end());
}

void Dropdown::ClearOptions() {
  options_.clear();
  value_ = 0;
}

void Dropdown::SetValue(int index) {
  int next = Clamp(index);
  if (next == value_) return;
  value_ = next;
  onValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int index) {
  value_ = Clamp(index);
}

std::string Dropdown::captionText() const {
  return options_.empty() ? std::string() : options_[static_cast<size_t>(value_)];
}

}  // namespace hy
