#include "app/trucks_table.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "platform/core/game.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/prefs/memory_pref_store.h"
#include "platform/services/services.h"
#include "scenes/data_file.h"
#include "scenes/driving_kit.h"
#include "scenes/truck_template.h"
#include "state/store_keys.h"
#include "vehicle/vehicle_controller.h"

namespace hy {

namespace {

constexpr float kTestMph = 20;

// A truck standing on endless flat ground, with the garage's upgrades stored for it.
struct TestDrive {
  MemoryPrefStore prefs;
  Services services;
  Game game{prefs, services, GameOptions{}};
  VehicleController2017* truck = nullptr;
  GameObject* root = nullptr;

  TestDrive(int index, UpgradeLevels levels) {
    std::string T = std::to_string(index);
    prefs.SetInt(keys::kTruckID, index);
    prefs.SetInt("Engine" + T, levels.engine);
    prefs.SetInt("Speed" + T, levels.speed);
    prefs.SetInt("Brake" + T, levels.brake);
    game.scenes().Register("TruckTest", [this, index](Scene& s) {
      s.CreateObject("Ground")->AddComponent<GroundPlane>();
      const TruckSpec& spec = ShippedTrucks()[static_cast<size_t>(index)];
      root = s.Instantiate(TruckTemplate(spec, index), {0, 0.6f, 0}, Quat::identity());
    });
    game.OpenScene("TruckTest");
    truck = root->GetComponent<VehicleController2017>();
    Drive(0, false, 1.0f);  // settle on the springs
  }
  double now() { return game.time().timeD; }
  Vec2 Ground() const {
    Vec3 p = root->transform.position();
    return {p.x, p.z};
  }
  // One frame per physics step, so that an input acts from the step it is given on and the
  // figures do not depend on where a frame falls between two steps.
  void Frame(float throttle, bool hand) {
    truck->Move(throttle, 0, hand);
    game.Frame(game.time().fixedDeltaTime);
  }
  void Drive(float throttle, bool hand, float seconds) {
    double until = now() + seconds - 1e-6;
    while (now() < until)
      Frame(throttle, hand);
  }
};

}  // namespace

TruckFigures MeasureTruck(int truck, UpgradeLevels levels) {
  TruckFigures f;
  {
    // Full throttle from rest: the time to 20 mph, then on until the speed has not risen by a
    // tenth of a mile per hour in five seconds (or two minutes have passed).
    TestDrive d(truck, levels);
    double start = d.now();
    float best = 0, bestFiveAgo = 0;
    double nextCheck = start + 5;
    while (d.now() - start < 120) {
      d.Frame(1, false);
      best = std::max(best, d.truck->currentSpeed);
      if (f.zeroTo20s == 0 && d.truck->currentSpeed >= kTestMph)
        f.zeroTo20s = static_cast<float>(d.now() - start);
      if (d.now() >= nextCheck) {
        if (best - bestFiveAgo < 0.1f) break;
        bestFiveAgo = best;
        nextCheck += 5;
      }
    }
    f.topSpeedMph = best;
    if (f.zeroTo20s == 0) f.zeroTo20s = INFINITY;
  }
  {
    // Up to 20 mph, then the brake key (the handbrake, throttle released) until it stands.
    TestDrive d(truck, levels);
    double start = d.now();
    while (d.truck->currentSpeed < kTestMph && d.now() - start < 60)
      d.Frame(1, false);
    if (d.truck->currentSpeed < kTestMph) {
      f.brakingMetres = INFINITY;
      return f;
    }
    Vec2 from = d.Ground();
    double braking = d.now();
    while (d.truck->currentSpeed > 0.1f && d.now() - braking < 60)
      d.Frame(0, true);
    f.brakingMetres = (d.Ground() - from).magnitude();
  }
  return f;
}

std::vector<TruckTableRow> MeasureTrucksTable() {
  const auto& trucks = ShippedTrucks();
  std::vector<TruckTableRow> rows;
  for (size_t t = 0; t < trucks.size(); ++t) {
    const TruckSpec& spec = trucks[t];
    auto add = [&](std::string label, UpgradeLevels levels) {
      TruckTableRow r;
      r.truck = static_cast<int>(t);
      r.truckName = spec.name;
      r.price = spec.price;
      r.upgrades = std::move(label);
      r.levels = levels;
      r.figures = MeasureTruck(r.truck, levels);
      rows.push_back(std::move(r));
    };
    add("stock", {});
    int top = static_cast<int>(
        std::max({spec.enginePower.size(), spec.maxSpeed.size(), spec.brakePower.size()}) - 1);
    for (int k = 1; k <= static_cast<int>(spec.enginePower.size()) - 1; ++k)
      add(fmt::format("Engine {}", k), {k, 0, 0});
    for (int k = 1; k <= static_cast<int>(spec.maxSpeed.size()) - 1; ++k)
      add(fmt::format("Speed {}", k), {0, k, 0});
    for (int k = 1; k <= static_cast<int>(spec.brakePower.size()) - 1; ++k)
      add(fmt::format("Brake {}", k), {0, 0, k});
    add(fmt::format("all {}", top), {top, top, top});
  }
  return rows;
}

int RunTrucksTable(std::ostream& out, std::ostream& err) {
  std::vector<TruckTableRow> rows;
  try {
    rows = MeasureTrucksTable();
  } catch (const DataError& e) {
    err << "haulyard: " << e.what() << '\n';
    return 1;
  }
  out << fmt::format("{:<5} {:<14} {:>7} {:<10} {:>9} {:>10} {:>13}\n", "truck", "name", "price",
                     "upgrades", "top mph", "0-20 mph s", "brake 20-0 m");
  for (const TruckTableRow& r : rows)
    out << fmt::format("{:<5} {:<14} {:>7} {:<10} {:>9.1f} {:>10.2f} {:>13.2f}\n", r.truck,
                       r.truckName.substr(0, 14), r.price, r.upgrades, r.figures.topSpeedMph,
                       r.figures.zeroTo20s, r.figures.brakingMetres);
  return 0;
}

}  // namespace hy
