#pragma once

#include <memory>

#include "platform/core/component.h"

namespace hy {

class Material;

// One-button extras: the sky, the quality level, adverts off for good, and unlocks of every
// level, the first five trucks and the first truck's accessories.
class kontrol : public Component {
 public:
  Ref<GameObject> reklamlar;  // shown while adverts are on
  std::shared_ptr<Material> bir, iki, uc;

  // The count of levels the unlock opens; it never takes levels away.
  static constexpr int kUnlockedLevels = 30;
  static constexpr int kUnlockedTrucks = 5;

  void Awake() override;

  void kayit();
  void skydegis();
  void skydegis2();
  void skydegis3();
  void yuksek();
  void orta();
  void lows();
  void noads();
  void unlocklevels();
  void alltruck();
  void tummodifyeac();
};

}  // namespace hy
