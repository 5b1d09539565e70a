// What our engine costs over driving Bullet by hand: the same truck, obstacles and sensors,
// 0.02 s of simulated time per iteration, through Game::Frame, through the physics world's step
// alone, and as bare Bullet.

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "bare_bullet.h"

#include <cmath>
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

namespace {

// RawWorld and BuildScene share these constants, so a change here reaches both trucks. The start
// height 1.1, the marker offsets 3.6 and the marker box sizes are written out in each, so change
// those in both places or the comparison stops being like for like.
constexpr float kStep = 0.02f;
constexpr float kMass = 5000;
constexpr float kDrag = 0.1f;
constexpr float kMotor = 1000;  // N·m on each rear wheel
constexpr float kSteer = 10;    // degrees, to the right
constexpr float kRadius = 0.5f;
constexpr float kTravel = 0.3f;
constexpr float kSpring = 200000;
constexpr float kDamper = 20000;
const hy::Vec3 kChassis{2.4f, 1, 7};
// Front pair first: the wheel loops steer indexes 0 and 1 and drive 2 and 3, so the order matters.
const hy::Vec3 kMounts[] = {
    {-1.1f, -0.4f, 2.6f}, {1.1f, -0.4f, 2.6f}, {-1.1f, -0.4f, -2.6f}, {1.1f, -0.4f, -2.6f}};
// Where the truck's circle runs: it starts at the origin facing +z and turns right.
const float kCircle = 5.2f / std::tan(kSteer * hy::kDeg2Rad);
// 300 steps of 0.02 s are 6 s of simulated driving before any measuring.
constexpr int kWarmUpSteps = 300;

struct Placed {
  hy::Vec3 position, size;
};

// 50 boxes on rings well outside the truck's circle, 6 sensors on it.
std::vector<Placed> Obstacles() {
  std::vector<Placed> out;
  for (int i = 0; i < 50; ++i) {
    float a = static_cast<float>(i) * 2 * hy::kPi / 50;
    // With kCircle about 29.5 (5.2 / tan 10°), the five rings lie 44.5 to 56.5 from the circle's
    // centre at (kCircle, 0). Box 7, for example, is on the third ring, at kCircle + 21, and
    // measures 2 x 2 x 1.5.
    float r = kCircle + 15 + static_cast<float>(i % 5) * 3;
    hy::Vec3 size{1 + static_cast<float>(i % 3), 1 + static_cast<float>(i % 2), 1.5f};
    // Half the height as y stands the box on the ground plane at y = 0.
    out.push_back({{kCircle + r * std::cos(a), size.y / 2, r * std::sin(a)}, size});
  }
  return out;
}

std::vector<Placed> Sensors() {
  std::vector<Placed> out;
  for (int i = 0; i < 6; ++i) {
    float a = static_cast<float>(i) * hy::kPi / 3;
    // The minus sign puts sensor 0 at the origin, where the truck starts, and the others follow in
    // its direction of travel, 60 degrees apart. Sensor 1 is at about x = 14.7, z = 25.5.
    out.push_back({{kCircle - kCircle * std::cos(a), 1.5f, kCircle * std::sin(a)}, {4, 3, 4}});
  }
  return out;
}

// A sensor as the game's parking sensors are: it counts the steps something stays in it.
class StayCounter : public hy::Component {
 public:
  // One count for all six sensors. It also runs during the warm-up, so a benchmark has to zero it
  // before its measured loop.
  static inline long stays = 0;
  void OnTriggerStay(hy::Collider&) override { ++stays; }
};

void BuildScene(hy::Scene& s) {
  s.CreateObject("Ground")->AddComponent<hy::GroundPlane>();
  int n = 0;
  for (const Placed& p : Obstacles()) {
    hy::GameObject* o = s.CreateObject("Obstacle" + std::to_string(n++));
    o->transform.SetPosition(p.position);
    o->AddComponent<hy::BoxCollider>()->size = p.size;
  }
  n = 0;
  for (const Placed& p : Sensors()) {
    hy::GameObject* o = s.CreateObject("Sensor" + std::to_string(n++));
    o->transform.SetPosition(p.position);
    auto* box = o->AddComponent<hy::BoxCollider>();
    box->size = p.size;
    box->isTrigger = true;
    o->AddComponent<StayCounter>();
  }
  hy::GameObject* truck = s.CreateObject("Truck");
  truck->tag = "Player";
  truck->transform.SetPosition({0, 1.1f, 0});
  truck->AddComponent<hy::BoxCollider>()->size = kChassis;
  auto* rb = truck->AddComponent<hy::Rigidbody>();
  rb->SetMass(kMass);
  rb->drag = kDrag;
  for (float end : {1.f, -1.f}) {
    hy::GameObject* m = s.CreateObject(end > 0 ? "Front" : "Back", &truck->transform);
    m->tag = m->name;
    // The chassis is 7 long and so ends at 3.5; a marker 0.2 thick centred at 3.6 spans 3.5 to
    // 3.7, flush against that end.
    m->transform.localPosition = {0, 0, end * 3.6f};
    auto* box = m->AddComponent<hy::BoxCollider>();
    box->size = {2, 0.5f, 0.2f};
    box->isTrigger = true;
  }
  for (int i = 0; i < 4; ++i) {
    hy::GameObject* w = s.CreateObject("Wheel" + std::to_string(i), &truck->transform);
    w->transform.localPosition = kMounts[i];
    auto* wc = w->AddComponent<hy::WheelCollider>();
    wc->radius = kRadius;
    wc->suspensionDistance = kTravel;
    wc->suspensionSpring = {kSpring, kDamper, 0.5f};
    if (i < 2) wc->steerAngle = kSteer;
    if (i >= 2) wc->motorTorque = kMotor;
  }
}

// The bench scene as the game runs it, warmed up until the truck is rolling round its circle.
struct DrivingGame {
  // The game is built from prefs and services, so both must stay declared before it: members are
  // initialised in declaration order and destroyed in reverse.
  hy::MemoryPrefStore prefs;
  hy::Services services;
  hy::Game game{prefs, services};
  DrivingGame() {
    game.scenes().Register("Bench", BuildScene);
    game.OpenScene("Bench");
    for (int i = 0; i < kWarmUpSteps; ++i)
      game.Frame(kStep);
  }
};

void BM_DrivingFrame(benchmark::State& state) {
  DrivingGame driving;
  hy::Game& game = driving.game;
  // Drops what the warm-up frames counted, so that stays_per_step covers the measured frames
  // alone.
  StayCounter::stays = 0;
  for (auto _ : state)
    game.Frame(kStep);
  hy::Rigidbody* rb = game.activeScene()->Find("Truck")->GetComponent<hy::Rigidbody>();
  // Speed and height are there to be held against those of BM_RawBulletStep: if they drift apart,
  // the two trucks no longer do the same work and the times cannot be compared.
  state.counters["speed"] = rb->velocity().magnitude();
  state.counters["height"] = rb->position().y;
  state.counters["stays_per_step"] =
      static_cast<double>(StayCounter::stays) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DrivingFrame)->Unit(benchmark::kMicrosecond);

// The physics part alone: the world's fixed step (sync, Bullet, write-back, events) without the
// rest of the frame loop around it.
void BM_PhysicsStep(benchmark::State& state) {
  DrivingGame driving;
  hy::Game& game = driving.game;
  // Looked up once, outside the timed loop, so the lookup is not part of the figure.
  hy::PhysicsWorld& world = hy::PhysicsWorld::Of(*game.activeScene());
  for (auto _ : state)
    world.FixedStep(kStep);
  state.counters["speed"] =
      game.activeScene()->Find("Truck")->GetComponent<hy::Rigidbody>()->velocity().magnitude();
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// The same physics without the engine: what a hand-written Bullet loop would do.
struct RawWorld : bench::BareWorld {
  // Members are destroyed in reverse order, so the vehicle goes before the raycaster and chassis
  // it points to, and the objects before their shapes. Keep this order when adding members.
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::unique_ptr<btRigidBody> chassis;
  bench::SolidWheelRays raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  // Plain pointers for Step; the markers are owned by `objects`.
  btCollisionObject* markers[2] = {};

  RawWorld() {
    Add(new btStaticPlaneShape(btVector3(0, 1, 0), 0), btVector3(0, 0, 0), false);
    for (const Placed& p : Obstacles())
      Add(new btBoxShape(Bt(p.size * 0.5f)), Bt(p.position), false);
    for (const Placed& p : Sensors())
      Add(new btBoxShape(Bt(p.size * 0.5f)), Bt(p.position), true);

    // The chassis box is the body's shape, as the game's world gives a body of one centred solid.
    shapes.emplace_back(new btBoxShape(Bt(kChassis * 0.5f)));
    btVector3 inertia;
    // The inertia must be computed and passed in, since Bullet does not derive it from the shape
    // and a body with zero inertia would not rotate.
    shapes.back()->calculateLocalInertia(kMass, inertia);
    chassis = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(kMass, nullptr, shapes.back().get(), inertia));
    chassis->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.1f, 0)));
    // Bullet scales velocity by (1 - damping)^dt, while the drag is meant to take kDrag * kStep
    // off in each step. Solving for one second gives 1 - 0.998^50, about 0.095, which comes back
    // to a factor of 0.998 per 0.02 s step.
    float damping = 1 - std::pow(1 - kDrag * kStep, 1 / kStep);
    chassis->setDamping(damping, damping * 0.5f);
    // A sleeping body would make the step cheaper and spoil the figure, so the chassis is kept
    // awake.
    chassis->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(chassis.get(), bench::kBody, bench::kAll);
    for (int i = 0; i < 2; ++i) {
      // Bullet takes half extents: this is the 2 x 0.5 x 0.2 marker box of BuildScene.
      shapes.emplace_back(new btBoxShape(btVector3(1, 0.25f, 0.1f)));
      auto* m = new btCollisionObject();
      m->setCollisionShape(shapes.back().get());
      m->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                           btCollisionObject::CF_NO_CONTACT_RESPONSE);
      m->setActivationState(DISABLE_DEACTIVATION);
      objects.emplace_back(m);
      world.addCollisionObject(m, bench::kBodySensor, bench::kAll);
      // The markers touch the chassis ends and travel with it, so without this the pair would be
      // tested in every step.
      chassis->setIgnoreCollisionCheck(m, true);
      markers[i] = m;
    }

    raycaster.world = &world;
    raycaster.chassis = chassis.get();
    btRaycastVehicle::btVehicleTuning tuning;
    // Bullet multiplies the suspension force by the chassis mass, so spring and damper are divided
    // by it here: 200000 / 5000 = 40 and 20000 / 5000 = 4.
    tuning.m_suspensionStiffness = kSpring / kMass;
    tuning.m_suspensionCompression = tuning.m_suspensionDamping = kDamper / kMass;
    // In centimetres: 0.3 * 0.5 * 100 = 15, the same length as the 0.15 rest length given to
    // addWheel.
    tuning.m_maxSuspensionTravelCm = kTravel * 0.5f * 100;
    tuning.m_maxSuspensionForce = 4 * kMass * 9.81f;
    tuning.m_frictionSlip = 1;
    vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis.get(), &raycaster);
    vehicle->setCoordinateSystem(0, 1, 2);
    for (int i = 0; i < 4; ++i) {
      vehicle->addWheel(Bt(kMounts[i]), btVector3(0, -1, 0), btVector3(-1, 0, 0), kTravel * 0.5f,
                        kRadius, tuning, i < 2);
      if (i < 2) vehicle->setSteeringValue(kSteer * hy::kDeg2Rad, i);
      // Bullet wants a force at the contact, not a torque: 1000 N·m over a radius of 0.5 m is 2000
      // N per rear wheel.
      if (i >= 2) vehicle->applyEngineForce(kMotor / kRadius, i);
    }
    world.addAction(vehicle.get());
  }
  ~RawWorld() {
    // The world belongs to the base class and outlives the members here, so everything is taken
    // out of it first; otherwise it would be left holding pointers to freed objects.
    world.removeAction(vehicle.get());
    world.removeRigidBody(chassis.get());
    for (auto& o : objects)
      world.removeCollisionObject(o.get());
  }

  static btVector3 Bt(hy::Vec3 v) { return btVector3(v.x, v.y, v.z); }
  // Takes ownership of `shape`. The mask names only the truck's body and its markers, so fixed
  // objects are not paired with one another.
  void Add(btCollisionShape* shape, btVector3 at, bool sensor) {
    shapes.emplace_back(shape);
    auto* o = new btCollisionObject();
    o->setCollisionShape(shape);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                         (sensor ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    objects.emplace_back(o);
    world.addCollisionObject(o, sensor ? bench::kStaticSensor : bench::kStatic,
                             bench::kBody | bench::kBodySensor);
  }

  void Step() {
    const btTransform& t = chassis->getWorldTransform();
    // Nothing moves a kinematic object for us, so the markers are placed from the chassis pose
    // before the step. During the step they therefore stand where the previous one left the truck.
    markers[0]->setWorldTransform(t *
                                  btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 3.6f)));
    markers[1]->setWorldTransform(t *
                                  btTransform(btQuaternion::getIdentity(), btVector3(0, 0, -3.6f)));
    // With the time passed equal to the fixed step and at most one substep, each call does exactly
    // one step and leaves no remainder to interpolate.
    world.stepSimulation(kStep, 1, kStep);
  }
};

void BM_RawBulletStep(benchmark::State& state) {
  RawWorld raw;
  for (int i = 0; i < kWarmUpSteps; ++i)
    raw.Step();
  for (auto _ : state)
    raw.Step();
  state.counters["speed"] = raw.chassis->getLinearVelocity().length();
  state.counters["height"] = raw.chassis->getCenterOfMassPosition().y();
}
BENCHMARK(BM_RawBulletStep)->Unit(benchmark::kMicrosecond);

}  // namespace
