#pragma once

#include <cstdint>
#include <random>

namespace hy {

// The game's one random generator, seeded per run so headless runs repeat exactly.
class Random {
 public:
  explicit Random(uint64_t seed = 1) : engine_(seed) {}
  void Seed(uint64_t seed) { engine_.seed(seed); }
  // Whole numbers from a up to but excluding b (a when b <= a).
  int Range(int a, int b);
  // Any value from a to b, both included.
  float Range(float a, float b);
  float value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace hy
