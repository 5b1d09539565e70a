#pragma once

#include <string>

#include "platform/core/game_time.h"
#include "platform/core/message.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace hy {

class Collider;
struct Collision;
class Game;
class GameObject;
class Input;
class Log;
class PrefStore;
class Scene;
class Transform;

// A piece of behaviour or state attached to one object. The engine calls the hooks in the
// order the frame loop documents; every hook is optional.
class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  // Hooks. The per-frame ones left as they are here mark themselves idle when first called, so
  // the scene's update loops drop the component from that loop instead of calling it again.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() { idleHooks_ |= kIdleUpdate; }
  virtual void LateUpdate() { idleHooks_ |= kIdleLateUpdate; }
  virtual void FixedUpdate() { idleHooks_ |= kIdleFixedUpdate; }
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) { idleHooks_ |= kIdleTriggerStay; }
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnDestroy() {}
  virtual void OnMessage(const std::string& /*name*/, const MessageArg& /*arg*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Whether the component's class left OnTriggerStay alone (known once it has been called):
  // the physics world hands out stays every step and skips those that would do nothing.
  bool ignoresTriggerStay() const { return idleHooks_ & kIdleTriggerStay; }

  // Wait routines owned by this component: they stop with it, and when its object is
  // deactivated. Starting one runs it at once up to its first wait.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(const RoutineHandle& handle);
  void StopAllCoroutines();

  // The world this component lives in (kept at hand: components ask for it every frame).
  Game& game() const { return *game_; }
  Scene& scene() const;
  PrefStore& prefs() const;
  Input& input() const;
  const GameTime& time() const { return *time_; }
  void Log(const std::string& line) const;

  template <class T>
  T* GetComponent() const;

 protected:
  // For an Update that has nothing to do for a while (a sound source with nothing playing):
  // the component leaves the scene's update loop after this pass, and WakeUpdate brings it back
  // from the next pass on (this frame's, when it is called before the update loop).
  void IdleUpdate() { idleHooks_ |= kIdleUpdate; }
  void WakeUpdate();

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* owner_ = nullptr;
  Game* game_ = nullptr;
  const GameTime* time_ = nullptr;  // the game's clocks, read by most per-frame hooks
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool destroyQueued_ = false;
  enum : unsigned char {
    kIdleUpdate = 1,
    kIdleLateUpdate = 2,
    kIdleFixedUpdate = 4,
    kIdleTriggerStay = 8
  };
  unsigned char idleHooks_ = 0;
  bool leftUpdate_ = false;  // dropped from the update loop as idle, until WakeUpdate
  size_t order_ = 0;         // creation order within the scene: the update order
};

}  // namespace hy

#include "platform/core/game_object.h"

namespace hy {
template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
// Asked by components every frame: here, so that asking costs no call.
inline Transform& Component::transform() const {
  return owner_->transform;
}
inline Scene& Component::scene() const {
  return owner_->scene();
}
inline bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyQueued_ && owner_->activeInHierarchy();
}
}  // namespace hy
