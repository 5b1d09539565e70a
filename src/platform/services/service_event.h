#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/ref.h"

namespace hy {

// One notification of an outside service. Handlers stay subscribed for good, as the services'
// own callbacks do; a handler tied to a component is skipped and dropped once that component is
// gone, so a notification arriving after a scene change never reaches a destroyed object.
template <class... Args>
class ServiceEvent {
 public:
  using Handler = std::function<void(Args...)>;

  void Subscribe(Handler handler) { handlers_.push_back({nullptr, std::move(handler)}); }
  void Subscribe(const Object& owner, Handler handler) {
    handlers_.push_back({owner.lifetime(), std::move(handler)});
  }

  // Handlers may subscribe more handlers or fire other notifications: they run from a copy.
  void Fire(Args... args) {
    Prune();
    std::vector<Entry> snapshot = handlers_;
    for (const Entry& e : snapshot)
      if (!e.owner || e.owner->alive) e.handler(args...);
  }

  // Live subscriptions.
  size_t size() {
    Prune();
    return handlers_.size();
  }

 private:
  struct Entry {
    std::shared_ptr<Lifetime> owner;  // null: lives as long as the service
    Handler handler;
  };
  void Prune() {
    std::erase_if(handlers_, [](const Entry& e) { return e.owner && !e.owner->alive; });
  }
  std::vector<Entry> handlers_;
};

}  // namespace hy
