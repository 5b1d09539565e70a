#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "platform/core/math.h"

namespace hy::test {

// A cloud of vertices told by how many, their sum and their box: pieces that land in the wrong
// place, go missing or turn up twice show here, without comparing meshes vertex by vertex.
struct PointSpread {
  size_t count = 0;
  Vec3 sum, lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  void Add(Vec3 p) {
    ++count;
    sum = sum + p;
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
};

// The same count, and sum and box within a millimetre a vertex.
inline void ExpectSameSpread(const PointSpread& got, const PointSpread& want,
                             const std::string& what) {
  ASSERT_EQ(got.count, want.count) << what;
  for (auto [a, b] : {std::pair{got.sum, want.sum}, {got.lo, want.lo}, {got.hi, want.hi}})
    EXPECT_LT((a - b).magnitude(), 1e-3f * std::max<float>(1, static_cast<float>(got.count)))
        << what;
}

}  // namespace hy::test
