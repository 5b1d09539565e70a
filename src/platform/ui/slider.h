#pragma once

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace hy {

// A value picked along a bar between minValue and maxValue, such as a volume or a steering
// sensitivity. The value always lies in the range, and is whole when wholeNumbers is on.
class Slider : public Selectable {
 public:
  UiEvent<float> onValueChanged;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  bool wholeNumbers() const { return whole_; }
  float value() const { return value_; }
  // 0 at minValue, 1 at maxValue.
  float normalizedValue() const;

  // Each of these keeps the value valid and notifies when that changes it. A NaN is ignored.
  void SetValue(float v);
  void SetNormalizedValue(float t);
  void SetRange(float minValue, float maxValue);
  void SetWholeNumbers(bool on);
  // For restoring a stored value without running the listeners.
  void SetValueWithoutNotify(float v);

 private:
  float Valid(float v) const;
  void Apply(float v, bool notify);

  float min_ = 0;
  float max_ = 1;
  bool whole_ = false;
  float value_ = 0;
};

}  // namespace hy
