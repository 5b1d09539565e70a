#include "effects/lamp_glow.h"

#include "platform/core/game.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace hy {

void LampGlow::Start() {
  LateUpdate();
}

void LampGlow::LateUpdate() {
  // A lens's glow only shows in a window: without one it leaves the loop for good.
  if (game().options().headless) return Component::LateUpdate();
  Light* light = light_.get();
  if (!light) light_ = light = GetComponent<Light>();
  MeshRenderer* lens = lens_.get();
  if (!lens) lens_ = lens = GetComponent<MeshRenderer>();
  if (!light || !lens) return;
  float on = light->enabled() ? mathf::Clamp01(light->intensity) : 0.0f;
  if (on == shown_) return;  // the lens's own material is only touched when the lamp changes
  shown_ = on;
  Material& m = lens->material();
  float dim = 0.25f + 0.75f * on;
  m.color = {lensColor.r * dim, lensColor.g * dim, lensColor.b * dim, 1};
  m.emission = {lensColor.r * on, lensColor.g * on, lensColor.b * on, 1};
}

}  // namespace hy
