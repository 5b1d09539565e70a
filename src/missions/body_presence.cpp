/*
 * Turns collider events into body events through one counted entry per body, which is erased when
 * its count reaches zero.
 */
#include "missions/body_presence.h"

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace hy {

const void* BodyPresence::KeyOf(Collider& c) {
  if (Rigidbody* body = c.attachedRigidbody()) return body;
  return &c;
}

bool BodyPresence::Enter(Collider& c) {
  const void* key = KeyOf(c);
  for (Entry& e : inside_)
    if (e.key == key) return ++e.count == 1;
  inside_.push_back({key, 1});
  return true;
}

bool BodyPresence::Exit(Collider& c) {
  const void* key = KeyOf(c);
  auto it =
      std::find_if(inside_.begin(), inside_.end(), [&](const Entry& e) { return e.key == key; });
  // An exit with no matching entry is ignored, so a count cannot go below zero.
  if (it == inside_.end()) return false;
  // With three colliders inside, the exits leave 2, 1 and 0, and only the third returns true.
  if (--it->count > 0) return false;
  inside_.erase(it);
  return true;
}

}  // namespace hy
