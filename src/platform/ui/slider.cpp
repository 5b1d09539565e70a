/*
 * Keeps a slider's value inside its range and tells listeners when it moves. The setters lead to
 * Apply, which drops NaN, corrects the number through Valid, and stores and announces it only if
 * the result differs from the current value.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/math.h"

namespace hy {

float Slider::normalizedValue() const {
  return mathf::InverseLerp(min_, max_, value_);
}

float Slider::Valid(float v) const {
  // The ends may come in reverse order, but std::clamp needs the lower one first.
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  if (!whole_) return v;
  // Rounding can step past a fractional end of the range; step back while a whole number fits.
  float r = std::nearbyint(v);
  // With a range of 0.4 to 3, 0.4 rounds to 0 and is moved up to 1.
  if (r < lo && std::ceil(lo) <= hi) r = std::ceil(lo);
  if (r > hi && std::floor(hi) >= lo) r = std::floor(hi);
  return r;
}

void Slider::Apply(float v, bool notify) {
  if (std::isnan(v)) return;
  float next = Valid(v);
  if (next == value_) return;
  value_ = next;
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) {
  Apply(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
  Apply(v, false);
}
void Slider::SetNormalizedValue(float t) {
  Apply(mathf::LerpUnclamped(min_, max_, mathf::Clamp01(t)), true);
}

void Slider::SetRange(float minValue, float maxValue) {
  if (std::isnan(minValue) || std::isnan(maxValue)) return;
  min_ = minValue;
  max_ = maxValue;
  // The old value is checked against the new ends: 8 becomes 5 when the range shrinks to 0 to 5.
  Apply(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
  whole_ = on;
  Apply(value_, true);
}

}  // namespace hy
