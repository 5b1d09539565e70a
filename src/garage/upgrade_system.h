/*
 * Declares the component behind the upgrade menu, with the levels, price lists and labels of three
 * parallel upgrades. Small private views bundle the members of one upgrade, so that loading,
 * buying and price display are each written once.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace hy {

class AudioSource;
class T_Money;
class Text;

// The upgrade shop: engine, speed and brake levels of the selected truck, each bought one level
// at a time up to the cap.
class UpgradeSystem : public Component {
 public:
  // Working copies of the stored levels, filled by LoadUpgrade and raised by Buy.
  int tEngine = 0;
  int tSpeed = 0;
  int tBrake = 0;
  int maxUpgradeLevel = 10;
  Ref<Text> EngineTXT;
  Ref<Text> SpeedTXT;
  Ref<Text> BrakeTXT;
  std::vector<int> enginePrice;
  std::vector<int> speedPrice;
  std::vector<int> brakePrice;
  Ref<Text> enginePriceText;
  Ref<Text> speedPriceText;
  Ref<Text> brakePriceText;
  Ref<AudioSource> boxSound;
  Ref<GameObject> Shop;
  Ref<T_Money> tMoney;
  Ref<GameObject> upgradeMenu;
  Ref<GameObject> controlls;

  void Start() override;
  void LoadUpgrade();
  void EngineUpgrade();
  void SpeedUpgrade();
  void BrakeUpgrade();
  void ToggleUpgradeMenu(GameObject* target);
  void OpenUpgrade();

 private:
  // One upgrade's members seen as a unit. All but the key prefix are references into the
  // component, so passing a Track by value still changes the component's own level.
  struct Track {
    int& level;
    const char* prefix;
    std::vector<int>& price;
    Ref<Text>& levelText;
    Ref<Text>& priceText;
  };
  Track Engine() { return {tEngine, "Engine", enginePrice, EngineTXT, enginePriceText}; }
  Track Speed() { return {tSpeed, "Speed", speedPrice, SpeedTXT, speedPriceText}; }
  Track Brake() { return {tBrake, "Brake", brakePrice, BrakeTXT, brakePriceText}; }
  void Buy(Track track);
  static void ShowPrice(const Track& track);
};

}  // namespace hy
