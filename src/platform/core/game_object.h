#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/message.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace hy {

class Component;
class Game;
class Scene;

// An object's tag. It reads as its text; writing it tells the scene, which keeps its tagged
// objects by tag, so a look-up by tag asks only the objects that carry it.
class TagField {
 public:
  explicit TagField(GameObject& owner) : owner_(&owner) {}
  TagField(const TagField&) = delete;
  TagField& operator=(const TagField& other) { return *this = other.value_; }
  TagField& operator=(std::string value);
  TagField& operator=(const char* value) { return *this = std::string(value); }
  operator const std::string&() const { return value_; }
  const std::string& value() const { return value_; }
  friend bool operator==(const TagField& a, std::string_view b) { return a.value_ == b; }

 private:
  std::string value_ = "Untagged";
  GameObject* owner_;
};

// A scene object: a name, a tag, an active flag, a transform and its components.
class GameObject : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  std::string name;
  TagField tag{*this};
  Transform transform{*this};

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const {
    return activeEpoch_ == activityEpoch_ ? activeCached_ : WorkOutActive();
  }
  void SetActive(bool value);
  bool CompareTag(const std::string& t) const { return tag == t; }
  // Creation order within the scene.
  uint64_t order() const { return order_; }

  Scene& scene() const { return *scene_; }
  Game& game() const { return *game_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsQueuedForRemoval(*c)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsQueuedForRemoval(*c)) out.push_back(t);
    return out;
  }
  // Searches this object and its descendants; inactive ones only when asked to.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform.children())
      if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform; t; t = t->parent())
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Whether every component here has shown it leaves OnTriggerStay alone: the physics world
  // then hands this object no more stays, until a component is added.
  bool staysUnheard() const { return staysUnheard_; }
  void NoteStaysUnheard() { staysUnheard_ = true; }

  // Calls OnMessage on every component of this object; no receiver is required.
  void SendMessage(const std::string& message, const MessageArg& arg = {});

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  void Attach(std::unique_ptr<Component> component);
  static bool IsQueuedForRemoval(const Component& c);
  void OnHierarchyActivityMaybeChanged(bool wasActive);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (T* t : GetComponents<T>())
      out.push_back(t);
    for (Transform* child : transform.children())
      child->gameObject().CollectInChildren<T>(out, includeInactive);
  }

  bool WorkOutActive() const;

  // Bumped by every change, in any scene, that can show or hide an object (an active flag set, a
  // parent changed): one number for all, so an object asks no one but itself whether its kept
  // answer still holds. A change in one scene makes the others' objects look again, no more.
  static inline uint64_t activityEpoch_ = 1;

  Scene* scene_;
  Game* game_;
  uint64_t order_ = 0;
  bool activeSelf_ = true;
  // activeInHierarchy as it was at activity epoch `activeEpoch_` (0: never asked).
  mutable bool activeCached_ = false;
  mutable uint64_t activeEpoch_ = 0;
  bool awake_ = false;  // its components have had OnEnable for the current activation
  bool destroyQueued_ = false;
  bool staysUnheard_ = false;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace hy
