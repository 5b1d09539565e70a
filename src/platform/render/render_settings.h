#pragma once

#include <memory>
#include <string>

#include "platform/core/math.h"

namespace hy {

class Material;

// Screen size in pixels and whether the window fills the screen.
struct ScreenResolution {
  int width = 1280;
  int height = 720;
  bool fullScreen = false;
  Vec2 size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
  float aspect() const { return height > 0 ? static_cast<float>(width) / height : 1.0f; }
};

// Game-wide presentation settings: they outlive scene loads, like the time scale.
struct RenderSettings {
  int qualityLevel = 1;  // 0 low, 1 medium, 2 high
  ScreenResolution resolution;
  std::shared_ptr<Material> skybox;
  Color ambientLight{0.45f, 0.47f, 0.52f, 1};
  bool fog = false;
  Color fogColor{0.7f, 0.75f, 0.8f, 1};
  static constexpr int kQualityLevels = 3;
  void SetQualityLevel(int level) { qualityLevel = std::clamp(level, 0, kQualityLevels - 1); }
  // Smoothed edges are the costly part of a quality level: they follow the level only when a
  // change asks for the costly changes too.
  int antiAliasingLevel = 1;
  void SetQualityLevel(int level, bool applyExpensiveChanges) {
    SetQualityLevel(level);
    if (applyExpensiveChanges) antiAliasingLevel = qualityLevel;
  }
  void SetResolution(int w, int h, bool full) { resolution = {w, h, full}; }
};

}  // namespace hy
