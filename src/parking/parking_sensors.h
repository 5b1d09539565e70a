#pragma once

#include "platform/core/component.h"

namespace hy {

class ParkingManager;

// One of the bay's four area volumes: holds its check while the truck or trailer is inside.
class ParkingTrigger : public Component {
 public:
  int tNum = 0;  // 1 → t0, 2 → t1, 3 → t2, 4 → t3
  Ref<ParkingManager> tManager;

  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void SetCheck(bool value);
};

enum class TriggerType { Front = 0, Back = 1 };

// The bay's front or back volume: holds its check while the vehicle's matching end is in it,
// and shows the information sign while the truck is there.
class TriggerFrontBack : public Component {
 public:
  Ref<GameObject> finish;
  Ref<GameObject> bilgi;
  Ref<ParkingManager> manager;
  TriggerType triggerType = TriggerType::Front;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  Routine parkgeciktir();
  void SetCheck(const std::string& tag, bool value);
};

}  // namespace hy
