#include "platform/physics/slot_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <stdexcept>
#include <vector>

namespace hy::physics_detail {
namespace {

TEST(SlotPool, HandsOutAlignedSlotsSideBySideAndTheLastGivenBackFirst) {
  SlotPool pool(40, 4);
  EXPECT_EQ(pool.slotSize(), SlotPool::kAlign);
  std::vector<std::byte*> slots;
  for (int i = 0; i < 6; ++i)
    slots.push_back(static_cast<std::byte*>(pool.Take()));
  EXPECT_EQ(pool.blocks(), 2u);
  for (size_t i = 0; i < slots.size(); ++i) {
    EXPECT_EQ(reinterpret_cast<uintptr_t>(slots[i]) % SlotPool::kAlign, 0u) << i;
    // Within a block, in the order they were taken.
    if (i % 4 != 0) {
      EXPECT_EQ(slots[i] - slots[i - 1], SlotPool::kAlign) << i;
    }
  }
  pool.Give(slots[1]);
  pool.Give(slots[4]);
  EXPECT_EQ(pool.taken(), 4u);
  EXPECT_EQ(pool.Take(), slots[4]);
  EXPECT_EQ(pool.Take(), slots[1]);
  EXPECT_EQ(pool.blocks(), 2u);  // nothing new while slots came back
  EXPECT_EQ(pool.taken(), 6u);
}

struct Counted {
  static inline int alive = 0;
  Counted() { ++alive; }
  virtual ~Counted() { --alive; }
};
struct Bigger : Counted {
  explicit Bigger(int v) : value(v) {}
  ~Bigger() override { --alive; }  // counts twice: shows the most derived destructor ran
  int value;
  char padding[32];
};
struct Faulty {
  Faulty() { throw std::runtime_error("no"); }
};
struct Huge {
  char bytes[200];
};

TEST(SlotPool, MakesAndDestroysThroughTheRealTypeAndKeepsNoSlotOnFailure) {
  SlotPool pool(sizeof(Bigger), 8);
  Bigger* b = pool.Make<Bigger>(7);
  EXPECT_EQ(b->value, 7);
  EXPECT_EQ(Counted::alive, 1);
  Counted* base = b;
  pool.Destroy(base);
  EXPECT_EQ(Counted::alive, -1);
  Counted::alive = 0;
  EXPECT_EQ(pool.taken(), 0u);
  pool.Destroy(static_cast<Counted*>(nullptr));
  EXPECT_EQ(pool.taken(), 0u);

  EXPECT_THROW(pool.Make<Faulty>(), std::runtime_error);
  EXPECT_THROW(pool.Make<Huge>(), std::bad_alloc);
  EXPECT_EQ(pool.taken(), 0u);
  // The slot the failed one took is the next one out.
  Bigger* again = pool.Make<Bigger>(1);
  EXPECT_EQ(static_cast<void*>(again), static_cast<void*>(b));
  pool.Destroy(again);
}

// The sanitizer build still catches a pooled object used after it went back, as it would a freed
// heap block.
TEST(SlotPool, ASlotGivenBackCannotBeTouchedUnderTheSanitizer) {
#if defined(__SANITIZE_ADDRESS__)
  SlotPool pool(sizeof(int), 4);
  int* kept = pool.Make<int>(1);
  int* gone = pool.Make<int>(2);
  pool.Destroy(gone);
  *kept = 3;  // a slot in use stays usable
  EXPECT_EQ(*kept, 3);
  EXPECT_DEATH(*static_cast<volatile int*>(gone) = 4, "use-after-poison");
  EXPECT_DEATH(*static_cast<volatile int*>(kept + 48) = 4, "use-after-poison");  // never taken
  pool.Destroy(kept);
#else
  GTEST_SKIP() << "only the sanitizer build poisons slots";
#endif
}

}  // namespace
}  // namespace hy::physics_detail
