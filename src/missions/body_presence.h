#pragma once

#include <vector>

#include "platform/core/ref.h"

namespace hy {

class Collider;
class Rigidbody;

// Which bodies are inside a trigger volume. A truck is several colliders on one body, and each
// enters and leaves on its own; the gates of the missions act once per body, on its first
// collider in and its last collider out. A collider on no body counts as a body of its own.
class BodyPresence {
 public:
  // True when this collider is the first of its body inside.
  bool Enter(Collider& c);
  // True when this collider was the last of its body inside.
  bool Exit(Collider& c);
  bool empty() const { return inside_.empty(); }

 private:
  struct Entry {
    const void* key;
    int count;
  };
  static const void* KeyOf(Collider& c);
  std::vector<Entry> inside_;
};

}  // namespace hy
