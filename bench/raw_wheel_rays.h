#pragma once

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

namespace bench {

// Wheel rays for a bare Bullet vehicle among trigger volumes: they skip the chassis and every
// object without contact response, as the game's own wheels do. A filter group and mask, when
// set, narrow the objects the ray is tested against.
struct SolidWheelRays : btVehicleRaycaster {
  btDynamicsWorld* world = nullptr;
  const btCollisionObject* chassis = nullptr;
  int filterGroup = btBroadphaseProxy::DefaultFilter;
  int filterMask = btBroadphaseProxy::AllFilter;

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
    ray.m_collisionFilterGroup = filterGroup;
    ray.m_collisionFilterMask = filterMask;
    world->rayTest(from, to, ray);
    if (!ray.hasHit()) return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    return const_cast<btCollisionObject*>(ray.m_collisionObject);
  }
};

}  // namespace bench
