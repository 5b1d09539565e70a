// A headless frame of the "Haul" scene with the autopilot driving truck and trailer up the road,
// against bare Bullet stepping the same two bodies on their wheels with the same kingpin joint.
// The bare rig runs with and without its trailer, which gives the trailer's share of the bare
// cost.

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "bare_bullet.h"

#include <memory>

#include "platform/core/game.h"
#include "platform/core/scene.h"
#include "platform/prefs/memory_pref_store.h"
#include "platform/services/services.h"
#include "platform/vehicles/drivable_vehicle.h"
#include "platform/vehicles/trailer.h"
#include "scenes/driving_kit.h"
#include "scenes/probes.h"
#include "scenes/scenes.h"
#include "scenes/trailer_data.h"
#include "scenes/trailer_template.h"

namespace {

constexpr float kStep = 0.02f;

// The Haul with the third cargo, driven until the trailer is coupled.
struct HaulRun {
  hy::MemoryPrefStore prefs;
  hy::Services services;
  std::unique_ptr<hy::Game> game;
  hy::ParkingEndWatch end;
  HaulRun() { Open(); }
  void Open() {
    prefs.SetInt("kargo", 3);
    hy::GameOptions options;
    options.autopilot = true;
    game = std::make_unique<hy::Game>(prefs, services, options);
    hy::RegisterScenes(game->scenes());
    game->OpenScene("Haul");
    for (int i = 0; i < 60 * 120 && !Coupled(); ++i)
      game->Frame(kStep);
  }
  bool Coupled() {
    auto* v = game->activeScene()->FindObjectOfType<hy::DrivableVehicle>();
    return v && v->trailer() && v->trailer()->coupled();
  }
};

void BM_HaulFrame(benchmark::State& state) {
  HaulRun run;
  if (!run.Coupled()) state.SkipWithError("the trailer never coupled");
  for (auto _ : state) {
    run.game->Frame(kStep);
    if (run.end.Ended(*run.game->activeScene())) {
      state.PauseTiming();
      run.Open();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_HaulFrame)->Unit(benchmark::kMicrosecond);

// A box body on raycast wheels, as the game's truck and trailer are, driven or towed.
struct BareVehicle {
  btBoxShape shape;
  std::unique_ptr<btRigidBody> body;
  bench::SolidWheelRays rays;
  std::unique_ptr<btRaycastVehicle> vehicle;
  BareVehicle(btDiscreteDynamicsWorld& world, btVector3 half, float mass, btVector3 at,
              const std::vector<btVector3>& wheels, float radius, float engine)
      : shape(half) {
    btVector3 inertia;
    shape.calculateLocalInertia(mass, inertia);
    body = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, &shape, inertia));
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    body->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(body.get(), bench::kBody, bench::kAll);
    rays.world = &world;
    rays.chassis = body.get();
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = 9.81f / 0.1f;
    tuning.m_maxSuspensionForce = 4 * mass * 9.81f;
    vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), &rays);
    vehicle->setCoordinateSystem(0, 1, 2);
    for (size_t i = 0; i < wheels.size(); ++i) {
      vehicle->addWheel(wheels[i], {0, -1, 0}, {-1, 0, 0}, 0.15f, radius, tuning, false);
      vehicle->applyEngineForce(engine, static_cast<int>(i));
    }
    world.addAction(vehicle.get());
  }
  void Leave(btDiscreteDynamicsWorld& world) {
    world.removeAction(vehicle.get());
    world.removeRigidBody(body.get());
  }
};

// Bare Bullet: the ground, the truck of the garage's first size and, when asked, the Box Van on
// the kingpin hinge with the solver passes the game's joint asks for.
void BM_HaulBareBullet(benchmark::State& state) {
  const bool withTrailer = state.range(0) != 0;
  const hy::TruckSpec& t = hy::ShippedTrucks()[0];
  const hy::TrailerSpec& tr = hy::ShippedTrailers()[2];
  bench::BareWorld w;
  btStaticPlaneShape groundShape({0, 1, 0}, 0);
  btCollisionObject ground;
  ground.setCollisionShape(&groundShape);
  w.world.addCollisionObject(&ground, bench::kStatic, bench::kBody | bench::kBodySensor);
  float front = t.size.z / 2 - 1.3f, rear = front - t.wheelbase;
  BareVehicle truck(w.world, {t.size.x / 2, 0.3f, t.size.z / 2}, t.mass, {0, t.wheelRadius, 0},
                    {{-t.track / 2, 0.15f, front},
                     {t.track / 2, 0.15f, front},
                     {-t.track / 2, 0.15f, rear},
                     {t.track / 2, 0.15f, rear}},
                    t.wheelRadius, 800 / t.wheelRadius);
  std::unique_ptr<BareVehicle> trailer;
  std::unique_ptr<btHingeConstraint> joint;
  if (withTrailer) {
    hy::Vec3 pin = hy::FifthWheelOf(t);
    btVector3 kingpin(0, t.wheelRadius + pin.y, pin.z);
    float mid = 1.2f - tr.length / 2;
    trailer = std::make_unique<BareVehicle>(
        w.world, btVector3(1.25f, (0.3f + tr.height) / 2, tr.length / 2), tr.mass,
        kingpin + btVector3(0, 1.5f, mid),
        std::vector<btVector3>{{-0.95f, -1.9f, -tr.kingpinToAxle - mid},
                               {0.95f, -1.9f, -tr.kingpinToAxle - mid}},
        tr.wheelRadius, 0);
    btTransform frame(btQuaternion(btVector3(1, 0, 0), -SIMD_HALF_PI), kingpin);
    joint = std::make_unique<btHingeConstraint>(
        *trailer->body, *truck.body, trailer->body->getWorldTransform().inverse() * frame,
        truck.body->getWorldTransform().inverse() * frame, false);
    joint->setLimit(-75 * SIMD_RADS_PER_DEG, 75 * SIMD_RADS_PER_DEG);
    w.world.addConstraint(joint.get(), true);
    w.world.getSolverInfo().m_numIterations = 30;
  }
  for (auto _ : state)
    w.world.stepSimulation(kStep, 1, kStep);
  if (joint) w.world.removeConstraint(joint.get());
  if (trailer) trailer->Leave(w.world);
  truck.Leave(w.world);
  w.world.removeCollisionObject(&ground);
}
BENCHMARK(BM_HaulBareBullet)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
