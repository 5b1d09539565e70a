#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace hy {

class Texture;

// Limits on a picture from the device: it comes from outside the game, so nothing about it is
// trusted before it has been checked.
inline constexpr size_t kMaxPictureBytes = 8u * 1024 * 1024;
inline constexpr int kMaxPictureSide = 4096;

// A decoded picture, or why there is none.
struct PictureResult {
  std::shared_ptr<Texture> texture;  // null on failure
  std::string error;                 // one short reason on failure
};

// Decodes a PNG or JPEG file's bytes into a texture named `name`. The file's signature, its
// size and the width and height in its header are checked before any pixel memory is taken.
PictureResult DecodePicture(const std::vector<unsigned char>& bytes, const std::string& name);

}  // namespace hy
