#include "effects/skid_marks.h"

#include <cmath>

#include <fmt/format.h>

#include "effects/smooth_follow2.h"
#include "platform/core/game.h"
#include "platform/physics/collider.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"

namespace hy {

void SkidMarks::Update() {
  // The marks only show in a window: without one the wheel lays none and leaves the loop.
  if (game().options().headless) return Component::Update();
  WheelCollider* wheel = CorrespondingCollider.get();
  if (!wheel) return;
  WheelHit hit;
  bool grounded = wheel->GetGroundHit(hit);
  float slip = grounded ? hit.sidewaysSlip : 0.0f;
  if (debug) Log(fmt::format("{}", slip));
  Step(slip, grounded && hit.collider ? hit.collider->gameObject().tag : std::string());
}

void SkidMarks::Step(float slip, const std::string& groundTag) {
  Vec3 here = transform().position();
  if (std::fabs(slip) > onSlip) {
    if (!skiding) {
      if (skidMarkPrefab) {
        GameObject* mark =
            scene().Instantiate(*skidMarkPrefab, here, transform().rotation(), &transform());
        mark->name = "skid";
        if (auto* trail = mark->GetComponent<SkidTrail>()) trail->wheel = CorrespondingCollider;
        skid = mark;
      }
      if (groundTag == "Road" && roadFX)
        road = scene().Instantiate(*roadFX, here, transform().rotation(), &transform());
      skiding = true;
    } else {
      // The marks stay in the world: they follow the wheel's position, not its rotation.
      for (Ref<GameObject>* trail : {&skid, &road})
        if (GameObject* o = trail->get()) {
          o->transform.SetParent(nullptr);
          o->transform.SetPosition(here);
        }
    }
  } else if (std::fabs(slip) <= offSlip && skiding) {
    skiding = false;
  }
}

void SkidTrail::Start() {
  last_ = transform().position();
}

void SkidTrail::Update() {
  Vec3 here = transform().position();
  if (stamps >= mostStamps || (Vec3{here.x - last_.x, 0, here.z - last_.z}).magnitude() < spacing)
    return;
  Stamp(last_, here);
  last_ = here;
}

void SkidTrail::Stamp(Vec3 from, Vec3 to) {
  float ground = to.y;
  if (WheelCollider* w = wheel.get()) {
    WheelHit hit;
    if (!w->GetGroundHit(hit)) return;  // in the air: nothing to mark
    ground = hit.point.y;
  }
  Vec3 along{to.x - from.x, 0, to.z - from.z};
  float length = along.magnitude();
  // Each stamp covers its own stretch exactly: overlapping stamps would show darker bands.
  if (!mesh_) mesh_ = MakePlane(width, spacing);
  GameObject* stamp = scene().CreateObject("skidStamp");
  // Just above the ground, so it is drawn over the road and not fought over with it.
  stamp->transform.SetPosition({(from.x + to.x) / 2, ground + 0.015f, (from.z + to.z) / 2});
  stamp->transform.SetRotation(Quat::Euler(0, std::atan2(along.x, along.z) * kRad2Deg, 0));
  stamp->transform.localScale = {1, 1, length / spacing};
  auto* r = stamp->AddComponent<MeshRenderer>();
  r->mesh = mesh_;
  r->SetSharedMaterial(material);
  ++stamps;
}

Template SkidMarkTemplate() {
  return Template{"skid", [](GameObject& o) {
                    // The mark hangs at the wheel's mount; what shows is the trail it lays on
                    // the ground.
                    o.AddComponent<SkidTrail>()->material = std::make_shared<Material>(
                        "SkidMark", Color{0.05f, 0.05f, 0.05f, 0.7f}, ShaderKind::Transparent);
                  }};
}

Template RoadDustTemplate() {
  return Template{"roadDust", [](GameObject& o) {
                    auto* r = o.AddComponent<MeshRenderer>();
                    r->mesh = MakeSphere(0.3f, 4, 6);
                    r->SetSharedMaterial(std::make_shared<Material>(
                        "Dust", Color{0.7f, 0.68f, 0.62f, 0.35f}, ShaderKind::Transparent));
                    o.AddComponent<TimedObjectDetroyer>()->destroyTime = 1.5f;
                  }};
}

}  // namespace hy
