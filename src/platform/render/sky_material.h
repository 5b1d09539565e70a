#pragma once

#include "platform/render/material.h"

namespace hy {

// A sky: the gradient from the horizon up, and the light it brings with it. Made the scene's
// sky material, it also sets the colour of the sun and the ambient light the world is lit by.
class SkyMaterial : public Material {
 public:
  SkyMaterial(std::string n, Color zenithColor, Color horizonColor, Color sun, float sunStrength,
              Color ambientColor)
      : Material(std::move(n), zenithColor, ShaderKind::Unlit),
        horizon(horizonColor),
        sunColor(sun),
        sunIntensity(sunStrength),
        ambient(ambientColor) {}

  Color horizon;  // `color` is the top of the sky
  Color sunColor;
  float sunIntensity = 1;
  Color ambient;
};

// The three skies of the game, in the order the sky buttons choose them.
std::shared_ptr<SkyMaterial> DaySky();
std::shared_ptr<SkyMaterial> DuskSky();
std::shared_ptr<SkyMaterial> NightSky();

}  // namespace hy
