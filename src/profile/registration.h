#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace hy {

class Dropdown;
class Image;
class InputField;
class Text;
class Texture;

// The first-time player's form: name, age, a truck and an avatar; it opens the garage once
// filled in or skipped, and every later visit goes straight on to the garage.
class Submit : public Component {
 public:
  Ref<GameObject> Loading;
  std::vector<Ref<Image>> avatarImage;
  std::vector<std::shared_ptr<Texture>> avatars;  // the built-in avatars, by index
  Ref<InputField> nameInput;
  Ref<InputField> ageInput;
  Ref<Dropdown> truckInput;
  Ref<Text> statusTXT;
  std::string garageSceneName = "Garage";
  std::string avatarPath = "/mnt/sdcard/Haulyard/Avatar/";
  std::string avatarPathInEditor = "C:/Avatar/";  // not used
  Ref<GameObject> skipButton;

  static constexpr const char* kIncomplete = "Please fill informations or skip";

  void Awake() override;
  void Start() override;

  void SubmitPlayer();
  void SelectAvatar(int index);
  void LoadLevel(const std::string& name);
  void Exit();
  void OpenURL(const std::string& val);
  void SetTrue(GameObject* target);
  void SetFalse(GameObject* target);
  void ToggleObject(GameObject* target);

  // The age text as a whole number: digits with an optional leading minus, within int range.
  static std::optional<int> ParseAge(const std::string& text);

 private:
  Routine Activate();
  void ShowBuiltIn(int index);
  std::shared_ptr<Texture> fetched_;
};

}  // namespace hy
