// Bullet first: physics_internal.h offers its conversions only when Bullet is already in.
#include <BulletDynamics/ConstraintSolver/btContactConstraint.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace hy::physics_detail {

namespace {

// Side forces act this far up from the contact towards the centre of mass (Bullet's own
// default): a heavy truck leans in a turn instead of rolling over.
constexpr float kRollInfluence = 0.1f;
// Each wheel may push with up to this many times the whole vehicle's weight. Bullet's default of
// 6 kN would leave a 5 t truck on its belly; the cap only guards against a spike.
constexpr float kMostLoadInWeights = 4;
constexpr float kGravity = 9.81f;

// The ground under a wheel: solid colliders only (triggers would hide the ground), never the
// vehicle's own chassis; remembers which compound part it met.
struct WheelRay final : btCollisionWorld::ClosestRayResultCallback {
  WheelRay(const btVector3& from, const btVector3& to, const btCollisionObject* chassis)
      : ClosestRayResultCallback(from, to), chassis(chassis) {
    m_collisionFilterGroup = kGroupAll;
    m_collisionFilterMask = kGroupSolids;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject != chassis && ClosestRayResultCallback::needsCollision(proxy);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
  }
  const btCollisionObject* chassis;
  int part = -1;
};

// Casts the wheel rays of one vehicle. Bullet casts them in wheel order once per update, so the
// n-th cast of an update belongs to wheel n.
class WheelRaycaster final : public btVehicleRaycaster {
 public:
  WheelRaycaster(World& world, const btCollisionObject* chassis, size_t wheels)
      : world_(&world), chassis_(chassis), hits_(wheels, nullptr) {}

  void Begin() { next_ = 0; }
  ColliderRec* ground(size_t wheel) const { return wheel < hits_.size() ? hits_[wheel] : nullptr; }

  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    WheelRay ray(from, to, chassis_);
    world_->bullet().rayTest(from, to, ray);
    ColliderRec* hit = nullptr;
    void* object = nullptr;
    if (ray.hasHit()) {
      result.m_hitPointInWorld = ray.m_hitPointWorld;
      result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
      result.m_distFraction = ray.m_closestHitFraction;
      hit = world_->RecOf(ray.m_collisionObject, ray.part);
      object = const_cast<btCollisionObject*>(ray.m_collisionObject);
    }
    if (next_ < hits_.size()) hits_[next_] = hit;
    ++next_;
    return object;
  }

 private:
  World* world_;
  const btCollisionObject* chassis_;
  std::vector<ColliderRec*> hits_;
  size_t next_ = 0;
};

// Bullet's raycast vehicle with our tyre model: the motor and the brake act together on a wheel
// (Bullet drops the brake while the motor pulls), each direction has its own grip, and the grip
// the tyre could not deliver is kept as slip.
class Vehicle final : public btRaycastVehicle {
 public:
  Vehicle(const btVehicleTuning& tuning, btRigidBody* chassis, WheelRaycaster* caster,
          VehicleRec* rec)
      : btRaycastVehicle(tuning, chassis, caster), caster_(caster), rec_(rec) {}

  void updateAction(btCollisionWorld* world, btScalar step) override;
  void updateFriction(btScalar step) override;

 private:
  struct Tyre {
    btVector3 forward, axle, at;
    btScalar forwardImpulse, sideImpulse;
    bool grounded;
  };
  WheelRaycaster* caster_;
  VehicleRec* rec_;
  std::vector<Tyre> tyres_;
};

}  // namespace

struct VehicleRec {
  BodyRec* body = nullptr;
  std::vector<WheelRec*> wheels;
  std::unique_ptr<WheelRaycaster> caster;
  std::unique_ptr<Vehicle> vehicle;
};

namespace {

void Vehicle::updateAction(btCollisionWorld*, btScalar step) {
  caster_->Begin();
  if (getRigidBody()->getInvMass() == 0) {
    // A kinematic chassis is frozen: find the ground for the record, push nothing.
    for (int i = 0; i < getNumWheels(); ++i) {
      btWheelInfo& w = m_wheelInfo[i];
      rayCast(w);
      w.m_wheelsSuspensionForce = 0;
      w.m_deltaRotation = 0;
      w.m_skidInfo = 1;
    }
  } else {
    updateVehicle(step);
  }
  for (int i = 0; i < getNumWheels(); ++i) {
    WheelRec& r = *rec_->wheels[static_cast<size_t>(i)];
    const btWheelInfo& w = m_wheelInfo[i];
    r.ground = w.m_raycastInfo.m_isInContact ? caster_->ground(static_cast<size_t>(i)) : nullptr;
    r.spinRate = (w.m_rotation - r.rotation) / step;
    r.rotation = w.m_rotation;
  }
}

// The same contact geometry as Bullet's own friction pass; what differs is how the forward
// impulse is made and how the grip limits it.
void Vehicle::updateFriction(btScalar step) {
  const int n = getNumWheels();
  btRigidBody& chassis = *getRigidBody();
  int onGround = 0;
  for (int i = 0; i < n; ++i)
    if (m_wheelInfo[i].m_raycastInfo.m_groundObject) ++onGround;
  tyres_.resize(static_cast<size_t>(n));

  for (int i = 0; i < n; ++i) {
    btWheelInfo& w = m_wheelInfo[i];
    WheelRec& r = *rec_->wheels[static_cast<size_t>(i)];
    Tyre& t = tyres_[static_cast<size_t>(i)];
    t.grounded = false;
    r.forwardSlip = r.sidewaysSlip = 0;
    w.m_skidInfo = 1;
    auto* ground = static_cast<btRigidBody*>(w.m_raycastInfo.m_groundObject);
    if (!ground) continue;

    const btVector3& normal = w.m_raycastInfo.m_contactNormalWS;
    const btVector3& contact = w.m_raycastInfo.m_contactPointWS;
    // The wheel's pose as updateVehicle just left it (what getWheelTransformWS hands back).
    btVector3 axle = -w.m_worldTransform.getBasis().getColumn(getRightAxis());
    axle -= normal * axle.dot(normal);
    axle.normalize();
    btVector3 forward = normal.cross(axle);
    forward.normalize();

    btScalar side = 0;
    resolveSingleBilateral(chassis, contact, *ground, contact, 0, axle, side, step);

    // The brake holds the wheel against whatever would turn it, the motor included, up to its
    // strength; the impulse that would stop this wheel's share of the rolling is the target.
    btVector3 at = contact - chassis.getCenterOfMassPosition();
    btScalar rolling = forward.dot(chassis.getVelocityInLocalPoint(at));
    btScalar denominator = chassis.computeImpulseDenominator(contact, forward);
    btScalar stop = denominator > 0 ? -rolling / denominator / static_cast<btScalar>(onGround) : 0;
    btScalar motor = w.m_engineForce * step;
    btScalar brake = btMax(w.m_brake, btScalar(0));
    btScalar along = motor + btMax(-brake, btMin(brake, stop - motor));

    // A friction ellipse: each direction's grip is its stiffness times the load.
    btScalar load = btMin(w.m_wheelsSuspensionForce, w.m_maxSuspensionForce) * step;
    auto demand = [](btScalar impulse, btScalar limit) -> btScalar {
      if (limit > 0) return impulse / limit;
      return impulse == 0 ? 0 : (impulse > 0 ? 1e6f : -1e6f);
    };
    btScalar qf = demand(along, load * r.forwardStiffness);
    btScalar qs = demand(side, load * r.sidewaysStiffness);
    btScalar q2 = qf * qf + qs * qs;
    if (q2 > 1) {
      btScalar q = btSqrt(q2);
      btScalar grip = 1 / q;
      along *= grip;
      side *= grip;
      w.m_skidInfo = grip;
      // The side impulse points along the axle (the wheel's left), against the slide.
      r.forwardSlip = (1 - grip) * qf / q;
      r.sidewaysSlip = (1 - grip) * qs / q;
    }
    t = {forward, axle, at, along, side, true};
  }

  for (int i = 0; i < n; ++i) {
    const Tyre& t = tyres_[static_cast<size_t>(i)];
    if (!t.grounded) continue;
    if (t.forwardImpulse != 0) chassis.applyImpulse(t.forward * t.forwardImpulse, t.at);
    if (t.sideImpulse != 0) {
      btVector3 at = t.at;
      at[getUpAxis()] *= m_wheelInfo[i].m_rollInfluence;
      chassis.applyImpulse(t.axle * t.sideImpulse, at);
    }
  }
}

float RestLength(const WheelCollider& wc) {
  return std::max(0.0f, wc.suspensionDistance) *
         std::clamp(wc.suspensionSpring.targetPosition, 0.0f, 1.0f);
}

}  // namespace

VehicleRec* CreateVehicle(World& world, BodyRec& body, const std::vector<WheelRec*>& wheels) {
  auto* v = new VehicleRec;
  v->body = &body;
  v->wheels = wheels;
  v->caster = std::make_unique<WheelRaycaster>(world, body.body, wheels.size());
  btRaycastVehicle::btVehicleTuning tuning;
  v->vehicle = std::make_unique<Vehicle>(tuning, body.body, v->caster.get(), v);
  // y up, z forward, x right; the axle points left so Bullet's forward comes out as +z.
  v->vehicle->setCoordinateSystem(0, 1, 2);
  for (size_t i = 0; i < wheels.size(); ++i) {
    WheelRec& r = *wheels[i];
    const WheelCollider& wc = *r.wheel;
    btWheelInfo& info =
        v->vehicle->addWheel(ToBt(r.mount - body.com), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                             RestLength(wc), std::max(0.01f, wc.radius), tuning, false);
    // Bullet leaves these unset until the first ray.
    info.m_raycastInfo.m_suspensionLength = RestLength(wc);
    info.m_raycastInfo.m_isInContact = false;
    info.m_raycastInfo.m_groundObject = nullptr;
    info.m_raycastInfo.m_contactNormalWS = btVector3(0, 1, 0);
    info.m_raycastInfo.m_contactPointWS = btVector3(0, 0, 0);
    info.m_wheelsSuspensionForce = 0;
    info.m_skidInfo = 1;
    info.m_rotation = r.rotation;
    r.vehicle = v;
    r.index = static_cast<int>(i);
    r.ground = nullptr;
    r.spinRate = 0;
  }
  PushWheels(*v, world.lastStep());
  // A sleeping chassis ignores the throttle.
  body.body->forceActivationState(DISABLE_DEACTIVATION);
  return v;
}

void UpdateVehicle(World& world, VehicleRec& v, float step) {
  v.vehicle->updateAction(&world.bullet(), step);
}

void DestroyVehicle(World&, VehicleRec* v) {
  for (WheelRec* r : v->wheels)
    if (r->vehicle == v) {
      r->vehicle = nullptr;
      r->ground = nullptr;
      r->index = -1;
    }
  delete v;
}

void PushWheels(VehicleRec& v, float step) {
  const BodyRec& body = *v.body;
  // Bullet multiplies the suspension's stiffness and damping by the chassis mass; dividing by
  // it here makes the spring and damper plain N/m and N·s/m per wheel.
  const float mass = std::max(body.rb->mass(), 1e-3f);
  const float mostLoad = kMostLoadInWeights * mass * kGravity;
  for (size_t i = 0; i < v.wheels.size(); ++i) {
    WheelRec& r = *v.wheels[i];
    const WheelCollider& wc = *r.wheel;
    btWheelInfo& w = v.vehicle->m_wheelInfo[static_cast<int>(i)];
    const float radius = std::max(0.01f, wc.radius);
    const float rest = RestLength(wc);
    w.m_chassisConnectionPointCS = ToBt(r.mount - body.com);
    w.m_suspensionRestLength1 = rest;
    w.m_maxSuspensionTravelCm = rest * 100;  // compresses all the way up to the mount
    w.m_wheelsRadius = radius;
    w.m_suspensionStiffness = std::max(0.0f, wc.suspensionSpring.spring) / mass;
    w.m_wheelsDampingCompression = std::max(0.0f, wc.suspensionSpring.damper) / mass;
    w.m_wheelsDampingRelaxation = w.m_wheelsDampingCompression;
    w.m_maxSuspensionForce = mostLoad;
    w.m_frictionSlip = wc.sidewaysFriction.stiffness;
    w.m_rollInfluence = kRollInfluence;
    // Torque at the rim becomes a force at the contact patch.
    w.m_engineForce = wc.motorTorque / radius;
    // Bullet's brake is the largest impulse per step.
    w.m_brake = std::max(0.0f, wc.brakeTorque) / radius * step;
    w.m_steering = wc.steerAngle * kDeg2Rad;
    r.forwardStiffness = std::max(0.0f, wc.forwardFriction.stiffness);
    r.sidewaysStiffness = std::max(0.0f, wc.sidewaysFriction.stiffness);
  }
}

bool WheelGrounded(const WheelRec& r) {
  return r.vehicle && r.vehicle->vehicle->getWheelInfo(r.index).m_raycastInfo.m_isInContact;
}

void WheelPose(const WheelRec& r, Vec3& position, Quat& rotation) {
  const btWheelInfo& w = r.vehicle->vehicle->getWheelInfo(r.index);
  const btTransform& chassis = r.vehicle->body->body->getWorldTransform();
  btVector3 mount = chassis(w.m_chassisConnectionPointCS);
  btVector3 down = chassis.getBasis() * w.m_wheelDirectionCS;
  position = FromBt(mount + down * w.m_raycastInfo.m_suspensionLength);
  rotation = FromBt(chassis.getRotation()) * Quat::AngleAxis(w.m_steering * kRad2Deg, Vec3::up()) *
             Quat::AngleAxis(w.m_rotation * kRad2Deg, Vec3::right());
}

bool WheelGroundHit(const WheelRec& r, WheelHit& hit) {
  if (!WheelGrounded(r)) return false;
  const btWheelInfo& w = r.vehicle->vehicle->getWheelInfo(r.index);
  btVector3 normal = w.m_raycastInfo.m_contactNormalWS;
  btVector3 right = r.vehicle->vehicle->getWheelTransformWS(r.index).getBasis().getColumn(0);
  right -= normal * right.dot(normal);
  right.normalize();
  hit.point = FromBt(w.m_raycastInfo.m_contactPointWS);
  hit.normal = FromBt(normal);
  hit.sidewaysDir = FromBt(right);
  hit.forwardDir = FromBt(right.cross(normal));
  hit.force = std::min(w.m_wheelsSuspensionForce, w.m_maxSuspensionForce);
  hit.forwardSlip = r.forwardSlip;
  hit.sidewaysSlip = r.sidewaysSlip;
  hit.collider = r.ground ? r.ground->collider : nullptr;
  return true;
}

}  // namespace hy::physics_detail
