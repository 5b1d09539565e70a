#pragma once

#include <string>

#include "platform/core/component.h"

namespace hy {

// Entry-menu actions: quit, back to the entry scene, and the two store pages.
class giris : public Component {
 public:
  void exitt();
  void AC();
  void more();
  void rate();
};

// Opens a scene by name behind the loading overlay.
class MainMenu : public Component {
 public:
  Ref<GameObject> Loading;

  void LoadLevel(const std::string& name);
  void Exit();
};

// Shares an invitation to install the game through the platform's share sheet.
class shareScript : public Component {
 public:
  void Share();
};

}  // namespace hy
