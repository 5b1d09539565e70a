#pragma once

#include <string>

#include "platform/core/component.h"
#include "state/first_run_seed.h"

namespace hy {

// Seeds a fresh store with a new player's starting state, and carries the small utilities that
// menu buttons call and the menu's back-key handling.
class MainUtility : public Component {
 public:
  Ref<GameObject> Loading;
  Ref<GameObject> exitMenu;
  int startingScore = kStartingCoins;
  int xx = 1280;  // not used
  int yy = 720;   // not used

  void Awake() override;
  void Update() override;

  void Exit();
  void SetTrue(GameObject* target);
  void SetFalse(GameObject* target);
  void ToggleObject(GameObject* target);
  void LoadLevel(const std::string& name);
  void OpenURL(const std::string& val);

  // The first-run seed; does nothing once "FirstRun" holds 3.
  void SeedIfFirstRun();
};

}  // namespace hy
