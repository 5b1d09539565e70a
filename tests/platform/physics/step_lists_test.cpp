#include "platform/physics/step_lists.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace hy::physics_detail {
namespace {

struct Item {
  uint64_t key;
  uint32_t seq;
};

bool Less(const Item& x, const Item& y) {
  return x.key != y.key ? x.key < y.key : x.seq < y.seq;
}

std::vector<Item> Items(std::vector<uint64_t> keys) {
  std::vector<Item> out;
  for (uint64_t k : keys)
    out.push_back({k, static_cast<uint32_t>(out.size())});
  return out;
}

std::vector<uint64_t> Keys(const std::vector<Item>& items) {
  std::vector<uint64_t> out;
  for (const Item& i : items)
    out.push_back(i.key);
  return out;
}

// Steps in turn through one sort state: the order kept from the step before must never hand out
// a list out of order, whether the next list came in the same order, another order of the same
// length, or another length.
TEST(SortReusingOrder, SortsEveryStepWhateverOrderTheItemsComeIn) {
  struct Step {
    std::vector<uint64_t> keys;
    std::vector<uint64_t> sorted;
  };
  const std::vector<Step> steps = {
      {{9, 4, 7}, {4, 7, 9}},
      {{9, 4, 7}, {4, 7, 9}},        // as before: the kept order holds
      {{3, 8, 5}, {3, 5, 8}},        // same length, another order
      {{5, 3, 5, 1}, {1, 3, 5, 5}},  // equal keys stay in the order they came
      {{2}, {2}},
      {{6, 6, 2}, {2, 6, 6}},
  };
  std::vector<uint32_t> order;
  std::vector<Item> scratch;
  for (size_t s = 0; s < steps.size(); ++s) {
    SCOPED_TRACE(s);
    std::vector<Item> items = Items(steps[s].keys);
    SortReusingOrder(items, order, scratch, Less);
    EXPECT_EQ(Keys(items), steps[s].sorted);
    for (size_t i = 1; i < items.size(); ++i)
      EXPECT_TRUE(Less(items[i - 1], items[i]));
  }
}

TEST(StepList, KeepsWhatItHoldsAsItGrowsAndSwaps) {
  StepList<int> a, b;
  for (int i = 0; i < 40; ++i) {
    a.resize(a.size() + 1);
    a[a.size() - 1] = i;
  }
  a.resize(10);  // shrinking keeps the front
  a.resize(12);
  ASSERT_EQ(a.size(), 12u);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(a[i], i);
  b.resize(1);
  b[0] = 99;
  a.swap(b);
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0], 99);
  EXPECT_EQ(b[9], 9);
  b.clear();
  EXPECT_TRUE(b.empty());
}

}  // namespace
}  // namespace hy::physics_detail
