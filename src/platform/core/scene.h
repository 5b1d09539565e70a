#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace hy {

class Component;
class Game;
class GameObject;
class Transform;

// An object template: a builder that fills in a fresh object (components, children).
struct Template {
  std::string name;
  std::function<void(GameObject&)> build;
};

// A physics world (or any system) the scene steps once per fixed step, after FixedUpdate.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  virtual void FixedStep(float dt) = 0;
  // False for a system that only keeps lists (its FixedStep does nothing): the scene keeps it
  // but never steps it. Asked once, when it is added.
  virtual bool steps() const { return true; }
};

// One loaded scene: its objects in creation order, their components, their routines.
class Scene {
 public:
  Scene(Game& game, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Game& game() const { return *game_; }

  // Building. Objects made while the scene is being built wake up together when it goes live;
  // objects made later wake up at once.
  GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
  GameObject* Instantiate(const Template& tpl, Vec3 position, Quat rotation,
                          Transform* parent = nullptr);
  // Destruction takes effect at the end of the frame (or after `delay` game seconds).
  void Destroy(GameObject* object, float delay = 0);
  void Destroy(Component* component);

  // Look-ups see only objects active in the hierarchy.
  GameObject* FindWithTag(const std::string& tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
  GameObject* Find(const std::string& name) const;
  // Any object, active or not: for the scene set-up and tools, never for game rules.
  GameObject* FindIncludingInactive(const std::string& name) const;
  // By type: only one component of each type in the scene is asked what it is, then the shown
  // ones of the types that match are taken in scene order.
  template <class T>
  T* FindObjectOfType() const {
    Component* first = nullptr;
    for (const TypeBucket& b : byType_) {
      if (b.members.empty() || !IsA<T>(b)) continue;
      for (Component* c : b.members) {
        if (first && OrderOf(c) > OrderOf(first)) break;
        if (Visible(*c)) {
          first = c;
          break;
        }
      }
    }
    return first ? dynamic_cast<T*>(first) : nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    int types = 0;
    for (const TypeBucket& b : byType_) {
      if (b.members.empty() || !IsA<T>(b)) continue;
      ++types;
      for (Component* c : b.members)
        if (Visible(*c)) out.push_back(dynamic_cast<T*>(c));
    }
    if (types > 1)
      std::sort(out.begin(), out.end(),
                [](const T* a, const T* b) { return OrderOf(a) < OrderOf(b); });
    return out;
  }
  std::vector<GameObject*> roots() const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  RoutineRunner& routines() { return routines_; }
  // Asked every frame (rays, sounds): a kind found once is remembered, so the search runs only
  // until the system is there. Systems stay until the scene goes.
  template <class T>
  T* system() const {
    const size_t slot = SystemSlot<T>();
    if (slot < foundSystems_.size() && foundSystems_[slot]) [[likely]]
      return static_cast<T*>(foundSystems_[slot]);
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) {
        if (slot >= foundSystems_.size()) foundSystems_.resize(slot + 1);
        foundSystems_[slot] = t;
        return t;
      }
    return nullptr;
  }
  template <class T>
  T& AddSystem(std::unique_ptr<T> s) {
    T& ref = *s;
    if (ref.steps()) stepping_.push_back(&ref);
    systems_.push_back(std::move(s));
    return ref;
  }

  bool live() const { return live_; }
  // How many times a watched transform of this scene has been written or re-parented (see
  // Transform::Watch): while it stands still, nothing watched has moved.
  uint64_t watchedMoves() const { return watchedMoves_; }
  void NoteWatchedMove() { ++watchedMoves_; }
  // Bumped by every change that can show or hide an object (an active flag set, a parent
  // changed), so each object keeps its answer to activeInHierarchy until the next one. The
  // number is shared by all scenes (see GameObject).
  uint64_t activityEpoch() const;
  void NoteActivityChange();

  // The frame loop's steps (called by Game).
  void GoLive();
  void RunStarts();
  void RunFixedUpdate();
  void StepSystems(float dt);
  void RunUpdate();
  void RunLateUpdate();
  void FlushDestroyed() {
    // Most frames destroy nothing: then there is nothing to look at.
    if (!timed_.empty() || !destroyQueue_.empty() || !componentQueue_.empty()) FlushNow();
  }
  void BroadcastPause(bool paused);
  void BroadcastQuit();

  // Object and component bookkeeping (called by GameObject and Component).
  void Register(Component* c);
  void Awaken(GameObject& root);
  void PutToSleep(GameObject& root);
  void EnableComponent(Component& c);
  void NoteStartable() { ++startChanges_; }
  void QueueRejoin(Component* c) { rejoining_.push_back(c); }
  void DisableComponent(Component& c);
  // An object's tag was written (it was `from`): its place among the tagged objects follows.
  void NoteRetag(GameObject& o, const std::string& from);

 private:
  // An entry of a hook list carries what the loop needs to know, so that the loop reads one
  // array instead of every component, its object and its class's table: the function its class
  // runs for the hook (looked up once at Start), its place in scene order, and whether it runs
  // now (enabled, not queued for destruction, its object awake), kept by NoteRunChange.
  using HookFn = void (*)(Component*);
  struct HookEntry {
    Component* component;
    HookFn call;
    size_t order;
    bool runs;
  };
  using HookList = std::vector<HookEntry>;
  bool Visible(const Component& c) const;
  template <void (Component::*Hook)(), unsigned char Idle>
  static void RunHook(HookList& list);
  void Teardown();
  void DestroyNow(GameObject& object);
  void FlushNow();

  Game* game_;
  std::string name_;
  bool live_ = false;
  bool tearingDown_ = false;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;
  // The same components by their own (most derived) type, each list in scene order.
  struct TypeBucket {
    std::vector<Component*> members;
    size_t kind;  // the members' type, numbered once for the whole program (KindOf)
  };
  static size_t KindOf(std::type_index type);
  // Whether the members of a bucket are `T`s: the answer is the type's, worked out once for
  // the whole program rather than asked of a member in every look-up of every scene.
  template <class T>
  static bool IsA(const TypeBucket& b) {
    static std::vector<signed char> known;  // by kind: -1 not yet asked, 0 no, 1 yes
    if (b.kind >= known.size()) known.resize(b.kind + 1, -1);
    signed char& k = known[b.kind];
    if (k < 0) k = dynamic_cast<T*>(b.members.front()) != nullptr;
    return k != 0;
  }
  std::vector<TypeBucket> byType_;
  std::unordered_map<std::type_index, size_t> bucketOf_;
  static size_t OrderOf(const Component* c);
  // Awake components waiting for their Start, and the started ones in scene order, one list per
  // per-frame hook: each loop walks only its own, never the sleeping rest (the hidden levels of
  // a scene) nor components whose hook does nothing.
  std::vector<Component*> startQueue_;
  HookList fixedRunning_, updateRunning_, lateRunning_;
  template <void (Component::*Hook)()>
  static void Join(HookList& list, Component* c, unsigned char idle);
  void NoteRunChange(Component& c);
  // Idle components woken again, back into the update loop before its next pass.
  std::vector<Component*> rejoining_;
  void Rejoin();
  size_t nextOrder_ = 0;
  // Bumped by whatever may let a queued component start (a new one queued, an object woken, a
  // component enabled), so the start pass need not walk a queue of disabled ones every frame.
  uint64_t startChanges_ = 0, startChangesSeen_ = ~uint64_t{0};
  uint64_t watchedMoves_ = 0;
  void QueueStart(Component* c) {
    startQueue_.push_back(c);
    ++startChanges_;
  }

  friend class GameObject;
  friend class Component;
  // The objects that carry a tag other than "Untagged", by tag, each list in creation order: a
  // look-up by tag asks these instead of every object of the scene.
  std::unordered_map<std::string, std::vector<GameObject*>> tagged_;
  uint64_t nextObjectOrder_ = 0;
  void Untag(GameObject& o, const std::string& tag);
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentQueue_;
  struct TimedDestroy {
    Ref<GameObject> object;
    double at;
  };
  std::vector<TimedDestroy> timed_;
  std::vector<std::unique_ptr<SceneSystem>> systems_;
  std::vector<SceneSystem*> stepping_;  // the systems that step, in the order they were added
  // By the kind asked for (SystemSlot): the system system<T>() found, null until it was found.
  mutable std::vector<SceneSystem*> foundSystems_;
  static inline size_t nextSystemSlot_ = 0;
  template <class T>
  static size_t SystemSlot() {
    static const size_t slot = nextSystemSlot_++;
    return slot;
  }
  RoutineRunner routines_;
};

}  // namespace hy
