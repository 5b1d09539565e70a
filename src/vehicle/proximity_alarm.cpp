#include "vehicle/proximity_alarm.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/game.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"
#include "vehicle/input_system.h"
#include "vehicle/vehicle_controller.h"

namespace hy {

namespace {
// The quickest pips, at the edge of the steady tone, and the slowest, at the edge of range.
constexpr float kFastest = 0.12f, kSlowest = 0.7f;
}  // namespace

float ProximityAlarm::Nearness(float distance) const {
  if (!(distance < range) || range <= 0) return 0;
  return std::clamp(1.0f - distance / range, 0.0f, 1.0f);
}

float ProximityAlarm::Interval(float distance) const {
  if (!(distance < range)) return 0;
  if (distance <= steadyBelow) return 0.07f;  // pip after pip: one tone
  float t = (distance - steadyBelow) / std::max(0.01f, range - steadyBelow);
  return kFastest + (kSlowest - kFastest) * t;
}

float ProximityAlarm::Measure(float direction) const {
  // One walk up the transform's parents for its turn, one for its place.
  const Transform& t = transform();
  const Quat turn = t.rotation();
  Vec3 forward = (turn * Vec3::forward()) * direction;
  Vec3 right = turn * Vec3::right();
  Vec3 base = t.position() + (turn * Vec3::up()) * rayHeight + forward * (halfLength + 0.05f);
  // Three rays a bumper, the corners and the middle, cast together. The truck's own shapes
  // are never an obstacle; passing them over spares the rays a look at every part of its body.
  Vec3 origins[3];
  const float sides[3] = {-0.85f, 0.0f, 0.85f};
  for (int i = 0; i < 3; ++i)
    origins[i] = base + right * (sides[i] * halfWidth);
  float distances[3];
  RayFilter filter;
  filter.ignore = body_.get();
  RaycastParallel(scene(), origins, 3, forward, range, distances, filter);
  return std::min({distances[0], distances[1], distances[2]});
}

void ProximityAlarm::Start() {
  truck_ = gameObject().GetComponent<VehicleController2017>();
  body_ = gameObject().GetComponent<Rigidbody>();
  controls_ = scene().FindObjectOfType<InputSystem>();
}

void ProximityAlarm::Update() {
  VehicleController2017* truck = truck_.get();
  InputSystem* controls = controls_.get();
  active_ = truck && controls && controls->controller.get() == truck && truck->canControll &&
            truck->currentSpeed < activeBelowMph;
  if (!active_) {
    front_ = back_ = kNothing;
    sinceBeep_ = 0;
    waking_ = true;
    return;
  }
  const float period = 1.0f / std::max(1.0f, readingsPerSecond);
  if (waking_) {
    waking_ = false;
    front_ = Measure(1);
    back_ = Measure(-1);
    untilFront_ = period;
    untilBack_ = period / 2;  // from here on the ends take turns
  } else {
    const float dt = time().deltaTime;
    // At most one reading an end per frame, however long the frame; a late one does not make
    // the next come early.
    auto due = [&](float& until) {
      until -= dt;
      if (until > 0) return false;
      until = std::max(until + period, period / 2);
      return true;
    };
    if (due(untilFront_)) front_ = Measure(1);
    if (due(untilBack_)) back_ = Measure(-1);
  }
  float interval = Interval(std::min(front_, back_));
  if (interval <= 0) {
    sinceBeep_ = kSlowest;  // the first pip comes as soon as something is in range
    return;
  }
  sinceBeep_ += time().deltaTime;
  if (sinceBeep_ < interval) return;
  sinceBeep_ = 0;
  if (AudioSource* s = beeper.get(); s && beep) s->PlayOneShot(beep);
}

void ProximityBar::LateUpdate() {
  ProximityAlarm* s = sensors_.get();
  if (!s) [[unlikely]]
    if (GameObject* player = scene().FindWithTag("Player"))
      sensors_ = s = player->GetComponent<ProximityAlarm>();
  // The bar is switched again only when the sensors start or stop working, or after anything
  // has switched an object since it was last looked at.
  const bool working = s && s->active();
  if (const uint64_t epoch = scene().activityEpoch(); working != barShown_ || epoch != epochSeen_) {
    if (GameObject* b = bar.get(); b && b->activeSelf() != working) b->SetActive(working);
    barShown_ = working;
    epochSeen_ = scene().activityEpoch();
  }
  if (!s) return;
  static const Color lit[4] = {{0.2f, 0.8f, 0.3f, 1},
                               {0.85f, 0.85f, 0.2f, 1},
                               {1.0f, 0.55f, 0.1f, 1},
                               {0.95f, 0.15f, 0.1f, 1}};
  const Color off{0.25f, 0.27f, 0.3f, 0.8f};
  // Painted when the number lit changes: the segments are the bar's alone.
  auto paint = [&](std::vector<Ref<Image>>& segments, float distance, size_t& shown) {
    const size_t n = segments.size();
    const float share = s->Nearness(distance) * static_cast<float>(n);  // 0 to n
    size_t on = static_cast<size_t>(share);
    if (static_cast<float>(on) < share) ++on;  // rounded up, as ceil does
    if (on == shown) return;
    shown = on;
    for (size_t i = 0; i < n; ++i)
      if (Image* img = segments[i].get()) img->color = i < on ? lit[std::min<size_t>(i, 3)] : off;
  };
  paint(frontSegments, s->front(), litFront_);
  paint(backSegments, s->back(), litBack_);
}

}  // namespace hy
