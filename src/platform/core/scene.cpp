#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/game.h"

namespace hy {

namespace {
using HookFn = void (*)(Component*);

// The function a component's class runs for a hook, found once instead of through the class's
// table on every call; null when the class leaves the hook as Component has it (which only
// marks the hook idle). With GCC the member is taken from the object as a plain function
// (its "bound member function" extension); elsewhere every component calls through its table.
#if defined(__GNUC__) && !defined(__clang__)
// For this file as a whole: the warning is given where the template is used.
#pragma GCC diagnostic ignored "-Wpmf-conversions"
template <void (Component::*Hook)()>
HookFn HookOf(Component* c) {
  HookFn own = (HookFn)(c->*Hook);
  return own == (HookFn)(Hook) ? nullptr : own;
}
#else
template <void (Component::*Hook)()>
HookFn HookOf(Component*) {
  return [](Component* c) { (c->*Hook)(); };
}
#endif

// Preorder walk over an object and its descendants.
template <class F>
void ForSubtree(GameObject& root, F&& f) {
  f(root);
  // Children may be re-parented by a hook; walk a copy.
  std::vector<Transform*> kids = root.transform.children();
  for (Transform* t : kids)
    ForSubtree(t->gameObject(), f);
}
}  // namespace

Scene::Scene(Game& game, std::string name)
    : game_(&game),
      name_(std::move(name)),
      routines_(&game.time().timeD, &game.time().frameCount) {}

Scene::~Scene() {
  Teardown();
}

GameObject* Scene::CreateObject(const std::string& name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, name));
  GameObject* o = objects_.back().get();
  o->order_ = nextObjectOrder_++;
  if (parent) {
    // Parent first, so a fresh child of an inactive parent does not wake up.
    o->transform.parent_ = parent;
    o->transform.Restamp();
    parent->children_.push_back(&o->transform);
  }
  return o;
}

GameObject* Scene::Instantiate(const Template& tpl, Vec3 position, Quat rotation,
                               Transform* parent) {
  // Built asleep under a hidden holder, then moved into place so everything wakes together.
  bool wasLive = live_;
  live_ = false;
  GameObject* o = CreateObject(tpl.name, parent);
  if (tpl.build) tpl.build(*o);
  o->transform.SetPosition(position);
  o->transform.SetRotation(rotation);
  live_ = wasLive;
  if (live_ && o->activeInHierarchy()) Awaken(*o);
  return o;
}

void Scene::Destroy(GameObject* object, float delay) {
  if (!object || !object->alive()) return;
  if (delay > 0) {
    timed_.push_back({Ref<GameObject>(object), game_->time().timeD + delay});
    return;
  }
  if (!object->destroyQueued_) {
    object->destroyQueued_ = true;
    destroyQueue_.push_back(object);
  }
}

void Scene::Destroy(Component* component) {
  if (!component || !component->alive() || component->destroyQueued_) return;
  componentQueue_.push_back(component);
}

uint64_t Scene::activityEpoch() const {
  return GameObject::activityEpoch_;
}
void Scene::NoteActivityChange() {
  ++GameObject::activityEpoch_;
}

bool Scene::Visible(const Component& c) const {
  return c.alive() && c.owner_->alive() && c.owner_->activeInHierarchy();
}

namespace {
constexpr std::string_view kUntagged = "Untagged";
}  // namespace

void Scene::NoteRetag(GameObject& o, const std::string& from) {
  if (from != kUntagged) Untag(o, from);
  if (o.tag == kUntagged) return;
  std::vector<GameObject*>& list = tagged_[o.tag.value()];
  auto at = std::upper_bound(list.begin(), list.end(), o.order_,
                             [](uint64_t order, const GameObject* g) { return order < g->order_; });
  list.insert(at, &o);
}

void Scene::Untag(GameObject& o, const std::string& tag) {
  auto it = tagged_.find(tag);
  if (it == tagged_.end()) return;
  std::erase(it->second, &o);
  if (it->second.empty()) tagged_.erase(it);
}

GameObject* Scene::FindWithTag(const std::string& tag) const {
  if (tag == kUntagged) {
    for (auto& o : objects_)
      if (o->tag == tag && o->alive() && o->activeInHierarchy()) return o.get();
    return nullptr;
  }
  auto it = tagged_.find(tag);
  if (it == tagged_.end()) return nullptr;
  for (GameObject* o : it->second)
    if (o->alive() && o->activeInHierarchy()) return o;
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  if (tag == kUntagged) {
    for (auto& o : objects_)
      if (o->tag == tag && o->alive() && o->activeInHierarchy()) out.push_back(o.get());
    return out;
  }
  auto it = tagged_.find(tag);
  if (it == tagged_.end()) return out;
  for (GameObject* o : it->second)
    if (o->alive() && o->activeInHierarchy()) out.push_back(o);
  return out;
}

GameObject* Scene::Find(const std::string& name) const {
  for (auto& o : objects_)
    if (o->name == name && o->alive() && o->activeInHierarchy()) return o.get();
  return nullptr;
}

GameObject* Scene::FindIncludingInactive(const std::string& name) const {
  for (auto& o : objects_)
    if (o->name == name && o->alive()) return o.get();
  return nullptr;
}

std::vector<GameObject*> Scene::roots() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->transform.parent()) out.push_back(o.get());
  return out;
}

void Scene::GoLive() {
  live_ = true;
  for (GameObject* root : roots())
    if (root->activeSelf()) Awaken(*root);
}

// Awake (first time only) and OnEnable for every component of an object that has just become
// active in the hierarchy, object by object, parents before children.
void Scene::Awaken(GameObject& root) {
  ForSubtree(root, [&](GameObject& o) {
    // A hook may already have woken this object (an Awake that shows a child, say).
    if (!o.activeInHierarchy() || o.awake_) return;
    o.awake_ = true;
    for (auto& up : o.components_)
      NoteRunChange(*up);
    NoteStartable();
    // Components added by these hooks wake as they are added; only the ones here now are ours.
    const size_t count = o.components_.size();
    for (size_t i = 0; i < count; ++i) {
      Component* c = o.components_[i].get();
      if (c->destroyQueued_) continue;
      if (!c->awoken_) {
        c->awoken_ = true;
        QueueStart(c);
        c->Awake();
      }
      if (c->enabled_ && o.activeInHierarchy() && !c->destroyQueued_) c->OnEnable();
    }
  });
}

// The reverse of Awaken: OnDisable, and the routines of every component stop. Below an
// object that was already inactive nothing was awake to begin with.
void Scene::PutToSleep(GameObject& root) {
  if (!root.awake_) return;
  root.awake_ = false;
  for (auto& up : root.components_)
    NoteRunChange(*up);
  for (size_t i = 0; i < root.components_.size(); ++i) {
    Component* c = root.components_[i].get();
    if (!c->awoken_) continue;
    if (c->enabled_ && !c->destroyQueued_) c->OnDisable();
    routines_.StopAllOf(c);
  }
  std::vector<Transform*> kids = root.transform.children();
  for (Transform* t : kids)
    if (t->gameObject().activeSelf()) PutToSleep(t->gameObject());
}

// The update loops ask an object's awake flag rather than walking its parents: outside the
// waking itself, an object is awake exactly while it is active in the hierarchy.
void Scene::Register(Component* c) {
  c->order_ = nextOrder_++;
  components_.push_back(c);
  const std::type_index type(typeid(*c));
  auto [at, fresh] = bucketOf_.try_emplace(type, byType_.size());
  if (fresh) byType_.push_back({{}, KindOf(type)});
  byType_[at->second].members.push_back(c);
}

size_t Scene::KindOf(std::type_index type) {
  static std::unordered_map<std::type_index, size_t> kinds;
  return kinds.try_emplace(type, kinds.size()).first->second;
}

size_t Scene::OrderOf(const Component* c) {
  return c->order_;
}

void Scene::RunStarts() {
  if (startQueue_.empty() || startChanges_ == startChangesSeen_) return;
  startChangesSeen_ = startChanges_;
  bool anyStarted = false;
  // Start may wake more components (they join the end of the queue) or destroy others.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    if (c->started_ || c->destroyQueued_ || !c->alive()) continue;
    if (c->enabled_ && c->owner_->awake_) {
      c->started_ = true;
      anyStarted = true;
      Join<&Component::FixedUpdate>(fixedRunning_, c, Component::kIdleFixedUpdate);
      Join<&Component::Update>(updateRunning_, c, Component::kIdleUpdate);
      Join<&Component::LateUpdate>(lateRunning_, c, Component::kIdleLateUpdate);
      c->Start();
    }
  }
  if (anyStarted)
    startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(),
                                     [](Component* c) { return c->started_; }),
                      startQueue_.end());
}

// Puts a component into a hook list in scene order, unless its class leaves the hook alone: it
// is then idle in that hook from the start, as its first call would have found.
template <void (Component::*Hook)()>
void Scene::Join(HookList& list, Component* c, unsigned char idle) {
  HookFn call = HookOf<Hook>(c);
  if (!call) {
    c->idleHooks_ |= idle;
    if (idle == Component::kIdleUpdate) c->leftUpdate_ = true;
    return;
  }
  auto at = std::upper_bound(list.begin(), list.end(), c->order_,
                             [](size_t order, const HookEntry& e) { return order < e.order; });
  list.insert(
      at, HookEntry{c, call, c->order_, c->enabled_ && !c->destroyQueued_ && c->owner_->awake_});
}

// Keeps the hook lists' entries of a started component true to its flags; called wherever its
// enabled flag, its queued destruction or its object's awake flag changes.
void Scene::NoteRunChange(Component& c) {
  if (!c.started_) return;
  const bool runs = c.enabled_ && !c.destroyQueued_ && c.owner_->awake_;
  for (HookList* list : {&fixedRunning_, &updateRunning_, &lateRunning_}) {
    auto at = std::lower_bound(list->begin(), list->end(), c.order_,
                               [](const HookEntry& e, size_t order) { return e.order < order; });
    if (at != list->end() && at->component == &c) at->runs = runs;
  }
}

// One per-frame hook over its list. A hook may start nothing and free nothing (both wait for
// the scene's own points in the frame), so the list keeps its shape during the pass; but it may
// enable, disable or destroy components, which their entries follow at once.
template <void (Component::*Hook)(), unsigned char Idle>
void Scene::RunHook(HookList& list) {
  bool idleSeen = false;
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i].runs) continue;
    Component* c = list[i].component;
    list[i].call(c);
    idleSeen = idleSeen || (c->idleHooks_ & Idle);
  }
  if (idleSeen)
    std::erase_if(list, [](const HookEntry& e) {
      Component* c = e.component;
      if (!(c->idleHooks_ & Idle)) return false;
      if (Idle == Component::kIdleUpdate) c->leftUpdate_ = true;
      return true;
    });
}

void Scene::Rejoin() {
  if (rejoining_.empty()) return;
  for (Component* c : rejoining_) {
    // Woken and idle again before this pass, or gone: nothing to put back.
    if ((c->idleHooks_ & Component::kIdleUpdate) || c->destroyQueued_ || !c->alive()) {
      if (c->alive()) c->leftUpdate_ = true;
      continue;
    }
    Join<&Component::Update>(updateRunning_, c, Component::kIdleUpdate);
  }
  rejoining_.clear();
}

void Scene::RunFixedUpdate() {
  RunStarts();
  RunHook<&Component::FixedUpdate, Component::kIdleFixedUpdate>(fixedRunning_);
}

void Scene::StepSystems(float dt) {
  // By index: a step's callbacks may wake a component that makes the scene's first system of
  // its kind.
  for (size_t i = 0; i < stepping_.size(); ++i)
    stepping_[i]->FixedStep(dt);
}

void Scene::RunUpdate() {
  RunStarts();
  Rejoin();
  RunHook<&Component::Update, Component::kIdleUpdate>(updateRunning_);
}

void Scene::RunLateUpdate() {
  RunHook<&Component::LateUpdate, Component::kIdleLateUpdate>(lateRunning_);
}

void Scene::BroadcastPause(bool paused) {
  for (size_t i = 0; i < components_.size(); ++i)
    if (components_[i]->awoken_ && !components_[i]->destroyQueued_)
      components_[i]->OnApplicationPause(paused);
}

void Scene::BroadcastQuit() {
  for (size_t i = 0; i < components_.size(); ++i)
    if (components_[i]->awoken_ && !components_[i]->destroyQueued_)
      components_[i]->OnApplicationQuit();
}

void Scene::EnableComponent(Component& c) {
  c.SetEnabled(true);
}
void Scene::DisableComponent(Component& c) {
  c.SetEnabled(false);
}

void Scene::DestroyNow(GameObject& object) {
  bool wasActive = object.activeInHierarchy();
  ForSubtree(object, [&](GameObject& o) {
    bool active = wasActive && o.activeInHierarchy();
    for (auto& up : o.components_) {
      Component* c = up.get();
      if (!c->alive()) continue;
      if (c->awoken_) {
        if (active && c->enabled_) c->OnDisable();
        c->OnDestroy();
      }
      routines_.StopAllOf(c);
      c->destroyQueued_ = true;
      NoteRunChange(*c);
      c->MarkDestroyed();
    }
    o.destroyQueued_ = true;
    o.MarkDestroyed();
  });
  object.transform.DetachFromParent();
}

void Scene::FlushNow() {
  double now = game_->time().timeD;
  for (auto it = timed_.begin(); it != timed_.end();) {
    if (!it->object) {
      it = timed_.erase(it);
    } else if (now >= it->at) {
      Destroy(it->object.get());
      it = timed_.erase(it);
    } else {
      ++it;
    }
  }
  if (destroyQueue_.empty() && componentQueue_.empty()) return;

  // Hooks may queue more destruction; keep going until the queues are empty.
  while (!destroyQueue_.empty() || !componentQueue_.empty()) {
    auto components = std::move(componentQueue_);
    componentQueue_.clear();
    for (Component* c : components) {
      if (!c->alive()) continue;
      if (c->awoken_) {
        if (c->enabled_ && c->owner_->activeInHierarchy()) c->OnDisable();
        c->OnDestroy();
      }
      routines_.StopAllOf(c);
      c->destroyQueued_ = true;
      NoteRunChange(*c);
      c->MarkDestroyed();
    }
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (GameObject* o : objects)
      if (o->alive()) DestroyNow(*o);
  }

  // Free what is dead.
  components_.erase(std::remove_if(components_.begin(), components_.end(),
                                   [](Component* c) { return !c->alive(); }),
                    components_.end());
  for (TypeBucket& b : byType_)
    std::erase_if(b.members, [](Component* c) { return !c->alive(); });
  for (auto* list : {&startQueue_, &rejoining_})
    std::erase_if(*list, [](Component* c) { return !c->alive(); });
  for (HookList* list : {&fixedRunning_, &updateRunning_, &lateRunning_})
    std::erase_if(*list, [](const HookEntry& e) { return !e.component->alive(); });
  for (auto& o : objects_) {
    auto& comps = o->components_;
    comps.erase(std::remove_if(comps.begin(), comps.end(), [](auto& c) { return !c->alive(); }),
                comps.end());
  }
  for (auto& o : objects_)
    if (!o->alive() && o->tag != kUntagged) Untag(*o, o->tag);
  objects_.erase(
      std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return !o->alive(); }),
      objects_.end());
}

void Scene::Teardown() {
  if (tearingDown_) return;
  tearingDown_ = true;
  for (GameObject* root : roots())
    if (root->alive()) DestroyNow(*root);
  routines_.StopAll();
  // Components go before the systems they may have registered with.
  components_.clear();
  byType_.clear();
  bucketOf_.clear();
  startQueue_.clear();
  fixedRunning_.clear();
  updateRunning_.clear();
  lateRunning_.clear();
  rejoining_.clear();
  tagged_.clear();
  objects_.clear();
  stepping_.clear();
  foundSystems_.clear();
  systems_.clear();
}

}  // namespace hy
