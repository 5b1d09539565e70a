/*
 * Builds small physics scenes for tests and notes the callbacks their objects receive. A test
 * passes a build function to PhysicsGame, which opens the scene at once; the helpers at the end
 * fill it with boxes, bodies and ground. The test then runs fixed steps and looks objects up by
 * name, reading from a Recorder what each one heard.
 */
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/memory_pref_store.h"
#include "platform/services/services.h"

namespace hy::physics_test {

// A headless game running one scene the test builds, one fixed step per frame.
class PhysicsGame {
 public:
  explicit PhysicsGame(std::function<void(Scene&)> build) {
    game_.scenes().Register("T", std::move(build));
    game_.OpenScene("T");
  }
  Game& game() { return game_; }
  Scene& scene() { return *game_.activeScene(); }
  PhysicsWorld& physics() { return PhysicsWorld::Of(scene()); }
  // The frame time equals the fixed step, which is what makes n frames n steps.
  void Steps(int n) { game_.RunFrames(n, game_.time().fixedDeltaTime); }
  // The name must exist in the scene, as the result is dereferenced at once; Get likewise needs
  // the component to be there.
  GameObject& Object(const std::string& name) { return *scene().FindIncludingInactive(name); }
  template <class T>
  T& Get(const std::string& name) {
    return *Object(name).GetComponent<T>();
  }

 private:
  // Declared before game_, which is constructed from both and destroyed before them.
  MemoryPrefStore prefs_;
  Services services_;
  Game game_{prefs_, services_};
};

// What a recording component heard.
struct Heard {
  std::string kind;   // "enter", "stay", "exit", "collision"
  std::string other;  // the other collider's object name
  std::string otherTag;
  uint64_t step;  // Bullet steps taken when it was heard
  // Filled for "collision" only; trigger entries keep an empty one.
  Collision collision;
};

// Records every physics callback its object receives.
class Recorder : public Component {
 public:
  std::vector<Heard> heard;

  void OnTriggerEnter(Collider& o) override { Add("enter", o); }
  void OnTriggerStay(Collider& o) override { Add("stay", o); }
  void OnTriggerExit(Collider& o) override { Add("exit", o); }
  void OnCollisionEnter(const Collision& c) override {
    Add("collision", *c.collider);
    // Add has just appended the entry, so back() is the one this collision belongs to.
    heard.back().collision = c;
  }

  // An empty other counts the kind against every object.
  int Count(const std::string& kind, const std::string& other = "") const {
    int n = 0;
    for (const Heard& h : heard)
      if (h.kind == kind && (other.empty() || h.other == other)) ++n;
    return n;
  }
  std::vector<uint64_t> Steps(const std::string& kind, const std::string& other) const {
    std::vector<uint64_t> out;
    for (const Heard& h : heard)
      if (h.kind == kind && h.other == other) out.push_back(h.step);
    return out;
  }

 private:
  // Name and tag are copied as they are now, so later changes to the object leave the record
  // alone.
  void Add(const std::string& kind, Collider& o) {
    heard.push_back(
        {kind, o.gameObject().name, o.gameObject().tag, PhysicsWorld::Of(scene()).stepCount(), {}});
  }
};

// With a parent the position is local to it, otherwise it is in the world. The size goes to the
// collider and not to the scale, so children are not stretched.
inline GameObject* Box(Scene& s, const std::string& name, Vec3 position, Vec3 size,
                       bool trigger = false, Transform* parent = nullptr) {
  GameObject* o = s.CreateObject(name, parent);
  if (parent)
    o->transform.localPosition = position;
  else
    o->transform.SetPosition(position);
  auto* c = o->AddComponent<BoxCollider>();
  c->size = size;
  c->isTrigger = trigger;
  return o;
}

inline Rigidbody* Body(GameObject* o, float mass = 1, bool gravity = true) {
  auto* rb = o->AddComponent<Rigidbody>();
  rb->SetMass(mass);
  rb->SetUseGravity(gravity);
  return rb;
}

inline GameObject* Ground(Scene& s, float height = 0) {
  GameObject* g = s.CreateObject("Ground");
  g->transform.SetPosition({0, height, 0});
  g->AddComponent<GroundPlane>();
  return g;
}

}  // namespace hy::physics_test
