#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene.h"

namespace hy {

class Button;
class T_Money;
class Text;

// The garage's truck carousel: shows one truck on the display point, sells the ones not yet
// owned and hands the chosen one to the rest of the garage.
class VehicleSelect : public Component {
 public:
  std::vector<Template> vehicles;
  Ref<GameObject> point;
  std::vector<int> Values;
  Ref<GameObject> Lock;
  Ref<GameObject> Shop;
  Ref<GameObject> Buy;
  int ID = 0;
  Ref<Text> vehiclePriceText;
  Ref<GameObject> Loading;
  std::string levelName = "Day_Scene";  // not read by any action
  Ref<T_Money> tMoney;
  Ref<GameObject> modsec;
  Ref<GameObject> bir, iki, uc, dort, bes, alti;
  Ref<GameObject> mainMenu;
  Ref<GameObject> customizeMenu;
  Ref<GameObject> selectButtons;
  // SELECT: pressable only while the truck on show is owned (the window greys it otherwise).
  Ref<Button> selectButton;

  void Start() override;

  void NextCar();
  void PrevCar();
  void SelectCar();
  void BuyCar();
  void buyFromShop();
  void OpenCustomizeMenu();
  void GoToCustomize(GameObject* target);
  void hoems();

  // The truck on the display point; null before Start.
  GameObject* shown() const { return shown_.get(); }

 private:
  // One carousel step: store the truck, replace the shown one, refresh the labels.
  void StepTo(int id);
  bool Owned() const;
  void ShowTruck();
  void RefreshLockAndPrice();
  Ref<GameObject> shown_;
};

// The truck the garage's shops work on: the one the carousel shows (a stored "TruckID" beyond
// the carousel shows the nearest truck, and every per-truck key goes to that one); the stored
// "TruckID" where the scene has no carousel.
int TruckOnShow(const Component& from);

// The carousel of the five truck-information panels, with its own forward and back steps.
class aracsec : public Component {
 public:
  Ref<GameObject> bir, iki, uc, dort, bes;
  int sayi = 0;

  void Start() override;
  void aracdegisileri();
  void aracdegisgeri();
  // Shows the page of truck `id` (the nearest page for one beyond them), leaving the stored
  // position alone: the garage's carousel turns the pages with the truck it shows.
  void Follow(int id);

 private:
  void ShowOnly(int position);
};

// A menu camera that stands down in the scenes whose name says "Garage", where the orbit
// camera takes the view.
class MenuCamera : public Component {
 public:
  void Start() override;
};

}  // namespace hy
