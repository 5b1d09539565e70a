#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace hy {

class Camera;

// The level's cameras, of which exactly one is enabled; the player steps through them.
class CameraManager : public Component {
 public:
  std::vector<Ref<Camera>> Cams;
  std::vector<std::string> camerasName;
  bool canChangeCamera = false;
  int CameraID = 0;

  void Start() override;
  void NextCam();
  void ActivateCam(int index);

 private:
  Routine StartUp();
};

}  // namespace hy
