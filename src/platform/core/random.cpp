#include "platform/core/random.h"

namespace hy {

int Random::Range(int a, int b) {
  if (b <= a) return a;
  // Written out rather than std::uniform_int_distribution, whose draws differ between
  // standard libraries; a seed must give the same game everywhere.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do
    r = engine_();
  while (r >= limit);
  return static_cast<int>(a + static_cast<int64_t>(r % span));
}

float Random::Range(float a, float b) {
  double unit = static_cast<double>(engine_() >> 11) / static_cast<double>((1ull << 53) - 1);
  return static_cast<float>(a + (static_cast<double>(b) - a) * unit);
}

}  // namespace hy
