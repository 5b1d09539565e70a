/*
 * Rewrites the fuel and hitch texts from the vehicle's current state on every Update. The uncouple
 * action uses the vehicle reference that Update fills in, so it does nothing while that is empty.
 */
#include "missions/rig_hud.h"

#include <cmath>
#include <string>

#include "platform/core/scene.h"
#include "platform/ui/text.h"
#include "platform/vehicles/drivable_vehicle.h"
#include "platform/vehicles/trailer.h"

namespace hy {

std::string RigHud::FuelLine(const DrivableVehicle& v) {
  // Rounding up means 0.2 litres still reads as 1, and 0 appears only once the tank is empty.
  std::string line = "FUEL " + std::to_string(static_cast<int>(std::ceil(v.fuel))) + " / " +
                     std::to_string(static_cast<int>(std::round(v.fuelCapacity))) + " L";
  if (!v.engineRunning()) line += "  ENGINE OFF";
  return line;
}

void RigHud::Update() {
  if (!vehicle) vehicle = scene().FindObjectOfType<DrivableVehicle>();
  DrivableVehicle* v = vehicle.get();
  if (!v) return;
  if (Text* t = fuelText.get()) {
    t->text = FuelLine(*v);
    // A stopped engine also turns the gauge red, however full the tank.
    bool low = v->fuel < v->fuelCapacity * lowFuelShare || !v->engineRunning();
    t->color = low ? Color{1, 0.3f, 0.25f, 1} : Color{0.96f, 0.96f, 0.96f, 1};
  }
  if (Text* t = hitchText.get()) {
    Trailer* tr = v->trailer();
    if (!tr || !tr->coupled()) {
      t->text = "NO TRAILER";
      t->color = {0.75f, 0.78f, 0.82f, 1};
    } else {
      float a = std::fabs(tr->hitchAngle());
      t->text = "HITCH " + std::to_string(static_cast<int>(std::round(a))) + "°";
      // Compares the unrounded angle, so with a limit of 45 a hitch of 44.6 reads 45 without the
      // warning.
      bool warn = a >= tr->jackknifeWarning;
      if (warn) t->text += "  JACKKNIFE!";
      t->color = warn ? Color{1, 0.3f, 0.25f, 1} : Color{0.96f, 0.96f, 0.96f, 1};
    }
  }
}

void RigHud::Uncouple() {
  if (DrivableVehicle* v = vehicle.get())
    if (Trailer* t = v->trailer()) t->Uncouple();
}

}  // namespace hy
