#pragma once

#include <cstdint>
#include <string>

#include "platform/core/component.h"

namespace hy {

class InputField;
class Text;
class TextMesh;

// How long the profile's texts may be, counted in characters as the player types them.
inline constexpr int kNameCharacters = 32;
inline constexpr int kPlateCharacters = 10;

// Edits the owner and company names and the company logo choice.
class profilsistem : public Component {
 public:
  Ref<InputField> name;
  Ref<InputField> company;
  Ref<GameObject> ilkmenu;  // not used
  Ref<GameObject> endmenu;  // not used

  void Awake() override;
  void logobir();
  void logoiki();
  void logouc();
  void SaveUsername();
  void profilsave();
  void exitss();
};

// Shows the owner and company names and the chosen company logo.
class profilcek : public Component {
 public:
  Ref<Text> sirket;
  Ref<Text> sahip;
  Ref<Text> para;  // not used
  Ref<GameObject> bir, iki, uc;

  void OnEnable() override;
  void Update() override;
  // The first logo flag set wins; the others are cleared in the store.
  void kontrols();

 private:
  void ShowNames();
};

// The company name on a 3D label, read once when it becomes active.
class sirketcek : public Component {
 public:
  Ref<Text> plaka;  // not used
  Ref<TextMesh> isim;
  Ref<Text> veri;  // not used

  void OnEnable() override;
};

// Edits the garage's name and shows it on the sign and a label.
class garajad : public Component {
 public:
  Ref<InputField> yazi;
  std::string tag;  // not used
  Ref<TextMesh> plaka;
  Ref<Text> asd;

  void Awake() override;
  void SaveUsername();
  void Update() override;
};

// Edits the licence-plate text.
class plakasistem : public Component {
 public:
  Ref<InputField> yazi;
  std::string tag;  // not used

  void Awake() override;
  void SaveUsername();
};

// Shows the plate text on a truck's number plate.
class plakacek : public Component {
 public:
  Ref<TextMesh> plaka;
  void Update() override;

 private:
  void Show(TextMesh& plate);
  uint64_t readAt_ = ~uint64_t{0};  // the store's change count when the plate was written
  std::string shown_;               // what it was given then
};

}  // namespace hy
