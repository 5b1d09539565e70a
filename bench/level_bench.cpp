// A parking level as the game runs it headless, per 0.02 s frame, against its floor: bare Bullet
// stepping the same bodies with the same shapes, reloaded (and settling again) whenever the game
// reloads the level, and finding out which sensors overlap what with an overlap test of its own,
// as the game does, rather than with contact manifolds. The floor's truck follows the game
// truck's drive step by step (its pose and speeds are set from a recording before each step), so
// both worlds meet the same pairs, contacts and wheel rays. Both report, per Bullet step, the
// collision objects and shapes stepped (a compound and each of its parts count), the contact
// manifolds and points, and the sensor pairs found overlapping: the same figures on both sides
// show that they do the same work.
//
// The dense variants hold 16 times the level's props: the level's own and 15 copies, one in each
// other cell of a 4 x 4 grid of 80 m cells around it, far from where the truck drives.

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "bare_bullet.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/game.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/prefs/memory_pref_store.h"
#include "platform/services/services.h"
#include "scenes/level_data.h"
#include "scenes/parking_level.h"
#include "scenes/probes.h"
#include "scenes/scenes.h"
#include "vehicle/vehicle_controller.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kDenseCells = 16;
constexpr int kHomeCell = 5;  // column 1, row 1 of the grid: no offset
constexpr float kCell = 80;

// HAULYARD_BENCH_ITERATIONS=N runs each level benchmark for exactly N frames, so that the game and
// its floor go through the same loads and drives (for instruction counts under callgrind).
void FixedIterations(benchmark::internal::Benchmark* b) {
  if (const char* n = std::getenv("HAULYARD_BENCH_ITERATIONS"); n && std::atoll(n) > 0)
    b->Iterations(std::atoll(n));
}

hy::Vec2 CellOffset(int cell) {
  return {kCell * static_cast<float>(cell % 4 - 1), kCell * static_cast<float>(cell / 4 - 1)};
}

// A level run headless at one fixed step per frame, loaded again when it ends.
struct LevelRun {
  hy::MemoryPrefStore prefs;
  hy::Services services;
  std::unique_ptr<hy::Game> game;
  int level;
  int cells;
  hy::ParkingEndWatch end;
  hy::PhysicsCounters earlier;  // of the worlds of earlier loads

  LevelRun(int level, int cells) : level(level), cells(cells) {
    prefs.SetInt("TruckLevelID", level);
    hy::GameOptions options;
    options.autopilot = true;
    options.headless = true;
    game = std::make_unique<hy::Game>(prefs, services, options);
    hy::RegisterScenes(game->scenes());
    Load();
  }
  void Load() {
    if (hy::PhysicsWorld* w = physics()) {
      hy::PhysicsCounters c = w->counters();
      earlier.steps += c.steps;
      earlier.manifolds += c.manifolds;
      earlier.contacts += c.contacts;
      earlier.objects += c.objects;
      earlier.shapes += c.shapes;
      earlier.overlaps += c.overlaps;
    }
    prefs.SetInt("Loaded", 3);
    game->OpenScene("Parking");
    if (cells > 1) AddCopies();
  }
  void AddCopies() {
    hy::Scene& scene = *game->activeScene();
    const hy::LevelSpec& spec = hy::ShippedLevels()[static_cast<size_t>(level)];
    // Built under a holder that wakes once they are all there, as a level's objects wake.
    hy::GameObject* holder =
        scene.CreateObject("Copies", &scene.Find("Level" + std::to_string(level))->transform);
    holder->SetActive(false);
    int n = static_cast<int>(spec.props.size());
    for (int cell = 0; cell < cells; ++cell) {
      if (cell == kHomeCell) continue;
      for (hy::LevelProp prop : spec.props) {
        prop.pose.xz = prop.pose.xz + CellOffset(cell);
        hy::BuildLevelProp(scene, prop, prop.kind + std::to_string(n++), &holder->transform);
      }
    }
    holder->SetActive(true);
  }
  hy::PhysicsWorld* physics() const {
    return game->activeScene() ? game->activeScene()->system<hy::PhysicsWorld>() : nullptr;
  }
  hy::PhysicsCounters total() const {
    hy::PhysicsCounters t = earlier;
    if (hy::PhysicsWorld* w = physics()) {
      hy::PhysicsCounters c = w->counters();
      t.steps += c.steps;
      t.manifolds += c.manifolds;
      t.contacts += c.contacts;
      t.objects += c.objects;
      t.shapes += c.shapes;
      t.overlaps += c.overlaps;
    }
    return t;
  }
  // Out of line, so a profiler can pick out the frames from the loads.
  [[gnu::noinline]] void Frame() { game->Frame(kStep); }
  bool Done() { return end.Ended(*game->activeScene()); }
  hy::Rigidbody& truck() {
    return *game->activeScene()->FindWithTag("Player")->GetComponent<hy::Rigidbody>();
  }
};

void Report(benchmark::State& state, const hy::PhysicsCounters& c) {
  auto per = [&](uint64_t v) {
    return c.steps ? static_cast<double>(v) / static_cast<double>(c.steps) : 0.0;
  };
  state.counters["steps"] =
      static_cast<double>(c.steps) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["objects"] = per(c.objects);
  state.counters["shapes"] = per(c.shapes);
  state.counters["manifolds"] = per(c.manifolds);
  state.counters["contacts"] = per(c.contacts);
  state.counters["overlaps"] = per(c.overlaps);
}

void RunLevelFrame(benchmark::State& state, int cells) {
  LevelRun run(static_cast<int>(state.range(0)), cells);
  hy::PhysicsCounters before = run.total();
  for (auto _ : state) {
    run.Frame();
    if (run.Done()) {
      state.PauseTiming();
      run.Load();
      state.ResumeTiming();
    }
  }
  hy::PhysicsCounters after = run.total();
  Report(state, {after.steps - before.steps, after.manifolds - before.manifolds,
                 after.contacts - before.contacts, after.objects - before.objects,
                 after.shapes - before.shapes, after.overlaps - before.overlaps});
}

void BM_LevelFrame(benchmark::State& state) {
  RunLevelFrame(state, 1);
}

void BM_LevelFrameDense(benchmark::State& state) {
  RunLevelFrame(state, kDenseCells);
}

// ---------------------------------------------------------------------------------------------
// The floor.

btVector3 Bt(hy::Vec3 v) {
  return {v.x, v.y, v.z};
}
btQuaternion Bt(hy::Quat q) {
  return {q.x, q.y, q.z, q.w};
}

// What the level's physics holds right after a load, read off the scene.
struct Blueprint {
  enum class Role { Static, StaticSensor, Body, TruckSolid, TruckSensor };
  struct Part {
    Role role;
    hy::ColliderShape::Kind kind;
    btVector3 half;    // a box's half extents; a sphere's radius in x
    btTransform pose;  // in the world; in the truck's frame for the truck's parts
    float mass = 0, drag = 0, angularDrag = 0;
  };
  std::vector<Part> parts;
  btTransform truckPose;
  float truckMass = 0;
  struct Wheel {
    btVector3 mount;
    float travel, radius;
  };
  std::vector<Wheel> wheels;
  float spring = 0, damper = 0, enginePower = 0;

  explicit Blueprint(hy::Scene& scene) {
    hy::GameObject* player = scene.FindWithTag("Player");
    auto* truckBody = player->GetComponent<hy::Rigidbody>();
    truckPose = btTransform(Bt(player->transform.rotation()), Bt(player->transform.position()));
    truckMass = truckBody->mass();
    for (hy::Collider* c : scene.FindObjectsOfType<hy::Collider>()) {
      if (!c->isActiveAndEnabled()) continue;
      const hy::Transform& t = c->transform();
      hy::ColliderShape s = c->shape();
      Part p;
      p.kind = s.kind;
      if (s.kind == hy::ColliderShape::Kind::Sphere)
        p.half = btVector3(s.size.x, 0, 0);
      else
        p.half = Bt(hy::Scale(s.size, t.lossyScale()) * 0.5f);
      p.pose = btTransform(Bt(t.rotation()), Bt(t.TransformPoint(s.center)));
      hy::Rigidbody* body = c->attachedRigidbody();
      if (body == truckBody) {
        p.role = c->isTrigger ? Role::TruckSensor : Role::TruckSolid;
        p.pose = truckPose.inverse() * p.pose;
      } else if (body) {
        p.role = Role::Body;
        p.mass = body->mass();
        p.drag = body->drag;
        p.angularDrag = body->angularDrag;
      } else {
        p.role = c->isTrigger && s.kind != hy::ColliderShape::Kind::Plane ? Role::StaticSensor
                                                                          : Role::Static;
      }
      parts.push_back(p);
    }
    auto* controller = player->GetComponent<hy::VehicleController2017>();
    const hy::WheelCollider& first = *controller->Wheel_Colliders[0].get();
    spring = first.suspensionSpring.spring;
    damper = first.suspensionSpring.damper;
    enginePower = controller->enginePower;
    for (auto& ref : controller->Wheel_Colliders) {
      const hy::WheelCollider& w = *ref.get();
      hy::Vec3 mount =
          player->transform.InverseTransformPoint(w.transform().TransformPoint(w.center));
      wheels.push_back({Bt(mount), w.suspensionDistance, w.radius});
    }
  }
};

// A separating-axis test for two boxes, and a box against the ground plane: all the floor needs
// to know of its sensor pairs.
bool BoxesOverlap(const btBoxShape& a, const btTransform& pa, const btBoxShape& b,
                  const btTransform& pb) {
  const btMatrix3x3 r = pa.getBasis().transposeTimes(pb.getBasis());
  const btVector3 t = pa.getBasis().transpose() * (pb.getOrigin() - pa.getOrigin());
  const btVector3 ha = a.getHalfExtentsWithMargin(), hb = b.getHalfExtentsWithMargin();
  btScalar ar[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      ar[i][j] = std::fabs(r[i][j]) + 1e-6f;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(t[i]) >= ha[i] + hb[0] * ar[i][0] + hb[1] * ar[i][1] + hb[2] * ar[i][2])
      return false;
  for (int j = 0; j < 3; ++j)
    if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) >=
        hb[j] + ha[0] * ar[0][j] + ha[1] * ar[1][j] + ha[2] * ar[2][j])
      return false;
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) >=
          ha[i1] * ar[i2][j] + ha[i2] * ar[i1][j] + hb[j1] * ar[i][j2] + hb[j2] * ar[i][j1])
        return false;
    }
  }
  return true;
}

bool Overlap(const btCollisionShape& a, const btTransform& pa, const btCollisionShape& b,
             const btTransform& pb) {
  const int ta = a.getShapeType(), tb = b.getShapeType();
  if (ta == BOX_SHAPE_PROXYTYPE && tb == BOX_SHAPE_PROXYTYPE)
    return BoxesOverlap(static_cast<const btBoxShape&>(a), pa, static_cast<const btBoxShape&>(b),
                        pb);
  if ((ta == BOX_SHAPE_PROXYTYPE && tb == STATIC_PLANE_PROXYTYPE) ||
      (ta == STATIC_PLANE_PROXYTYPE && tb == BOX_SHAPE_PROXYTYPE)) {
    const bool boxFirst = ta == BOX_SHAPE_PROXYTYPE;
    const auto& box = static_cast<const btBoxShape&>(boxFirst ? a : b);
    const btTransform& boxPose = boxFirst ? pa : pb;
    const btTransform& planePose = boxFirst ? pb : pa;
    const btVector3 up = planePose.getBasis().getColumn(1);
    const btVector3 half = box.getHalfExtentsWithMargin();
    btScalar reach = 0;
    for (int i = 0; i < 3; ++i)
      reach += half[i] * std::fabs(up.dot(boxPose.getBasis().getColumn(i)));
    return up.dot(boxPose.getOrigin() - planePose.getOrigin()) < reach;
  }
  btVector3 loA, hiA, loB, hiB;
  a.getAabb(pa, loA, hiA);
  b.getAabb(pb, loB, hiB);
  return TestAabbAgainstAabb2(loA, hiA, loB, hiB);
}

// Bare Bullet holding what the level's physics world holds: the game's box margins (thin boxes
// a thinner one, sensors an almost sharp one), a body of one solid as that solid's shape and the
// truck's solids as a compound, sensors and statics in the game's groups.
struct Floor : bench::BareWorld {
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  btCompoundShape truckShape{false};
  btRigidBody* truck = nullptr;
  std::vector<std::pair<btCollisionObject*, btTransform>> markers;  // sensors riding on the truck
  bench::SolidWheelRays raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  struct Filter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
          !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
      auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
      auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
      // The truck's parts (user index 1) never meet each other.
      return a->getUserIndex() != 1 || b->getUserIndex() != 1;
    }
  } filter;
  uint64_t steps = 0, manifolds = 0, contacts = 0, overlaps = 0, objectCount = 0, shapeCount = 0;

  btCollisionShape* ShapeOf(const Blueprint::Part& p) {
    bool sensor = p.role == Blueprint::Role::StaticSensor || p.role == Blueprint::Role::TruckSensor;
    if (p.kind == hy::ColliderShape::Kind::Plane) {
      shapes.emplace_back(new btStaticPlaneShape({0, 1, 0}, 0));
    } else if (p.kind == hy::ColliderShape::Kind::Sphere) {
      shapes.emplace_back(new btSphereShape(p.half.x()));
    } else {
      btVector3 half(std::max(std::fabs(p.half.x()), 1e-3f), std::max(std::fabs(p.half.y()), 1e-3f),
                     std::max(std::fabs(p.half.z()), 1e-3f));
      auto* box = new btBoxShape(half);
      box->setMargin(std::min(sensor ? 0.001f : 0.04f, 0.25f * half[half.minAxis()]));
      shapes.emplace_back(box);
    }
    return shapes.back().get();
  }

  explicit Floor(const Blueprint& plan) {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    dispatcher.setNearCallback(&NearCallback);
    for (const Blueprint::Part& p : plan.parts) {
      switch (p.role) {
        case Blueprint::Role::TruckSolid:
          truckShape.addChildShape(p.pose, ShapeOf(p));
          break;
        case Blueprint::Role::TruckSensor: {
          auto* o = new btCollisionObject();
          o->setCollisionShape(ShapeOf(p));
          o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                               btCollisionObject::CF_NO_CONTACT_RESPONSE);
          o->setActivationState(DISABLE_DEACTIVATION);
          o->setUserIndex(1);
          o->setUserPointer(this);
          o->setWorldTransform(plan.truckPose * p.pose);
          objects.emplace_back(o);
          world.addCollisionObject(o, bench::kBodySensor, bench::kAll);
          markers.push_back({o, p.pose});
          break;
        }
        case Blueprint::Role::Body: {
          btCollisionShape* shape = ShapeOf(p);
          btVector3 inertia;
          shape->calculateLocalInertia(p.mass, inertia);
          auto* b = new btRigidBody(
              btRigidBody::btRigidBodyConstructionInfo(p.mass, nullptr, shape, inertia));
          b->setWorldTransform(p.pose);
          auto damping = [](float drag) {
            float keep = std::max(0.0f, 1.0f - std::max(0.0f, drag) * kStep);
            return 1.0f - std::pow(keep, 1.0f / kStep);
          };
          b->setDamping(damping(p.drag), damping(p.angularDrag));
          b->setUserPointer(this);
          bodies.emplace_back(b);
          world.addRigidBody(b, bench::kBody, bench::kAll);
          break;
        }
        case Blueprint::Role::Static:
        case Blueprint::Role::StaticSensor: {
          bool sensor = p.role == Blueprint::Role::StaticSensor;
          auto* o = new btCollisionObject();
          o->setCollisionShape(ShapeOf(p));
          o->setWorldTransform(p.pose);
          o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                               (sensor ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
          o->setUserPointer(this);
          objects.emplace_back(o);
          world.addCollisionObject(o, sensor ? bench::kStaticSensor : bench::kStatic,
                                   bench::kBody | bench::kBodySensor);
          break;
        }
      }
    }
    btVector3 inertia;
    truckShape.calculateLocalInertia(plan.truckMass, inertia);
    bodies.emplace_back(new btRigidBody(
        btRigidBody::btRigidBodyConstructionInfo(plan.truckMass, nullptr, &truckShape, inertia)));
    truck = bodies.back().get();
    truck->setWorldTransform(plan.truckPose);
    truck->setActivationState(DISABLE_DEACTIVATION);
    truck->setUserIndex(1);
    truck->setUserPointer(this);
    world.addRigidBody(truck, bench::kBody, bench::kAll);

    raycaster.world = &world;
    raycaster.chassis = truck;
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = plan.spring / plan.truckMass;
    tuning.m_suspensionCompression = tuning.m_suspensionDamping = plan.damper / plan.truckMass;
    tuning.m_maxSuspensionForce = 4 * plan.truckMass * 9.81f;
    vehicle = std::make_unique<btRaycastVehicle>(tuning, truck, &raycaster);
    vehicle->setCoordinateSystem(0, 1, 2);
    for (size_t i = 0; i < plan.wheels.size(); ++i) {
      const Blueprint::Wheel& w = plan.wheels[i];
      tuning.m_maxSuspensionTravelCm = w.travel * 0.5f * 100;
      vehicle->addWheel(w.mount, {0, -1, 0}, {-1, 0, 0}, w.travel * 0.5f, w.radius, tuning, i < 2);
      if (i >= 2)
        vehicle->applyEngineForce(plan.enginePower * 0.5f / w.radius, static_cast<int>(i));
    }
    world.addAction(vehicle.get());

    const btCollisionObjectArray& all = world.getCollisionObjectArray();
    objectCount = shapeCount = static_cast<uint64_t>(all.size());
    for (int i = 0; i < all.size(); ++i)
      if (all[i]->getCollisionShape()->isCompound())
        shapeCount += static_cast<uint64_t>(
            static_cast<const btCompoundShape*>(all[i]->getCollisionShape())->getNumChildShapes());
  }
  ~Floor() {
    world.removeAction(vehicle.get());
    for (auto& b : bodies)
      world.removeRigidBody(b.get());
    for (auto& o : objects)
      world.removeCollisionObject(o.get());
  }

  // Sensor pairs get the overlap test, part by part against the truck's compound; solid pairs
  // Bullet's contacts.
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                           const btDispatcherInfo& info) {
    auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (a->hasContactResponse() && b->hasContactResponse()) {
      btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
      return;
    }
    Floor& floor = *static_cast<Floor*>(a->getUserPointer());
    if (b->getCollisionShape()->isCompound()) std::swap(a, b);
    const btCollisionShape& sb = *b->getCollisionShape();
    if (!a->getCollisionShape()->isCompound()) {
      floor.overlaps +=
          Overlap(*a->getCollisionShape(), a->getWorldTransform(), sb, b->getWorldTransform());
      return;
    }
    const auto& compound = *static_cast<const btCompoundShape*>(a->getCollisionShape());
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
      floor.overlaps += Overlap(*compound.getChildShape(i),
                                a->getWorldTransform() * compound.getChildTransform(i), sb,
                                b->getWorldTransform());
  }

  // Out of line, so a profiler can pick out the floor's steps from the recording drive.
  [[gnu::noinline]] void Step(const hy::Vec3& position, const hy::Quat& rotation,
                              const hy::Vec3& velocity, const hy::Vec3& angularVelocity) {
    truck->setWorldTransform(btTransform(Bt(rotation), Bt(position)));
    truck->setLinearVelocity(Bt(velocity));
    truck->setAngularVelocity(Bt(angularVelocity));
    for (auto& [marker, local] : markers)
      marker->setWorldTransform(truck->getWorldTransform() * local);
    world.stepSimulation(kStep, 1, kStep);
    ++steps;
    const int n = dispatcher.getNumManifolds();
    manifolds += static_cast<uint64_t>(n);
    for (int i = 0; i < n; ++i)
      contacts += static_cast<uint64_t>(dispatcher.getManifoldByIndexInternal(i)->getNumContacts());
  }
};

// The game truck's state before each frame of one whole drive, from a load to the level's end.
struct TruckState {
  hy::Vec3 position, velocity, angularVelocity;
  hy::Quat rotation;
};

// What the floor needs of a level: the physics right after a load, and one whole drive.
struct FloorPlan {
  std::unique_ptr<Blueprint> plan;
  std::vector<TruckState> drive;
  FloorPlan(int level, int cells) {
    LevelRun run(level, cells);
    plan = std::make_unique<Blueprint>(*run.game->activeScene());
    while (!run.Done() && drive.size() < 20000) {
      hy::Rigidbody& rb = run.truck();
      drive.push_back({rb.position(), rb.velocity(), rb.angularVelocity(), rb.rotation()});
      run.Frame();
    }
  }
};

void RunFloor(benchmark::State& state, int cells) {
  const FloorPlan recorded(static_cast<int>(state.range(0)), cells);
  const Blueprint& plan = *recorded.plan;
  const std::vector<TruckState>& drive = recorded.drive;
  auto floor = std::make_unique<Floor>(plan);
  hy::PhysicsCounters c;
  auto add = [&](const Floor& f) {
    c.steps += f.steps;
    c.manifolds += f.manifolds;
    c.contacts += f.contacts;
    c.overlaps += f.overlaps;
    c.objects += f.objectCount * f.steps;
    c.shapes += f.shapeCount * f.steps;
  };
  size_t step = 0;
  for (auto _ : state) {
    const TruckState& s = drive[step];
    floor->Step(s.position, s.rotation, s.velocity, s.angularVelocity);
    if (++step == drive.size()) {
      // The game loads the level again here: so does the floor.
      state.PauseTiming();
      step = 0;
      add(*floor);
      floor = std::make_unique<Floor>(plan);
      state.ResumeTiming();
    }
  }
  add(*floor);
  Report(state, c);
}

void BM_LevelFloor(benchmark::State& state) {
  RunFloor(state, 1);
}

void BM_LevelFloorDense(benchmark::State& state) {
  RunFloor(state, kDenseCells);
}

// Each level's game and floor side by side, so that one run measures the two sides of a ratio
// within a second or two of each other, not minutes apart on a machine whose load moves.
BENCHMARK(BM_LevelFrame)->Arg(0)->Unit(benchmark::kMicrosecond)->Apply(FixedIterations);
BENCHMARK(BM_LevelFloor)->Arg(0)->Unit(benchmark::kMicrosecond)->Apply(FixedIterations);
BENCHMARK(BM_LevelFrame)->Arg(11)->Unit(benchmark::kMicrosecond)->Apply(FixedIterations);
BENCHMARK(BM_LevelFloor)->Arg(11)->Unit(benchmark::kMicrosecond)->Apply(FixedIterations);
BENCHMARK(BM_LevelFrameDense)->Arg(0)->Unit(benchmark::kMicrosecond)->Apply(FixedIterations);
BENCHMARK(BM_LevelFloorDense)->Arg(0)->Unit(benchmark::kMicrosecond)->Apply(FixedIterations);
BENCHMARK(BM_LevelFrameDense)->Arg(11)->Unit(benchmark::kMicrosecond)->Apply(FixedIterations);
BENCHMARK(BM_LevelFloorDense)->Arg(11)->Unit(benchmark::kMicrosecond)->Apply(FixedIterations);

// ---------------------------------------------------------------------------------------------
// The two side by side, for a steady ratio on a busy machine: blocks of game frames and of floor
// steps take turns in one loop, each block timed on its own, so both meet the same load within
// milliseconds of each other. Blocks rather than single frames, so that neither side runs with
// the caches the other just filled. The time reported is the pair's; the ratio is the counter
// "game_per_floor", and "game_us" and "floor_us" the mean frame and step.
constexpr int kPairBlock = 64;

void RunPair(benchmark::State& state, int cells) {
  const int level = static_cast<int>(state.range(0));
  const FloorPlan recorded(level, cells);
  LevelRun run(level, cells);
  auto floor = std::make_unique<Floor>(*recorded.plan);
  size_t step = 0;
  using Clock = std::chrono::steady_clock;
  Clock::duration game{}, bare{};
  int64_t frames = 0;
  for (auto _ : state) {
    Clock::time_point t0 = Clock::now();
    for (int i = 0; i < kPairBlock; ++i) {
      run.Frame();
      if (run.Done()) {
        Clock::time_point paused = Clock::now();
        run.Load();
        t0 += Clock::now() - paused;
      }
    }
    Clock::time_point t1 = Clock::now();
    game += t1 - t0;
    for (int i = 0; i < kPairBlock; ++i) {
      const TruckState& s = recorded.drive[step];
      floor->Step(s.position, s.rotation, s.velocity, s.angularVelocity);
      if (++step == recorded.drive.size()) {
        Clock::time_point paused = Clock::now();
        step = 0;
        floor = std::make_unique<Floor>(*recorded.plan);
        t1 += Clock::now() - paused;
      }
    }
    bare += Clock::now() - t1;
    frames += kPairBlock;
  }
  auto us = [&](Clock::duration d) {
    return frames
               ? std::chrono::duration<double, std::micro>(d).count() / static_cast<double>(frames)
               : 0.0;
  };
  state.counters["game_us"] = us(game);
  state.counters["floor_us"] = us(bare);
  state.counters["game_per_floor"] = bare.count() ? us(game) / us(bare) : 0.0;
}

void BM_LevelPair(benchmark::State& state) {
  RunPair(state, 1);
}
BENCHMARK(BM_LevelPair)->Arg(0)->Arg(11)->Unit(benchmark::kMillisecond);

void BM_LevelPairDense(benchmark::State& state) {
  RunPair(state, kDenseCells);
}
BENCHMARK(BM_LevelPairDense)->Arg(0)->Arg(11)->Unit(benchmark::kMillisecond);

}  // namespace
