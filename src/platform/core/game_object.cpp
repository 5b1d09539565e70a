/*
 * Keeps an object's activity, tag and components in step with its scene. Activity is worked out up
 * the parent chain and kept until the shared epoch moves; a real change in a live scene wakes or
 * sleeps the object. Components attached to an awake object get their first hooks at once.
 */
#include "platform/core/game_object.h"

#include "platform/core/component.h"
#include "platform/core/game.h"
#include "platform/core/scene.h"

namespace hy {

GameObject::GameObject(Scene& scene, std::string n)
    : name(std::move(n)), scene_(&scene), game_(&scene.game()) {}

GameObject::~GameObject() = default;

TagField& TagField::operator=(std::string value) {
  if (value == value_) return *this;
  std::string old = std::exchange(value_, std::move(value));
  owner_->scene().NoteRetag(*owner_, old);
  return *this;
}

bool GameObject::WorkOutActive() const {
  const uint64_t epoch = activityEpoch_;
  bool active = true;
  for (const Transform* t = &transform; t && active; t = t->parent())
    active = t->gameObject().activeSelf_;
  activeCached_ = active;
  activeEpoch_ = epoch;
  return active;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  // Read before the flag flips, so that the check below can tell whether an inactive parent hides
  // the change.
  bool was = activeInHierarchy();
  activeSelf_ = value;
  scene_->NoteActivityChange();
  OnHierarchyActivityMaybeChanged(was);
}

void GameObject::OnHierarchyActivityMaybeChanged(bool wasActive) {
  bool now = activeInHierarchy();
  if (now == wasActive || !scene_->live()) return;
  if (now)
    scene_->Awaken(*this);
  else
    scene_->PutToSleep(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->owner_ = this;
  c->game_ = game_;
  c->time_ = &game_->time();
  staysUnheard_ = false;
  components_.push_back(std::move(component));
  scene_->Register(c);
  if (scene_->live() && activeInHierarchy() && awake_) {
    c->awoken_ = true;
    scene_->QueueStart(c);
    c->Awake();
    // Awake may have disabled or destroyed the component or hidden its object, so all three are
    // checked afresh.
    if (c->enabled_ && activeInHierarchy() && !c->destroyQueued_) c->OnEnable();
  }
}

bool GameObject::IsQueuedForRemoval(const Component& c) {
  return !c.alive();
}

void GameObject::SendMessage(const std::string& message, const MessageArg& arg) {
  // By index, with the size read each round: OnMessage may add components, which can move the
  // vector's storage.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->alive()) c->OnMessage(message, arg);
  }
}

}  // namespace hy
