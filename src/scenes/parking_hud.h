#pragma once

#include <string>
#include <vector>

#include "platform/core/ref.h"

namespace hy {

struct LevelSpec;

class GameObject;
class Image;
class InputSystem;
class ParkingManager;
class PauseMen;
class Scene;
class SteeringWheel;
class Success;
class Text;
class VehicleHorn;
class CameraManager;
class ParkingHudView;

// The driving scene's interface, built once and shared by every level of the scene.
struct ParkingHud {
  Ref<GameObject> countdownPanel;  // TimerCountMen
  Ref<Text> countdown;
  Ref<Text> hitCount;
  Ref<GameObject> hits[4];  // the indicator for 1 to 4 hits
  Ref<GameObject> clockPanel;
  Ref<Text> clock;
  Ref<Text> levelName;
  Ref<Text> objective;  // what the level asks, under its name
  Ref<GameObject> finishMenu;
  Ref<Text> finishScore;
  Ref<GameObject> stars[3];
  Ref<Text> bestTime;
  Ref<Text> currentTime;
  Ref<GameObject> failedMenu;
  Ref<GameObject> pauseMenu;
  Ref<GameObject> helper;
  Ref<GameObject> touchControls;  // the on-screen driving controls
  Ref<GameObject> startFade;
  Ref<Text> loadingText;
  ParkingHudView* view = nullptr;  // speed, gear, hit row, failure reason, views, bay arrow
};

// The controls object's components, which the interface's buttons call.
struct ParkingControls {
  InputSystem* input = nullptr;
  VehicleHorn* horn = nullptr;
  CameraManager* cameras = nullptr;
  PauseMen* pause = nullptr;
  Success* results = nullptr;
};

// The controls a driving scene's HUD is wired to, from the object `BuildDrivingControls` made:
// its input, horn and camera manager, and a pause menu (whose garage is "garaj") and result
// screens added to it.
ParkingControls AttachParkingControls(GameObject& controlsObject);

// Builds the HUD, the result and pause screens and the on-screen controls, wired to `controls`.
// `viewNames` name the camera manager's cameras, in its order, as the HUD shows them.
ParkingHud BuildParkingHud(Scene& scene, ParkingControls& controls,
                           const std::vector<std::string>& viewNames = {"CHASE VIEW"});

// Points the level manager at what every driving HUD has: the finish and failure screens, the
// countdown, the hit count, the finish score, the touch controls and the help.
void ReportToHud(ParkingManager& manager, const ParkingHud& hud);

// The level's task in one line: which bay, driven or backed in, held four seconds, and on a
// timed level before the clock runs out. `index` counts from 0, as the bay numbers do from 1.
std::string ObjectiveLine(const LevelSpec& level, int index);

}  // namespace hy
