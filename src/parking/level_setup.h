#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"

namespace hy {

class AudioSource;
class Camera;
class Material;
class VehicleController2017;

// Shows the level object of the stored level and hides the others.
class LevelLoader : public Component {
 public:
  std::vector<Ref<GameObject>> Levels;
  void Awake() override;
  // The level on show: the stored one, or the nearest that exists; -1 before Awake.
  int shown() const { return shown_; }

 private:
  int shown_ = -1;
};

// The level a driving scene plays, for every key written with a level index: the one its
// loader shows. `count` is the number of levels; 0 when the scene has no loader, and `index`
// is then the stored "TruckLevelID" as it stands.
struct LevelInPlay {
  int index = 0;
  int count = 0;
};
LevelInPlay PlayedLevel(const Component& from);

// The level `by` steps from `played`: never below level 0, and never past the last of `count`
// levels (when known), so NEXT after the last level plays it again.
int StepLevel(int played, int by, int count);

// Spawns the stored truck at a random spawn point, unless the scene already has one.
class VehicleLoader : public Component {
 public:
  std::vector<Ref<GameObject>> Spawnyerler;
  std::vector<Template> Vehicle;
  void Awake() override;
  // The truck it placed: the stored one, or the nearest that exists; -1 when it placed none.
  int placed() const { return placed_; }

 private:
  int placed_ = -1;
};

// The truck a driving scene drives, for every per-truck key: the one its loader placed, or
// the stored "TruckID" where no loader placed one.
int TruckInPlay(const Component& from);

// Paints the truck's body material in its stored colour.
class ColorLoader : public Component {
 public:
  std::vector<Color> Colors;
  std::shared_ptr<Material> mat;
  std::string CarID;
  void Awake() override;
};

// Writes the truck's bought engine, speed and brake levels into its controller.
class UpgradeLoader : public Component {
 public:
  // The truck this loader sits on, set by its template; -1 takes the truck in play.
  int carID = -1;
  std::vector<float> enginePower;
  std::vector<float> maxSpeed;
  std::vector<float> brakeUpgrade;
  Ref<VehicleController2017> truck;
  void Awake() override;
};

// Reveals the parking place two seconds after it starts, with a vehicle at a random spot.
class geciktirpark : public Component {
 public:
  std::vector<Ref<GameObject>> Spawnyerler;
  Ref<GameObject> Vehicle;
  Ref<GameObject> parkyer;
  void Start() override;

 private:
  Routine Reveal();
};

// Shows the trailer of the chosen cargo two seconds after it starts.
class gecikme : public Component {
 public:
  std::vector<Ref<GameObject>> Spawnyerler;  // not used
  Ref<GameObject> bir, iki, uc, dort;
  void Start() override;

 private:
  Routine Reveal();
};

// Applies the ambient-sound and camera-effect settings.
class SettingsLoader : public Component {
 public:
  Ref<AudioSource> AmbiantSound;
  Ref<Camera> mainCamera;
  void Awake() override;
};

// A stored index outside its table is used as the nearest valid entry; the stored value
// itself is left as it is.
inline size_t NearestIndex(int stored, size_t count) {
  if (count == 0 || stored < 0) return 0;
  return std::min(static_cast<size_t>(stored), count - 1);
}

}  // namespace hy
