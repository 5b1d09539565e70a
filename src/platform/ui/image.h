#pragma once

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hy {

struct ModelPicture;
class Texture;

// A picture filling its object's RectTransform: a named sprite of the game's art, a texture
// made at run time (a photo picked from the device) or a small rendering of 3D meshes (a shop's
// item), tinted by `color`.
class Image : public Component {
 public:
  std::string sprite;  // empty: a plain rectangle of `color`
  Color color = Color::white();
  // The shown share of the picture, for gauges; drawn clamped to [0, 1].
  float fillAmount = 1;
  // Takes the place of the sprite when set.
  std::shared_ptr<Texture> texture;
  // Takes the place of the texture and the sprite when set: the window renders it once.
  std::shared_ptr<const ModelPicture> model;
  // Where the picture starts, in picture widths and heights; scrolling backdrops move it and
  // the picture repeats.
  Vec2 textureOffset;
};

}  // namespace hy
