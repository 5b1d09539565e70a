#pragma once

// Bare Bullet set up as the game's physics world is, for the benchmarks' baselines.

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

namespace bench {

// The game world's broadphase groups: statics never meet statics; wheel rays see solids only.
enum Group : int { kStatic = 1, kBody = 2, kStaticSensor = 4, kBodySensor = 8, kAll = 15 };

// Gravity, and multi-point contacts for a box on the ground plane, as in the game's world.
struct BareWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  BareWorld() {
    config.setPlaneConvexMultipointIterations();
    world.setGravity(btVector3(0, -9.81f, 0));
  }
};

// Wheel rays for a bare Bullet vehicle among trigger volumes: they skip the chassis and every
// object without contact response, as the game's own wheels do, and meet solids only.
struct SolidWheelRays : btVehicleRaycaster {
  btDynamicsWorld* world = nullptr;
  const btCollisionObject* chassis = nullptr;

  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    struct Ray : btCollisionWorld::ClosestRayResultCallback {
      using ClosestRayResultCallback::ClosestRayResultCallback;
      const btCollisionObject* skip = nullptr;
      bool needsCollision(btBroadphaseProxy* p) const override {
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        return o != skip && o->hasContactResponse() && ClosestRayResultCallback::needsCollision(p);
      }
    } ray(from, to);
    ray.skip = chassis;
    ray.m_collisionFilterGroup = kAll;
    ray.m_collisionFilterMask = kStatic | kBody;
    world->rayTest(from, to, ray);
    if (!ray.hasHit()) return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    return const_cast<btCollisionObject*>(ray.m_collisionObject);
  }
};

}  // namespace bench
