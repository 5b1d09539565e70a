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

Template SkidMarkTemplate() {
  return Template{"skid", [](GameObject& o) {
                    auto* r = o.AddComponent<MeshRenderer>();
                    r->mesh = MakeBox({0.35f, 0.01f, 0.6f});
                    r->SetSharedMaterial(std::make_shared<Material>(
                        "SkidMark", Color{0.05f, 0.05f, 0.05f, 0.7f}, ShaderKind::Transparent));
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
