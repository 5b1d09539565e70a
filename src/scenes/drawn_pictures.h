#pragma once

#include <memory>

namespace hy {

class Texture;

// Pictures the game draws for itself instead of shipping files.

// The built-in avatars by index: 0 a plain driver's silhouette, 1 to 3 drivers in colour.
inline constexpr int kBuiltInAvatars = 4;
std::shared_ptr<Texture> AvatarPicture(int index);
// The three company logos (0, 1, 2): a wheel, a mountain road and a diamond, each its own colour.
std::shared_ptr<Texture> CompanyLogo(int index);

}  // namespace hy
