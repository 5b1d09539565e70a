#pragma once

// Lists the physics world rebuilds in every step, and the sort it gives them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace hy::physics_detail {

// A growing array of plain records for the per-step lists: resizing within what it already
// holds is a store, not a call, and nothing is cleared or built on the way.
template <class T>
class StepList {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* data() { return items_.get(); }
  const T* data() const { return items_.get(); }
  T* begin() { return data(); }
  T* end() { return data() + size_; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size_; }
  T& operator[](size_t i) { return items_[i]; }
  const T& operator[](size_t i) const { return items_[i]; }
  void clear() { size_ = 0; }
  // New records beyond the old size are left as they were: the caller writes them.
  void resize(size_t n) {
    if (n > capacity_) Grow(n);
    size_ = n;
  }
  void swap(StepList& other) {
    items_.swap(other.items_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }

 private:
  void Grow(size_t n) {
    size_t capacity = std::max<size_t>({n, capacity_ * 2, 16});
    std::unique_ptr<T[]> items(new T[capacity]);
    if (size_) std::memcpy(items.get(), items_.get(), size_ * sizeof(T));
    items_ = std::move(items);
    capacity_ = capacity;
  }
  std::unique_ptr<T[]> items_;
  size_t size_ = 0, capacity_ = 0;
};

// Sorts `items` by `less`, trying first the order that sorted them last time (`order`, the
// positions of the items in sorted order): from step to step Bullet hands out the same pairs in
// the same order, so the copy that order makes is usually sorted already, which one look along
// it tells. Otherwise a full sort finds the new order. `scratch` receives the sorted copy and is
// swapped in; both lists keep their memory from step to step.
template <class T, class Less>
void SortReusingOrder(std::vector<T>& items, std::vector<uint32_t>& order, std::vector<T>& scratch,
                      Less less) {
  const size_t n = items.size();
  if (n < 2) return;
  if (scratch.size() != n) scratch.resize(n);
  const T* from = items.data();
  T* to = scratch.data();
  bool inOrder = order.size() == n;
  for (size_t i = 0; i < n && inOrder; ++i) {
    to[i] = from[order[i]];
    if (i > 0 && !less(to[i - 1], to[i])) inOrder = false;
  }
  if (!inOrder) {
    order.resize(n);
    for (size_t i = 0; i < n; ++i)
      order[i] = static_cast<uint32_t>(i);
    std::sort(order.begin(), order.end(),
              [&](uint32_t x, uint32_t y) { return less(from[x], from[y]); });
    for (size_t i = 0; i < n; ++i)
      to[i] = from[order[i]];
  }
  items.swap(scratch);
}

}  // namespace hy::physics_detail
