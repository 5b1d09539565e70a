#pragma once

// Slots of one size, handed out from blocks of many, for the Bullet objects of one physics world
// and our records of them. Bullet walks its bodies, objects and shapes in every step; made one
// by one with the heap they land among the game's own objects and the leftovers of the level
// before, a few hundred bytes apart at best and pages apart at worst. From a pool they sit side
// by side in the order they were made, as a program that builds its world in one go has them.

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// Slots not handed out are poisoned, so that the sanitizer build still catches a Bullet object
// used after its world let it go, as it would with the heap's own blocks.
#define HY_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define HY_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define HY_POOL_POISON(p, n) ((void)(p), (void)(n))
#define HY_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace hy::physics_detail {

class SlotPool {
 public:
  static constexpr size_t kAlign = 64;  // a cache line: Bullet wants 16

  SlotPool(size_t slotSize, size_t slotsPerBlock)
      : slotSize_((slotSize + kAlign - 1) / kAlign * kAlign), perBlock_(slotsPerBlock) {}
  ~SlotPool() {
    for (auto& block : blocks_)
      HY_POOL_UNPOISON(block.get(), slotSize_ * perBlock_);
  }
  SlotPool(const SlotPool&) = delete;
  SlotPool& operator=(const SlotPool&) = delete;

  size_t slotSize() const { return slotSize_; }
  size_t blocks() const { return blocks_.size(); }
  // Slots handed out and not given back.
  size_t taken() const { return taken_; }

  // The most recently given back slot first: the one most likely still in cache.
  void* Take() {
    ++taken_;
    void* slot;
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
    } else {
      if (blocks_.empty() || used_ == perBlock_) {
        const size_t bytes = slotSize_ * perBlock_;
        blocks_.emplace_back(
            static_cast<std::byte*>(::operator new (bytes, std::align_val_t{kAlign})));
        HY_POOL_POISON(blocks_.back().get(), bytes);
        used_ = 0;
      }
      slot = blocks_.back().get() + slotSize_ * used_++;
    }
    HY_POOL_UNPOISON(slot, slotSize_);
    return slot;
  }
  void Give(void* slot) {
    --taken_;
    HY_POOL_POISON(slot, slotSize_);
    free_.push_back(slot);
  }

  template <class T, class... Args>
  T* Make(Args&&... args) {
    static_assert(alignof(T) <= kAlign);
    if (sizeof(T) > slotSize_) throw std::bad_alloc();
    void* slot = Take();
    try {
      return ::new (slot) T(std::forward<Args>(args)...);
    } catch (...) {
      Give(slot);
      throw;
    }
  }
  // Null is fine. A base pointer is fine where the destructor is virtual.
  template <class T>
  void Destroy(T* object) {
    if (!object) return;
    object->~T();
    Give(object);
  }

 private:
  struct Free {
    void operator()(std::byte* block) const { ::operator delete (block, std::align_val_t{kAlign}); }
  };
  size_t slotSize_;
  size_t perBlock_;
  std::vector<std::unique_ptr<std::byte, Free>> blocks_;
  size_t used_ = 0;  // in the last block
  std::vector<void*> free_;
  size_t taken_ = 0;
};

// Gives a pooled record back to its pool, for unique_ptr.
template <class T>
struct PoolDelete {
  SlotPool* pool = nullptr;
  void operator()(T* object) const { pool->Destroy(object); }
};
template <class T>
using PoolPtr = std::unique_ptr<T, PoolDelete<T>>;

}  // namespace hy::physics_detail
