// A parking level as the game runs it, against bare Bullet stepping the same bodies: the level's
// ground, obstacles, parked cars, bay sensors and the truck on its four wheels, per 0.02 s. The
// bare truck follows the game truck's drive step by step (its pose and speeds are set from a
// recording before each step), so both worlds meet the same pairs, contacts and wheel rays.

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "bare_bullet.h"

#include <memory>
#include <vector>

#include "platform/core/game.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/prefs/memory_pref_store.h"
#include "platform/services/services.h"
#include "scenes/probes.h"
#include "scenes/scenes.h"
#include "vehicle/vehicle_controller.h"

namespace {

constexpr float kStep = 0.02f;

// A level run at one fixed step per frame, restarted when it ends so every frame drives.
struct LevelRun {
  hy::MemoryPrefStore prefs;
  hy::Services services;
  std::unique_ptr<hy::Game> game;
  explicit LevelRun(int level) {
    prefs.SetInt("Loaded", 3);
    prefs.SetInt("TruckLevelID", level);
    hy::GameOptions options;
    options.autopilot = true;
    game = std::make_unique<hy::Game>(prefs, services, options);
    hy::RegisterScenes(game->scenes());
    game->OpenScene("Parking");
    game->Frame(kStep);
  }
  hy::ParkingEndWatch end;
  bool Done() { return end.Ended(*game->activeScene()); }
  hy::Rigidbody& truck() {
    return *game->activeScene()->FindWithTag("Player")->GetComponent<hy::Rigidbody>();
  }
};

// The game truck's state before each step of one whole drive.
struct TruckState {
  hy::Vec3 position, velocity, angularVelocity;
  hy::Quat rotation;
};
std::vector<TruckState> RecordDrive(LevelRun& run) {
  std::vector<TruckState> drive;
  while (!run.Done() && drive.size() < 20000) {
    hy::Rigidbody& rb = run.truck();
    drive.push_back({rb.position(), rb.velocity(), rb.angularVelocity(), rb.rotation()});
    run.game->Frame(kStep);
  }
  return drive;
}

void BM_LevelFrame(benchmark::State& state) {
  LevelRun run(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    run.game->Frame(kStep);
    if (run.Done()) {
      state.PauseTiming();
      run.prefs.SetInt("Loaded", 3);
      run.game->OpenScene("Parking");
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_LevelFrame)->Arg(0)->Arg(11)->Unit(benchmark::kMicrosecond);

btVector3 Bt(hy::Vec3 v) {
  return {v.x, v.y, v.z};
}
btQuaternion Bt(hy::Quat q) {
  return {q.x, q.y, q.z, q.w};
}

// Bare Bullet holding what the level's physics world holds, copied from the running scene.
struct RawLevel : bench::BareWorld {
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  btCompoundShape truckShape{false};
  btRigidBody* truck = nullptr;
  std::vector<std::pair<btCollisionObject*, btTransform>> markers;  // sensors riding on the truck
  bench::SolidWheelRays raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;

  btCollisionShape* ShapeOf(const hy::Collider& c) {
    hy::ColliderShape s = c.shape();
    if (s.kind == hy::ColliderShape::Kind::Plane)
      shapes.emplace_back(new btStaticPlaneShape({0, 1, 0}, 0));
    else if (s.kind == hy::ColliderShape::Kind::Sphere)
      shapes.emplace_back(new btSphereShape(s.size.x));
    else
      shapes.emplace_back(new btBoxShape(Bt(hy::Scale(s.size, c.transform().lossyScale()) * 0.5f)));
    return shapes.back().get();
  }
  static btTransform PoseOf(const hy::Collider& c) {
    const hy::Transform& t = c.transform();
    return btTransform(Bt(t.rotation()), Bt(t.TransformPoint(c.shape().center)));
  }

  explicit RawLevel(hy::Scene& scene) {
    hy::GameObject* player = scene.FindWithTag("Player");
    auto* truckBody = player->GetComponent<hy::Rigidbody>();
    btTransform truckPose(Bt(player->transform.rotation()), Bt(player->transform.position()));
    std::vector<const hy::Collider*> truckSolids;
    for (hy::Collider* c : scene.FindObjectsOfType<hy::Collider>()) {
      if (!c->isActiveAndEnabled()) continue;
      hy::Rigidbody* body = c->attachedRigidbody();
      if (body == truckBody) {
        if (c->isTrigger) {
          auto* o = new btCollisionObject();
          o->setCollisionShape(ShapeOf(*c));
          o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                               btCollisionObject::CF_NO_CONTACT_RESPONSE);
          o->setActivationState(DISABLE_DEACTIVATION);
          objects.emplace_back(o);
          world.addCollisionObject(o, bench::kBodySensor, bench::kAll);
          markers.push_back({o, truckPose.inverse() * PoseOf(*c)});
        } else {
          truckShape.addChildShape(truckPose.inverse() * PoseOf(*c), ShapeOf(*c));
        }
      } else if (body) {
        btVector3 inertia;
        btCollisionShape* shape = ShapeOf(*c);
        shape->calculateLocalInertia(body->mass(), inertia);
        auto* b = new btRigidBody(
            btRigidBody::btRigidBodyConstructionInfo(body->mass(), nullptr, shape, inertia));
        b->setWorldTransform(PoseOf(*c));
        bodies.emplace_back(b);
        world.addRigidBody(b, bench::kBody, bench::kAll);
      } else {
        auto* o = new btCollisionObject();
        o->setCollisionShape(ShapeOf(*c));
        o->setWorldTransform(PoseOf(*c));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             (c->isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        objects.emplace_back(o);
        world.addCollisionObject(o, c->isTrigger ? bench::kStaticSensor : bench::kStatic,
                                 bench::kBody | bench::kBodySensor);
      }
    }
    btVector3 inertia;
    truckShape.calculateLocalInertia(truckBody->mass(), inertia);
    bodies.emplace_back(new btRigidBody(btRigidBody::btRigidBodyConstructionInfo(
        truckBody->mass(), nullptr, &truckShape, inertia)));
    truck = bodies.back().get();
    truck->setWorldTransform(truckPose);
    truck->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(truck, bench::kBody, bench::kAll);
    for (auto& [marker, local] : markers)
      truck->setIgnoreCollisionCheck(marker, true);

    raycaster.world = &world;
    raycaster.chassis = truck;
    auto* controller = player->GetComponent<hy::VehicleController2017>();
    const hy::WheelCollider& first = *controller->Wheel_Colliders[0].get();
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = first.suspensionSpring.spring / truckBody->mass();
    tuning.m_suspensionCompression = tuning.m_suspensionDamping =
        first.suspensionSpring.damper / truckBody->mass();
    tuning.m_maxSuspensionTravelCm = first.suspensionDistance * 100;
    tuning.m_maxSuspensionForce = 4 * truckBody->mass() * 9.81f;
    vehicle = std::make_unique<btRaycastVehicle>(tuning, truck, &raycaster);
    vehicle->setCoordinateSystem(0, 1, 2);
    for (size_t i = 0; i < controller->Wheel_Colliders.size(); ++i) {
      const hy::WheelCollider& w = *controller->Wheel_Colliders[i].get();
      hy::Vec3 mount =
          player->transform.InverseTransformPoint(w.transform().TransformPoint(w.center));
      vehicle->addWheel(Bt(mount), {0, -1, 0}, {-1, 0, 0}, w.suspensionDistance * 0.5f, w.radius,
                        tuning, i < 2);
      if (i >= 2)
        vehicle->applyEngineForce(controller->enginePower * 0.5f / w.radius, static_cast<int>(i));
    }
    world.addAction(vehicle.get());
  }
  ~RawLevel() {
    world.removeAction(vehicle.get());
    for (auto& b : bodies)
      world.removeRigidBody(b.get());
    for (auto& o : objects)
      world.removeCollisionObject(o.get());
  }
  // Out of line, so a profiler can pick out the bare steps from the recording drive.
  [[gnu::noinline]] void Step(const TruckState& s) {
    truck->setWorldTransform(btTransform(Bt(s.rotation), Bt(s.position)));
    truck->setLinearVelocity(Bt(s.velocity));
    truck->setAngularVelocity(Bt(s.angularVelocity));
    for (auto& [marker, local] : markers)
      marker->setWorldTransform(truck->getWorldTransform() * local);
    world.stepSimulation(kStep, 1, kStep);
  }
};

// Bare Bullet meeting the pairs with a sensor on one side not at all: the least it could do,
// where the game still finds out which sensors overlap what.
void SkipSensorPairs(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                     const btDispatcherInfo& info) {
  auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (a->hasContactResponse() && b->hasContactResponse())
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

void RunRawLevel(benchmark::State& state, bool sensorPairs) {
  LevelRun run(static_cast<int>(state.range(0)));
  RawLevel raw(*run.game->activeScene());
  if (!sensorPairs) raw.dispatcher.setNearCallback(&SkipSensorPairs);
  const std::vector<TruckState> drive = RecordDrive(run);
  size_t step = 0;
  for (auto _ : state) {
    raw.Step(drive[step]);
    if (++step == drive.size()) step = 0;
  }
  state.counters["bodies"] = static_cast<double>(raw.world.getNumCollisionObjects());
  state.counters["steps"] = static_cast<double>(drive.size());
}

void BM_LevelRawBullet(benchmark::State& state) {
  RunRawLevel(state, true);
}
BENCHMARK(BM_LevelRawBullet)->Arg(0)->Arg(11)->Unit(benchmark::kMicrosecond);

void BM_LevelRawBulletSolidsOnly(benchmark::State& state) {
  RunRawLevel(state, false);
}
BENCHMARK(BM_LevelRawBulletSolidsOnly)->Arg(0)->Arg(11)->Unit(benchmark::kMicrosecond);

}  // namespace
