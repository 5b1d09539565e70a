#pragma once

#include "platform/core/component.h"
#include "platform/core/scene.h"

namespace hy {

class Collider;
class ParkingManager;

// The drop zone of a cargo level: counts the "kaya" pieces that land in it, freezes each where
// it entered, and finishes the level at the level's count.
class kargo : public Component {
 public:
  Template myPrefab;  // editor reference, not used
  Ref<GameObject> objeyeri;
  int kargosayisi = 3;
  int sayi = 0;
  Ref<ParkingManager> level;

  void OnEnable() override;
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace hy
