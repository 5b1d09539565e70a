#pragma once

#include <cstdint>

namespace hy {

// The game's clocks. Scaled time stands still at time scale 0; unscaled time never does.
struct GameTime {
  double timeD = 0;  // scaled seconds since the game started, not reset by scene loads
  float time = 0;
  float deltaTime = 0;  // scaled frame time (fixed step inside FixedUpdate)
  float unscaledTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;  // global, kept across scene loads
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 0.1f;
  double fixedTime = 0;
  uint64_t frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace hy
