#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace hy {

// The listeners of one widget event, called in the order they were added.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  // A listener may add listeners, destroy the widget or load a scene: it runs from a copy of
  // the list, and nothing of the event is touched once the first listener has been called.
  void Invoke(Args... args) const {
    std::vector<Listener> snapshot = listeners_;
    for (const Listener& listener : snapshot)
      if (listener) listener(args...);
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace hy
