/*
 * Compares the target's distance from the left and right lamps on each frame and blinks the nearer
 * side. Update only picks the side; the blinking is a coroutine that stops the other side's as it
 * starts. The flags fLeft and fRight record which side has the signal, and keep Update from
 * starting that side's coroutine again on every frame.
 */
#include "missions/flash_light.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "platform/core/game_object.h"
#include "platform/render/light.h"

namespace hy {

void FlashLight::Start() {
  StartCoroutine(StartUp());
}

Routine FlashLight::StartUp() {
  co_await WaitForEndOfFrame();
  if (flashLights.size() > 0 && flashLights[0]) tLeft = &flashLights[0]->gameObject();
  if (flashLights.size() > 1 && flashLights[1]) tRight = &flashLights[1]->gameObject();
  // The indicators are lamps of their own from now on, dark until a side blinks.
  for (auto* list : {&flashLights, &leftTwins, &rightTwins})
    for (auto& l : *list)
      if (Light* light = l.get()) {
        // Darkened only while neither side has the signal, so a blink that has already begun keeps
        // its brightness.
        if (!fLeft && !fRight) light->intensity = 0;
        light->SetEnabled(true);
      }
}

void FlashLight::SetTarget(GameObject* newTarget) {
  tTarget = newTarget;
}

// Side 0 is the left and 1 the right. The twins are set even when the main lamp is missing.
void FlashLight::SetLamp(int side, float intensity) {
  size_t i = static_cast<size_t>(side);
  if (i < flashLights.size())
    if (Light* l = flashLights[i].get()) l->intensity = intensity;
  for (auto& l : side == 0 ? leftTwins : rightTwins)
    if (Light* light = l.get()) light->intensity = intensity;
}

void FlashLight::StopFlashing(int side) {
  StopCoroutine(side == 0 ? left_ : right_);
}

void FlashLight::StartFlashing(int side) {
  (side == 0 ? left_ : right_) = StartCoroutine(Flashing(side));
}

Routine FlashLight::Flashing(int side) {
  int other = 1 - side;
  // Stopped before its lamp is darkened below; left running, the other side's routine would light
  // that lamp again.
  StopFlashing(other);
  (side == 1 ? fRight : fLeft) = true;
  (side == 1 ? fLeft : fRight) = false;
  SetLamp(other, 0);
  // Has no end of its own and runs until StopFlashing. One cycle is flashTime dark and flashTime
  // lit, 0.94 seconds at the default 0.47.
  for (;;) {
    SetLamp(side, 0);
    co_await WaitForSeconds(flashTime);
    SetLamp(side, 1);
    if (AudioSource* tick = tickSource.get()) tick->PlayOneShot(synth::IndicatorTick());
    co_await WaitForSeconds(flashTime);
  }
}

void FlashLight::Update() {
  GameObject* target = tTarget.get();
  if (!target || !isActive) return;
  GameObject* l = tLeft.get();
  GameObject* r = tRight.get();
  // The side is chosen by comparing two distances, so both lamps are needed; with only one there
  // is no guidance.
  if (!l || !r) return;
  Vec3 at = target->transform.position();
  distanceLeft = Distance(l->transform.position(), at);
  distanceRight = Distance(r->transform.position(), at);
  if (distanceLeft > distanceRight) {
    if (!fRight) StartFlashing(1);
  } else if (distanceLeft < distanceRight) {
    if (!fLeft) StartFlashing(0);
  } else {
    StopFlashing(0);
    StopFlashing(1);
    Log("Cancel");
  }
}

}  // namespace hy
