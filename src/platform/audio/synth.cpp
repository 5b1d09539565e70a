#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/math.h"

namespace hy::synth {

namespace {

constexpr float kTwoPi = 2 * kPi;
constexpr float kDt = 1.0f / kSampleRate;

// Our own generator, not <random>'s distributions, so the noise is the same on every library.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
  float Next() {  // uniform in [-1, 1]
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483647.5f - 1.0f;
  }

 private:
  uint32_t state_;
};

// A one-pole low-pass: `cutoff` Hz.
class LowPass {
 public:
  explicit LowPass(float cutoff) : a_(1 - std::exp(-kTwoPi * cutoff * kDt)) {}
  float operator()(float x) { return y_ += a_ * (x - y_); }

 private:
  float a_;
  float y_ = 0;
};

std::vector<float> Silence(float seconds) {
  return std::vector<float>(static_cast<size_t>(std::lround(seconds * kSampleRate)), 0.0f);
}

float TimeOf(size_t i) {
  return static_cast<float>(i) * kDt;
}

// Rises over `attack`, holds, and falls over `release` before `length`: no click at either end.
float Envelope(float t, float length, float attack, float release) {
  if (t < attack) return t / attack;
  if (t > length - release) return std::max(0.0f, (length - t) / release);
  return 1;
}

// A sawtooth built from its first harmonics, so it stays below the Nyquist limit.
float Buzz(float turns, int harmonics) {
  // Only the fraction matters; dropping the whole turns keeps the sines' arguments small.
  float phase = turns - std::floor(turns);
  float v = 0;
  for (int k = 1; k <= harmonics; ++k)
    v += std::sin(kTwoPi * phase * k) / static_cast<float>(k);
  return v;
}

// Scales the clip so its loudest sample is `peak`.
void Normalize(std::vector<float>& s, float peak) {
  float m = 0;
  for (float v : s)
    m = std::max(m, std::fabs(v));
  if (m <= 0) return;
  for (float& v : s)
    v *= peak / m;
}

// Blends the first `fade` samples with the `fade` that would follow the end, so the clip loops
// without a seam. `tail` holds those following samples.
void CloseLoop(std::vector<float>& s, const std::vector<float>& tail) {
  size_t fade = std::min(tail.size(), s.size());
  for (size_t i = 0; i < fade; ++i) {
    float w = static_cast<float>(i) / static_cast<float>(fade);
    s[i] = s[i] * w + tail[i] * (1 - w);
  }
}

std::shared_ptr<AudioClip> Clip(const char* name, std::vector<float> samples, float peak) {
  Normalize(samples, peak);
  return std::make_shared<AudioClip>(name, std::move(samples), kSampleRate, 1);
}

// A sine note with a quick attack and an exponential decay, added into `s` at `start` seconds.
void Ping(std::vector<float>& s, float start, float hz, float decay, float gain) {
  for (size_t i = static_cast<size_t>(start * kSampleRate); i < s.size(); ++i) {
    float t = TimeOf(i) - start;
    float attack = std::min(1.0f, t / 0.004f);
    s[i] += gain * attack * std::exp(-t / decay) *
            (std::sin(kTwoPi * hz * t) + 0.3f * std::sin(kTwoPi * 2 * hz * t));
  }
}

}  // namespace

static std::shared_ptr<AudioClip> GenerateEngineLoop() {
  // Every frequency is a whole number of hertz over one second, so the end meets the start.
  auto s = Silence(1.0f);
  const float harmonics[][2] = {{30, 1.0f}, {60, 0.7f}, {90, 0.45f}, {120, 0.3f}, {180, 0.15f}};
  for (size_t i = 0; i < s.size(); ++i) {
    float t = TimeOf(i);
    float v = 0;
    for (auto [hz, gain] : harmonics)
      v += gain * std::sin(kTwoPi * hz * t + hz * 0.01f);
    // The cylinders' firing: a throb at 15 Hz.
    float throb = 0.75f + 0.25f * std::sin(kTwoPi * 15 * t);
    s[i] = v * throb;
  }
  return Clip("engine", std::move(s), 0.8f);
}

static std::shared_ptr<AudioClip> GenerateHorn() {
  const float length = 0.8f;
  auto s = Silence(length);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = TimeOf(i);
    float v = Buzz(311.0f * t, 8) + 0.9f * Buzz(370.0f * t, 8);
    s[i] = v * Envelope(t, length, 0.02f, 0.08f);
  }
  return Clip("horn", std::move(s), 0.85f);
}

static std::shared_ptr<AudioClip> GenerateAirBrake() {
  const float length = 0.9f;
  auto s = Silence(length);
  Noise noise(0xB7A4E);
  LowPass body(600);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = TimeOf(i);
    float n = noise.Next();
    float hiss = n - body(n);  // what is left above the low-pass: the hiss
    s[i] = hiss * std::exp(-t / 0.35f) * Envelope(t, length, 0.01f, 0.1f);
  }
  return Clip("airbrake", std::move(s), 0.7f);
}

static std::shared_ptr<AudioClip> GenerateReversingBeeper() {
  const float beep = 0.5f;
  auto s = Silence(1.0f);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = TimeOf(i);
    if (t < beep) s[i] = std::sin(kTwoPi * 1000 * t) * Envelope(t, beep, 0.01f, 0.01f);
  }
  return Clip("beeper", std::move(s), 0.6f);
}

static std::shared_ptr<AudioClip> GenerateSensorBeep() {
  const float beep = 0.07f;
  auto s = Silence(beep);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = TimeOf(i);
    s[i] = std::sin(kTwoPi * 2200 * t) * Envelope(t, beep, 0.005f, 0.01f);
  }
  return Clip("sensor beep", std::move(s), 0.5f);
}

static std::shared_ptr<AudioClip> GenerateCarAlarm() {
  // The siren sweeps 900 ± 300 Hz four times in two seconds. Its phase is the integral of that
  // frequency, which gains a whole 1800 turns over the clip, so the loop has no seam.
  const float length = 2.0f, sweep = 0.5f;
  auto s = Silence(length);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = TimeOf(i);
    float turns = 900 * t - 300 * sweep / kTwoPi * std::cos(kTwoPi * t / sweep);
    s[i] = Buzz(turns, 4);
  }
  return Clip("alarm", std::move(s), 0.6f);
}

static std::shared_ptr<AudioClip> GenerateCoinsChime() {
  auto s = Silence(0.6f);
  Ping(s, 0.00f, 1318.5f, 0.08f, 0.8f);
  Ping(s, 0.07f, 1568.0f, 0.09f, 0.8f);
  Ping(s, 0.14f, 2093.0f, 0.14f, 1.0f);
  for (size_t i = 0; i < s.size(); ++i)
    s[i] *= Envelope(TimeOf(i), 0.6f, 0.001f, 0.05f);
  return Clip("coins", std::move(s), 0.8f);
}

static std::shared_ptr<AudioClip> GenerateCrashThump() {
  const float length = 0.5f;
  auto s = Silence(length);
  Noise noise(0xC4A5);
  LowPass crunch(1800);
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = TimeOf(i);
    float hz = 40 + 80 * std::exp(-t / 0.06f);  // the body's thud drops in pitch
    phase += hz * kDt;
    float thud = std::sin(kTwoPi * phase) * std::exp(-t / 0.15f);
    float debris = crunch(noise.Next()) * std::exp(-t / 0.05f);
    s[i] = (thud + 1.5f * debris) * Envelope(t, length, 0.002f, 0.05f);
  }
  return Clip("crash", std::move(s), 0.95f);
}

static std::shared_ptr<AudioClip> GenerateAmbience() {
  const float length = 2.0f, fade = 0.25f;
  auto s = Silence(length);
  std::vector<float> tail(static_cast<size_t>(fade * kSampleRate));
  Noise noise(0xA3B1E);
  LowPass wind(300), softer(300);
  auto next = [&] { return softer(wind(noise.Next())); };
  for (float& v : s)
    v = next();
  // The samples that would follow the end, faded into the start.
  for (float& v : tail)
    v = next();
  CloseLoop(s, tail);
  return Clip("ambience", std::move(s), 0.3f);
}

static std::shared_ptr<AudioClip> GenerateUiClick() {
  auto s = Silence(0.1f);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = TimeOf(i);
    s[i] = std::sin(kTwoPi * 2200 * t) * std::exp(-t / 0.008f) * Envelope(t, 0.1f, 0.0005f, 0.01f);
  }
  return Clip("click", std::move(s), 0.6f);
}

static std::shared_ptr<AudioClip> GenerateIndicatorTick() {
  // A relay's dry click: a short low knock, then its faint ring.
  auto s = Silence(0.1f);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = TimeOf(i);
    float knock = std::sin(kTwoPi * 900 * t) * std::exp(-t / 0.004f);
    float ring = 0.3f * std::sin(kTwoPi * 3100 * t) * std::exp(-t / 0.012f);
    s[i] = (knock + ring) * Envelope(t, 0.1f, 0.0003f, 0.01f);
  }
  return Clip("indicator", std::move(s), 0.5f);
}

static std::shared_ptr<AudioClip> GenerateErrorBuzz() {
  const float length = 0.35f, pulse = 0.14f, gap = 0.05f;
  auto s = Silence(length);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = TimeOf(i);
    float local = t < pulse ? t : t - pulse - gap;
    if (local < 0 || local > pulse) continue;
    s[i] = Buzz(140 * t, 10) * Envelope(local, pulse, 0.005f, 0.02f);
  }
  return Clip("error", std::move(s), 0.6f);
}

static std::shared_ptr<AudioClip> GenerateSuccessJingle() {
  auto s = Silence(1.0f);
  const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
  for (int k = 0; k < 4; ++k)
    Ping(s, 0.11f * k, notes[k], k == 3 ? 0.3f : 0.12f, 0.8f);
  for (size_t i = 0; i < s.size(); ++i)
    s[i] *= Envelope(TimeOf(i), 1.0f, 0.001f, 0.1f);
  return Clip("success", std::move(s), 0.8f);
}

// Each sound is made once and then shared by every source that plays it.
std::shared_ptr<AudioClip> EngineLoop() {
  static const std::shared_ptr<AudioClip> clip = GenerateEngineLoop();
  return clip;
}
std::shared_ptr<AudioClip> Horn() {
  static const std::shared_ptr<AudioClip> clip = GenerateHorn();
  return clip;
}
std::shared_ptr<AudioClip> AirBrake() {
  static const std::shared_ptr<AudioClip> clip = GenerateAirBrake();
  return clip;
}
std::shared_ptr<AudioClip> ReversingBeeper() {
  static const std::shared_ptr<AudioClip> clip = GenerateReversingBeeper();
  return clip;
}
std::shared_ptr<AudioClip> SensorBeep() {
  static const std::shared_ptr<AudioClip> clip = GenerateSensorBeep();
  return clip;
}
std::shared_ptr<AudioClip> CarAlarm() {
  static const std::shared_ptr<AudioClip> clip = GenerateCarAlarm();
  return clip;
}
std::shared_ptr<AudioClip> CoinsChime() {
  static const std::shared_ptr<AudioClip> clip = GenerateCoinsChime();
  return clip;
}
std::shared_ptr<AudioClip> CrashThump() {
  static const std::shared_ptr<AudioClip> clip = GenerateCrashThump();
  return clip;
}
std::shared_ptr<AudioClip> Ambience() {
  static const std::shared_ptr<AudioClip> clip = GenerateAmbience();
  return clip;
}
std::shared_ptr<AudioClip> IndicatorTick() {
  static const std::shared_ptr<AudioClip> clip = GenerateIndicatorTick();
  return clip;
}
std::shared_ptr<AudioClip> UiClick() {
  static const std::shared_ptr<AudioClip> clip = GenerateUiClick();
  return clip;
}
std::shared_ptr<AudioClip> ErrorBuzz() {
  static const std::shared_ptr<AudioClip> clip = GenerateErrorBuzz();
  return clip;
}
std::shared_ptr<AudioClip> SuccessJingle() {
  static const std::shared_ptr<AudioClip> clip = GenerateSuccessJingle();
  return clip;
}

}  // namespace hy::synth
