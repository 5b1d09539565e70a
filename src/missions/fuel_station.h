#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace hy {

class AudioSource;
class Collider;
class DrivableVehicle;
class Text;

// One of the three fuel options: its price in coins and the litres it sells.
struct FuelOption {
  int price;
  float litres;
};

// What both pumps share: the vehicle being served and the three purchases.
class FuelPump : public Component {
 public:
  Ref<DrivableVehicle> targetVehicle;
  float refillSpeed = 1;  // not used by the purchases
  Ref<GameObject> fuelmenu;
  Ref<AudioSource> cash;
  int totalMoney = 0;
  std::string totalMoneyKey = "Coins";
  // Played instead of `cash` when a purchase cannot reach a vehicle.
  Ref<AudioSource> errorSound;
  // The menu's three option labels: each shows its price and the litres it would really add.
  std::vector<Ref<Text>> optionLabels;

  void OnEnable() override;
  void Update() override;

  void bir();
  void iki();
  void uc();

  virtual FuelOption Option(int index) const = 0;
  // The option's label text for the vehicle being served (or none).
  std::string Label(int index) const;

 protected:
  void Register(Collider& other);
  void Unregister(Collider& other);

 private:
  void Purchase(int index);
};

// The fuel station that opens and closes its own menu.
class FuelStation : public FuelPump {
 public:
  FuelOption Option(int index) const override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

// The fuel pump whose menu the interface shows; its second option sells 50 litres.
class fueloyun : public FuelPump {
 public:
  FuelOption Option(int index) const override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

// A button that shows an object (the pump's menu).
class testotuz : public Component {
 public:
  Ref<GameObject> testtt;
  void acbenzin();
};

}  // namespace hy
