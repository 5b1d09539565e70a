#pragma once

#include <string>

#include "platform/core/component.h"

namespace hy {

class ParkingManager;
class Text;

// The finish and failure screens' actions: next level, retry, garage, menu, help, quality.
class Success : public Component {
 public:
  Ref<Text> LoadingTXT;
  Ref<ParkingManager> manager;
  std::string garageName = "Garage";

  void Start() override;
  void Continue();
  void Continueson();
  void Retry();
  void GARAJ();
  void giris();
  void Exit();
  void ActiveHelper();
  void highs();
  void med();
  void low();

 private:
  Routine FindManager();
  void ShiftLevels(int by);
};

// The in-level pause menu and the fade at the start of the scene.
class PauseMen : public Component {
 public:
  Ref<GameObject> PauseMenu;
  Ref<GameObject> mobileControlls;
  Ref<GameObject> startFade;
  Ref<Text> LoadingText;
  std::string garageName = "Garage";
  float fadeTime = 3;
  bool started = false;
  // The start fade ends early once the player touches a driving control (a key, the stick, a
  // press on the screen), so the truck never drives off under the fade.
  bool endFadeOnControl = true;

  void Awake() override;
  void Start() override;
  void Update() override;

  void Pause();
  void Resume();
  void Retry();
  void Exit();
  void SetTrue(GameObject* target);
  void SetFalse(GameObject* target);

 private:
  Routine StartFade();
  void EndFade();
  bool KeyboardControls() const;
  bool ControlTouched() const;
};

}  // namespace hy
