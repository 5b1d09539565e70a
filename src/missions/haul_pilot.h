#pragma once

#include <vector>

#include "platform/core/math.h"
#include "vehicle/autopilot.h"

namespace hy {

class DrivableVehicle;
class FuelPump;
class Trailer;

// The autopilot of the trailer missions, with the keys and stick a player uses: it backs
// under the trailer until it couples, drives the road (stopping to refuel when the tank is
// low), and parks truck and trailer in the bay, backing the trailer in where the delivery asks
// for it with a controller that steers the trailer by its hitch angle.
class HaulPilot : public Autopilot {
 public:
  std::vector<Vec2> road;  // forward, the truck's centre, from the depot to the delivery
  Vec2 parkAt;             // where the truck's centre stands once the rig is parked
  float parkHeading = 0;   // the way the rig faces once parked
  bool backIn = false;     // the last stretch is driven backward, from the end of `road`
  float lowFuelShare = 0.5f;
  float cruiseMph = 14;

  enum class Step { WaitTrailer, Couple, Drive, Refuel, BackIn, Hold };
  Step step() const { return step_; }

  // The steering a hitch-angle controller gives to back the trailer's axle along the line
  // through `lineAt` with heading `lineHeading` (degrees), for a trailer at `axle` heading
  // `trailerHeading` with hitch angle `hitch`: -1..1, the truck's steering input.
  // The truck's steering input that brings the hitch angle to `wantedHitch` while backing.
  static float HitchSteer(float hitch, float wantedHitch);
  static float BackingSteer(Vec2 axle, float trailerHeading, float hitch, Vec2 lineAt,
                            float lineHeading, float lookahead = 6);

  void Update() override;

 private:
  bool Find();
  void Feed(float vertical, float horizontal);
  // Stands still in the wanted direction (the reverse key tapped as needed); true once ready.
  bool Gear(bool reverse);
  bool Standing() const;
  float SpeedMph() const;
  float PursuitSteer(const std::vector<Vec2>& line, float lookahead);
  float Remaining() const;  // metres to go to the end of `road` along its last direction

  Ref<DrivableVehicle> vehicle_;
  Ref<InputSystem> controls_;
  Ref<VehicleController2017> truck_;
  Step step_ = Step::WaitTrailer;
  size_t seg_ = 0;
  bool keyHeld_ = false;
  int tapWait_ = 0;
  bool refuelled_ = false;
  double waitedFrom_ = -1;
};

// The "trailer steer" assist: while backing with a coupled trailer and the assist on, the
// player's steering chooses the side the trailer's tail swings to (right: to the truck's right)
// and the autopilot's hitch controller steers the truck to get it there. It acts after every
// Update of the frame, on the front wheels as well, so the controller's own steering of this
// frame is replaced whatever order the components run in.
class TrailerSteerAssist : public Component {
 public:
  bool on = false;
  float widestHitch = 30;  // degrees the assist lets the rig fold at full input

  void Toggle() { on = !on; }
  void LateUpdate() override;

 private:
  Ref<DrivableVehicle> vehicle_;
};

}  // namespace hy
