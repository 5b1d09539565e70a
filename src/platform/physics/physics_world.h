#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/math.h"
#include "platform/core/scene.h"

namespace hy {

class Collider;
class Rigidbody;
namespace physics_detail {
class World;
}

// What Bullet was handed, summed over every step the world took, so that what the game asks of
// it can be set beside a hand-written Bullet loop: contact manifolds and their points after each
// step, collision objects and their shapes (a compound and each of its parts count), and the
// pairs with a trigger on one side found overlapping.
struct PhysicsCounters {
  uint64_t steps = 0;
  uint64_t manifolds = 0;
  uint64_t contacts = 0;
  uint64_t objects = 0;
  uint64_t shapes = 0;
  uint64_t overlaps = 0;
};

// What a ray met first.
struct RaycastHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0;
  Collider* collider = nullptr;  // valid for the rest of the frame
  Rigidbody* rigidbody() const;
};

// What a ray may meet: solids, triggers too when asked, and never the parts of `ignore` (a
// body's own sensors looking out past its shapes).
struct RayFilter {
  bool hitTriggers = false;
  const Rigidbody* ignore = nullptr;
};

// The physics of one scene, on Bullet. Created on demand by the first collider, body or wheel
// that wakes up in the scene. Each fixed step it moves into Bullet what game code changed, steps
// the simulation, writes the bodies' poses back into their transforms and then hands out
// trigger enter/stay/exit and collision-enter events, never from inside a Bullet callback.
//
// Events go to every component of the collider's object and, when the collider is part of a body
// on another object, of the body's object too; disabled components get them as well, so they
// can switch themselves on in response. Order per step: enters, then stays, then exits, each by
// collider creation order, the same in every run. A trigger pair stays in every step it
// overlaps, the step it entered included; exits come last, so when one body leaves a volume
// that another stays in, what the exit undid stays undone until the next step's stay.
// A collider that leaves (object deactivated or destroyed, component disabled or destroyed)
// makes every trigger it was in report exit to the other side right then, or right after the
// current callback while events are being handed out.
class PhysicsWorld : public SceneSystem {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;

  static PhysicsWorld& Of(Scene& scene);

  Vec3 gravity() const;
  void SetGravity(Vec3 g);
  // Each fixed step runs this many equal Bullet steps: a knob for stiff vehicles.
  int substeps() const;
  void SetSubsteps(int n);
  uint64_t stepCount() const;  // Bullet steps taken
  PhysicsCounters counters() const;

  // Pairs of solids that may hold Bullet contacts at once. Beyond it, pairs that newly come close
  // wait (and pass through each other) until others part: a heap of bodies piled on one spot
  // costs bounded memory and time instead of a manifold for each of its n² pairs.
  static constexpr int kDefaultContactPairBudget = 16384;
  int contactPairBudget() const;
  void SetContactPairBudget(int pairs);

  void FixedStep(float dt) override;

  // The first solid collider (and, when asked, trigger) along the ray. Rays see the world as the
  // last fixed step left it, plus colliders that joined since; they start outside shapes.
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
               bool hitTriggers = false);
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
               const RayFilter& filter);

  void RaycastParallel(const Vec3* origins, int count, Vec3 direction, float maxDistance,
                       float* distances, const RayFilter& filter);

  physics_detail::World& impl() { return *impl_; }

 private:
  std::unique_ptr<physics_detail::World> impl_;
};

// Parallel rays cast at once, as a bumper's sensors do: for each of `count` origins the distance
// along `direction` to the first collider it meets within `maxDistance` (infinity for none),
// exactly as a Raycast from that origin would find it, after one look at the broadphase for
// them all. Infinity for all when the scene has no physics.
void RaycastParallel(Scene& scene, const Vec3* origins, int count, Vec3 direction,
                     float maxDistance, float* distances, const RayFilter& filter = {});

// Casts a ray in the scene's physics; false when nothing is hit or the scene has no physics.
bool Raycast(Scene& scene, Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
             bool hitTriggers = false);
bool Raycast(Scene& scene, Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
             const RayFilter& filter);

}  // namespace hy
