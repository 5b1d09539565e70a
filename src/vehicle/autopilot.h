#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hy {

class InputSystem;
class VehicleController2017;

// A stretch of an autopilot route: forward or backward through points on the ground (x, z),
// which the truck's centre should pass, at up to `speedMph`.
struct AutopilotLeg {
  bool reverse = false;
  std::vector<Vec2> points;
  float speedMph = 6;
};

// A virtual player: drives the player's truck along a route with the keys and stick a player
// uses (throttle, brake, steering, the reverse key), then holds it at the route's end.
class Autopilot : public Component {
 public:
  std::vector<AutopilotLeg> route;
  bool engaged = false;
  float lookahead = 5.0f;         // metres, forward legs
  float reverseLookahead = 4.0f;  // metres, backward legs

  enum class Phase { Waiting, Driving, Stopping, Shifting, Holding };
  Phase phase() const { return phase_; }
  size_t legIndex() const { return leg_; }
  // Where the truck's centre is meant to end up.
  Vec2 destination() const;

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void Engage() { engaged = true; }

 private:
  bool FindTruck();
  void StartLeg();
  void Drive(VehicleController2017& truck, const AutopilotLeg& leg);
  void Feed(float vertical, float horizontal);
  Vec2 Lookahead(Vec2 from, float distance);

  Ref<VehicleController2017> truck_;
  Ref<InputSystem> controls_;
  Phase phase_ = Phase::Waiting;
  size_t leg_ = 0;
  std::vector<Vec2> line_;  // this leg's polyline, starting where the truck began it
  size_t progress_ = 0;     // segment of line_ the truck has reached
  Vec2 lastDir_;            // the way line_'s last segment points
  int shiftFrames_ = 0;
  bool keyHeld_ = false;
};

}  // namespace hy
