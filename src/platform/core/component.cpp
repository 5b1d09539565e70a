/*
 * Answers a component's requests through its owner and game, which GameObject::Attach fills in, so
 * none of these calls work in a constructor. Enabling and update idling are reported to the scene.
 * Routines go to the scene's scheduler under the component that starts them.
 */
#include "platform/core/component.h"

#include "platform/core/game.h"
#include "platform/core/scene.h"

namespace hy {

const std::string& Component::name() const {
  return owner_->name;
}
const std::string& Component::tag() const {
  return owner_->tag;
}
PrefStore& Component::prefs() const {
  return game_->prefs();
}
Input& Component::input() const {
  return game_->input();
}
void Component::Log(const std::string& line) const {
  game().log().Info(line);
}

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  owner_->scene().NoteRunChange(*this);
  if (value) owner_->scene().NoteStartable();
  // The new flag stands even when no hook runs, as before Awake or on an inactive object.
  if (!awoken_ || destroyQueued_ || !owner_->scene().live() || !owner_->activeInHierarchy()) return;
  if (value)
    OnEnable();
  else
    OnDisable();
}

void Component::WakeUpdate() {
  idleHooks_ &= static_cast<unsigned char>(~kIdleUpdate);
  // A component still in the loop needs only its idle bit cleared; one already dropped must
  // rejoin.
  if (!leftUpdate_) return;
  leftUpdate_ = false;
  owner_->scene().QueueRejoin(this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  // As in the engine the game was written for: an inactive object cannot start routines.
  if (!owner_->activeInHierarchy() || destroyQueued_) {
    game().log().Error("StartCoroutine on inactive object '" + owner_->name + "'");
    return {};
  }
  return scene().routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) {
  if (handle.valid()) scene().routines().Stop(handle);
}

void Component::StopAllCoroutines() {
  scene().routines().StopAllOf(this);
}

}  // namespace hy
