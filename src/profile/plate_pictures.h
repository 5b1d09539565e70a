#pragma once

#include <memory>
#include <string>

#include "platform/core/component.h"

namespace hy {

class Image;
class Texture;

// Puts a picture from the device's plate folder on the plate's two materials.
class PlateLoader : public Component {
 public:
  Ref<GameObject> target1, target2;
  int FileIndex = 0;
  std::string path = "/mnt/sdcard/Haulyard/Plate/";

  void Start() override;

 private:
  Routine Load();
  std::shared_ptr<Texture> fetched_;
};

// Shows the first picture of the plate folder on an interface image.
class ImageLoader : public Component {
 public:
  Ref<Image> Plate;
  std::string path = "/mnt/sdcard/Haulyard/Plate/";

  void Start() override;

 private:
  Routine Load();
  std::shared_ptr<Texture> fetched_;
};

}  // namespace hy
