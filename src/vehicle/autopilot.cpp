#include "vehicle/autopilot.h"

#include <cmath>

#include "platform/core/game.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/physics/wheel_collider.h"
#include "vehicle/input_system.h"
#include "vehicle/vehicle_controller.h"

namespace hy {

namespace {
constexpr float kMph = VehicleController2017::kMetresPerSecondToMph;
// Below this the truck counts as standing: the body never reads exactly zero on its springs.
constexpr float kStandstillMph = 0.7f;

Vec2 Flat(Vec3 v) {
  return {v.x, v.z};
}
float Dot2(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
float Cross2(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}
Vec2 Normalized(Vec2 v) {
  float m = v.magnitude();
  return m > 1e-6f ? v * (1.0f / m) : Vec2{0, 1};
}
}  // namespace

Vec2 Autopilot::destination() const {
  for (auto it = route.rbegin(); it != route.rend(); ++it)
    if (!it->points.empty()) return it->points.back();
  return {};
}

void Autopilot::Start() {
  if (game().options().autopilot) engaged = true;
}

void Autopilot::OnDisable() {
  Feed(0, 0);
}

// Out of line and out of the way: the truck is found once, every later frame only checks it.
[[gnu::cold, gnu::noinline]] bool Autopilot::FindTruck() {
  controls_ = scene().FindObjectOfType<InputSystem>();
  if (GameObject* player = scene().FindWithTag("Player"))
    truck_ = player->GetComponent<VehicleController2017>();
  return truck_ && controls_;
}

void Autopilot::Feed(float vertical, float horizontal) {
  Input& in = input();
  in.SetExternalAxis("Vertical", vertical);
  in.SetExternalAxis("Horizontal", horizontal);
}

void Autopilot::StartLeg() {
  line_.clear();
  progress_ = 0;
  if (leg_ >= route.size()) return;
  line_.push_back(Flat(truck_->transform().position()));
  for (Vec2 p : route[leg_].points)
    line_.push_back(p);
  // The line stays as it is for the whole leg, and so does the way its last stretch points.
  lastDir_ = Normalized(line_.back() - line_[line_.size() - 2]);
}

// The point `distance` metres on along this leg's line from the truck's nearest point on it.
Vec2 Autopilot::Lookahead(Vec2 from, float distance) {
  // Progress only ever moves on, so a route that loops back on itself is followed in order.
  float best = INFINITY;
  size_t bestSeg = progress_;
  float bestT = 0;
  for (size_t i = progress_; i + 1 < line_.size() && i < progress_ + 3; ++i) {
    Vec2 a = line_[i], b = line_[i + 1];
    Vec2 ab = b - a;
    float len2 = std::max(1e-6f, Dot2(ab, ab));
    float t = std::clamp(Dot2(from - a, ab) / len2, 0.0f, 1.0f);
    float d = (a + ab * t - from).magnitude();
    if (d < best) {
      best = d;
      bestSeg = i;
      bestT = t;
    }
  }
  progress_ = bestSeg;
  Vec2 a = line_[bestSeg];
  Vec2 point = a + (line_[bestSeg + 1] - a) * bestT;
  float left = distance;
  for (size_t i = bestSeg; i + 1 < line_.size(); ++i) {
    Vec2 next = line_[i + 1];
    float seg = (next - point).magnitude();
    if (seg >= left) return point + Normalized(next - point) * left;
    left -= seg;
    point = next;
  }
  // Past the end: carry on along the last segment's direction.
  Vec2 dir = Normalized(line_.back() - line_[line_.size() - 2]);
  return line_.back() + dir * left;
}

void Autopilot::Update() {
  if (!engaged) return;
  VehicleController2017* found = truck_.get();
  InputSystem* keys = controls_.get();
  if (!found || !keys) [[unlikely]] {
    if (!FindTruck()) return;
    found = truck_.get();
    keys = controls_.get();
  }
  VehicleController2017& truck = *found;
  InputSystem& controls = *keys;
  // The autopilot plays with the keys, so the truck listens to them even where the on-screen
  // controls are shown.
  controls.controllType = InputType::Keyboard;

  // The reverse key is tapped, never held: release it the frame after.
  if (keyHeld_) {
    input().ReleaseKey(Key::R);
    keyHeld_ = false;
  }
  if (phase_ == Phase::Waiting) {
    leg_ = 0;
    phase_ = Phase::Shifting;
  }
  if (leg_ >= route.size()) {
    phase_ = Phase::Holding;
    Feed(-1, 0);  // the brake key, held
    return;
  }
  const AutopilotLeg& leg = route[leg_];
  switch (phase_) {
    case Phase::Shifting:
      // Stand still, then choose the leg's direction with the reverse key.
      if (truck.currentSpeed > kStandstillMph) {
        Feed(-1, 0);
        return;
      }
      if (controls.reversing != leg.reverse) {
        // Tap the reverse key, and tap again if the controls had not yet taken the truck.
        if (shiftFrames_ % 15 == 0 && controls.controller) {
          input().PressKey(Key::R);
          keyHeld_ = true;
        }
        Feed(0, 0);
        ++shiftFrames_;
        return;
      }
      shiftFrames_ = 0;
      StartLeg();
      phase_ = Phase::Driving;
      [[fallthrough]];
    case Phase::Driving:
      Drive(truck, leg);
      return;
    case Phase::Stopping:
      Feed(-1, 0);
      if (truck.currentSpeed <= kStandstillMph) {
        ++leg_;
        phase_ = leg_ < route.size() ? Phase::Shifting : Phase::Holding;
      }
      return;
    default:
      return;
  }
}

void Autopilot::Drive(VehicleController2017& truck, const AutopilotLeg& leg) {
  // The axles' middles, from where the wheels are now.
  const Transform& body = truck.transform();
  Vec2 at[4];
  for (size_t i = 0; i < 4; ++i) {
    WheelCollider* w = i < truck.Wheel_Colliders.size() ? truck.Wheel_Colliders[i].get() : nullptr;
    at[i] = Flat((w ? w->transform() : body).position());
  }
  Vec2 front = (at[0] + at[1]) * 0.5f;
  Vec2 rear = (at[2] + at[3]) * 0.5f;
  float wheelbase = std::max(1.0f, (front - rear).magnitude());
  Vec2 centre = Flat(body.position());
  Vec2 forward = Normalized(Flat(body.forward()));
  Vec2 travel = leg.reverse ? forward * -1.0f : forward;

  // Pure pursuit from the rear axle toward a point ahead on the line.
  Vec2 target = Lookahead(rear, leg.reverse ? reverseLookahead : lookahead);
  Vec2 toTarget = target - rear;
  float ld = std::max(0.5f, toTarget.magnitude());
  // Positive alpha: the target lies clockwise (to the right) of the direction of travel.
  float alpha = std::atan2(-Cross2(travel, toTarget), Dot2(travel, toTarget));
  float delta = std::atan(2 * wheelbase * std::sin(alpha) / ld) * kRad2Deg;
  // Backing up, the front wheels swing the rear the other way.
  float steer = std::clamp((leg.reverse ? -delta : delta) / truck.maxSteer, -1.0f, 1.0f);

  // Distance left along the direction of travel to the leg's end.
  float remaining = Dot2(line_.back() - centre, lastDir_);
  float speed = truck.currentSpeed / kMph;  // m/s
  bool last = leg_ + 1 >= route.size();
  float stopAt = last ? 0.05f : 0.3f;
  // Stop when the remaining way is about what braking takes, with a margin.
  if (remaining <= stopAt + speed * speed / (2 * 2.5f)) {
    phase_ = Phase::Stopping;
    Feed(-1, 0);
    return;
  }
  float wanted = std::min(leg.speedMph, std::max(1.5f, remaining * 1.2f * kMph / 2));
  // Tight turns want a slower truck.
  wanted = std::min(wanted, std::max(2.0f, leg.speedMph * (1.0f - std::fabs(steer) * 0.5f)));
  float vertical = 0;
  if (truck.currentSpeed < wanted - 0.3f)
    vertical = 1;
  else if (truck.currentSpeed > wanted + 1.5f)
    vertical = -1;
  Feed(vertical, steer);
}

}  // namespace hy
