#pragma once

#include <string>

#include "platform/core/component.h"

namespace hy {

class DrivableVehicle;
class Text;

// The mission HUD's read-outs of the rig: the fuel gauge and the coupling, and the player's
// uncouple action.
class RigHud : public Component {
 public:
  Ref<DrivableVehicle> vehicle;  // found in the scene when left empty
  Ref<Text> fuelText;
  Ref<Text> hitchText;
  float lowFuelShare = 0.2f;  // the gauge turns red below this share of the tank

  void Update() override;
  void Uncouple();
  // The gauge's text for the vehicle as it is.
  static std::string FuelLine(const DrivableVehicle& v);
};

}  // namespace hy
