#pragma once

#include <cstdint>

namespace hy {

// The game's clocks. Scaled time stands still at time scale 0; unscaled time never does.
// The clocks add up in double: a float that gains 1/60 s a frame stops for good after about
// 145 hours, when a frame falls below half its last bit.
struct GameTime {
  double timeD = 0;         // scaled seconds since the game started, not reset by scene loads
  float time = 0;           // timeD for components that keep times in float; never added up itself
  float deltaTime = 0;      // scaled frame time (fixed step inside FixedUpdate)
  double unscaledTime = 0;  // real seconds since the game started: autosave, run limits
  float unscaledDeltaTime = 0;
  float timeScale = 1;  // global, kept across scene loads
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 0.1f;
  double fixedTime = 0;
  uint64_t frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace hy
