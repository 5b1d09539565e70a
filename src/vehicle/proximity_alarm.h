#pragma once

#include <limits>
#include <memory>
#include <vector>

#include "platform/core/component.h"

namespace hy {

class AudioClip;
class AudioSource;
class Image;
class InputSystem;
class Rigidbody;
class VehicleController2017;

// The truck's parking sensors: rays from both bumpers find the nearest obstacle ahead and
// behind, and a pip repeats faster as it comes closer, unbroken when it is very near. Like a
// real truck's, they rest at road speed and while the truck is not the player's to drive (a
// truck on show in the garage never beeps), and they take readings at a sensor's rate rather
// than every frame: each end `readingsPerSecond` times a second, the two ends taking turns, and
// both at once as the sensors wake. A headless game reads them as a windowed one does: a
// script's view of the bar is the player's.
class ProximityAlarm : public Component {
 public:
  static constexpr float kNothing = std::numeric_limits<float>::infinity();

  float halfLength = 3.5f;  // from the body's centre to each bumper, metres
  float halfWidth = 1.2f;
  float rayHeight = 0.6f;        // above the body's origin
  float range = 3.0f;            // metres at which the first pips start
  float steadyBelow = 0.4f;      // metres: one unbroken tone
  float activeBelowMph = 12;     // above this the sensors rest
  float readingsPerSecond = 10;  // at each end
  Ref<AudioSource> beeper;
  std::shared_ptr<AudioClip> beep;

  // Metres to the nearest obstacle ahead and behind; kNothing when none is in range.
  float front() const { return front_; }
  float back() const { return back_; }
  bool active() const { return active_; }
  // How near an obstacle at `distance` is, from 0 (out of range) to 1 (touching).
  float Nearness(float distance) const;
  // Seconds from one pip to the next for the nearer of the two ends; 0 when out of range.
  float Interval(float distance) const;

  void Start() override;
  void Update() override;

 private:
  float Measure(float direction) const;

  Ref<VehicleController2017> truck_;
  Ref<InputSystem> controls_;
  Ref<Rigidbody> body_;
  float front_ = kNothing, back_ = kNothing;
  float untilFront_ = 0, untilBack_ = 0;  // seconds to each end's next reading
  bool active_ = false;
  bool waking_ = true;  // the next active frame reads both ends at once
  float sinceBeep_ = 0;
};

// The sensors' small bar on the driving HUD: a row of four segments for each end, lit green to
// red as an obstacle comes near. It reads the sensors of the truck tagged "Player".
class ProximityBar : public Component {
 public:
  std::vector<Ref<Image>> frontSegments, backSegments;  // nearest last
  Ref<GameObject> bar;                                  // shown while the sensors work

  void LateUpdate() override;

 private:
  Ref<ProximityAlarm> sensors_;
  size_t litFront_ = ~size_t{0}, litBack_ = ~size_t{0};  // segments lit as last painted
  bool barShown_ = false;  // the bar's switch as last set, at activity epoch epochSeen_
  uint64_t epochSeen_ = 0;
};

}  // namespace hy
