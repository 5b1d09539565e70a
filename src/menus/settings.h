#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/render_settings.h"

namespace hy {

class AudioSource;
class Dropdown;
class Game;
class SettingsLoader;
class Text;
class Toggle;

// The settings panel: sound and effect switches, the quality and resolution lists.
class Settings : public Component {
 public:
  Ref<Toggle> AmbientSound, Shaft, amplifyColor;
  Ref<Dropdown> resolutionDrop, qualityDrop;

  // The resolution list's entries; "Resolution" stores the height of the chosen one.
  static const std::vector<ScreenResolution>& Resolutions();
  // The list entry of a stored height; 0 when no entry has it.
  static int ResolutionIndexOf(int height);
  // The quality the player chose in the list last time, switched on as the game starts; a
  // store that has no choice keeps the engine's own level.
  static void ApplyStoredQuality(Game& game);

  void OnEnable() override;
  void Set_AmbientSound();
  void Set_Shaft();
  void Set_AmplifyColor();
  void SetQualityLevel();
  void SetResolution();
  void UpdateSettings();

 private:
  SettingsLoader* Applier() const;
  Routine SaveAmbientSound();
  Routine SaveSwitch(const char* key, Ref<Toggle> toggle);
};

// Music volume, the three quality buttons and erase-all.
class ayar : public Component {
 public:
  Ref<Component> sesdeger;  // the slider; not used
  Ref<AudioSource> muzik, muzik2;
  float musicvolume = 1;

  void setvolume(float vol) { musicvolume = vol; }
  void yuksek();
  void med();
  void low();
  void delete_();  // "delete" is a keyword: the button is still named "delete"
  void Update() override;
};

// The rear-view mirror: found by its tag a few seconds into the scene, shown and hidden by
// its buttons.
class dikiz : public Component {
 public:
  Ref<GameObject> respawns;
  static constexpr float kLookUpDelay = 4;

  void Awake() override;
  void guncelle();
  void ac();
  void kapat();

 private:
  Routine LookUp();
};

// The choice of driving controls.
class ControllSelection : public Component {
 public:
  // What SelectControl's ids stand for, as the driving controls read them.
  static constexpr int kWheel = 0, kArrows = 1, kTilt = 3;
  void SelectControl(int id);
  void SetFalse(GameObject* target);
};

// Hides the menu camera's parent in the garage scene whose name holds `garageSceneName`.
class GarageSettings : public Component {
 public:
  std::string garageSceneName = "Garage";
  Ref<GameObject> cameraParent;
  void Awake() override;
};

// The phone-style menu's actions.
class PhoneMenu : public Component {
 public:
  void SetTrue(GameObject* target);
  void SetFalse(GameObject* target);
  void ToggleObject(GameObject* target);
  void LoadLevel(const std::string& name);
};

// The device clock and date on the phone-style menu.
class PhoneTime : public Component {
 public:
  Ref<Text> timeTXT, dateTXT;
  // The device clock; tests set their own.
  std::function<std::chrono::system_clock::time_point()> deviceClock = [] {
    return std::chrono::system_clock::now();
  };

  // "9 : 5" for 9:05: no leading zeros.
  static std::string ClockText(int hour, int minute);
  void Update() override;
};

}  // namespace hy
