#pragma once

#include <memory>
#include <string>

#include "platform/core/math.h"

namespace hy {

class Texture;

// How the front end shades a material.
enum class ShaderKind {
  Lit,          // lit by the scene's lights and ambient
  Unlit,        // its colour as is: signs, markings, the sky
  Transparent,  // lit, blended by its colour's alpha: glass, ghost previews
};

// The look of a surface. Renderers share a material unless one asks for its own instance.
class Material {
 public:
  Material() = default;
  explicit Material(std::string n, Color c = Color::white(), ShaderKind kind = ShaderKind::Lit)
      : name(std::move(n)), color(c), shader(kind) {}
  // Kinds of material with more to say (a sky's light) derive from this one.
  virtual ~Material() = default;
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  std::string name;
  Color color = Color::white();
  std::shared_ptr<Texture> mainTexture;  // tinted by `color`; none: plain colour
  Vec2 mainTextureOffset;
  Vec2 mainTextureScale{1, 1};
  Color emission = Color::black();  // light of its own, added after lighting
  ShaderKind shader = ShaderKind::Lit;
  // Catches the sun's highlight (paint, glass, metal); matte surfaces (asphalt, grass, brick,
  // leaves) do not, and the renderer then skips its cost on their pixels.
  bool glossy = true;

  // A separate copy named "<name> (Instance)"; the texture stays shared.
  std::shared_ptr<Material> Clone() const;
};

}  // namespace hy
