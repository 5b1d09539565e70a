#include "app/window/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_roster.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace hy {

namespace {

uint64_t KeyOf(const void* source, const void* clip, uint64_t slot) {
  uint64_t h = std::hash<const void*>()(source);
  h ^= std::hash<const void*>()(clip) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  h ^= slot + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

// Gains for a source as the listener hears it: a logarithmic fade beyond the near distance and a
// constant-power pan, both blended in by how placed the source is.
void Gains(const AudioSource& s, const AudioListener* listener, float volume, float& left,
           float& right) {
  float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
  float distanceGain = 1, pan = 0;
  if (listener && blend > 0) {
    const Transform& ear = listener->transform();
    Vec3 offset = s.transform().position() - ear.position();
    float d = offset.magnitude();
    float nearD = std::max(s.minDistance, 0.01f);
    float farD = std::max(s.maxDistance, nearD);
    distanceGain = nearD / std::clamp(d, nearD, farD);
    if (d > 1e-4f) pan = Dot(offset / d, ear.right());
  }
  float g = volume * mathf::LerpUnclamped(1.0f, distanceGain, blend);
  float p = pan * blend;
  float angle = (p + 1) * 0.25f * kPi;  // 0 full left, pi/2 full right
  // Constant power, scaled so a centred sound keeps its volume in each ear.
  left = g * std::cos(angle) * std::sqrt(2.0f);
  right = g * std::sin(angle) * std::sqrt(2.0f);
}

// Linear between neighbouring samples; past the last one a loop goes on with its first, a single
// play with silence.
float Sample(const AudioClip& clip, double seconds, int channel, bool loop) {
  const int frames = clip.frames();
  if (frames <= 0) return 0;
  double at = seconds * clip.sampleRate;
  int i = static_cast<int>(std::floor(at));
  float t = static_cast<float>(at - i);
  auto get = [&](int frame) {
    if (loop) frame = ((frame % frames) + frames) % frames;
    if (frame < 0 || frame >= frames) return 0.0f;
    int ch = clip.channels > 1 ? std::min(channel, clip.channels - 1) : 0;
    return clip.samples[static_cast<size_t>(frame) * clip.channels + ch];
  };
  return get(i) + (get(i + 1) - get(i)) * t;
}

}  // namespace

std::vector<Sounding> CollectVoices(const Scene& scene) {
  std::vector<Sounding> out;
  AudioRoster* roster = scene.system<AudioRoster>();
  if (!roster) return out;  // no source was ever enabled in this scene
  const AudioListener* listener = roster->listener(scene);
  const float master = listener ? std::max(listener->volume, 0.0f) : 1.0f;
  const bool listenerPaused = listener && listener->pause;
  for (AudioSource* s : roster->sources()) {
    if (!s->isActiveAndEnabled() || !s->isPlaying() || s->mute) continue;
    if (listenerPaused && !s->ignoreListenerPause) continue;
    float left, right;
    Gains(*s, listener, std::max(s->volume, 0.0f) * master, left, right);
    const float pitch = std::fabs(s->pitch);
    // The clip plays while its clock runs; in the one frame after Play, with one-shots also
    // sounding, it cannot be told apart from a stopped clip, and joins a frame late.
    bool clipPlaying = s->clip() && (s->oneShots().empty() || s->time() > 0);
    if (clipPlaying) {
      out.push_back(
          {KeyOf(s, s->clip().get(), ~0ull), s->clip(), s->time(), pitch, s->loop, left, right});
    }
    for (const AudioSource::Voice& v : s->oneShots())
      out.push_back({KeyOf(s, v.clip.get(), v.startFrame), v.clip, v.position, pitch, false,
                     left * v.volumeScale, right * v.volumeScale});
  }
  return out;
}

void Mixer::Submit(const std::vector<Sounding>& sounds) {
  for (Voice& v : voices_)
    v.leaving = true;
  for (const Sounding& sound : sounds) {
    if (!sound.clip || sound.clip->length() <= 0) continue;
    auto it = std::find_if(voices_.begin(), voices_.end(),
                           [&](const Voice& v) { return v.sound.key == sound.key && !v.ended; });
    if (it == voices_.end()) {
      Voice v;
      v.sound = sound;
      v.playhead = sound.position;
      voices_.push_back(v);
      continue;
    }
    double length = sound.clip->length();
    double drift = std::fabs(it->playhead - sound.position);
    if (sound.loop) drift = std::min(drift, length - drift);  // one side of the seam or the other
    if (drift > kResyncSeconds) it->playhead = sound.position;
    it->sound = sound;
    it->leaving = false;
  }
}

void Mixer::Mix(float* out, int frames) {
  std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
  const double dt = 1.0 / rate_;
  const float glide = 1.0f / static_cast<float>(std::max(frames, 1));
  for (Voice& v : voices_) {
    if (v.ended) continue;
    const AudioClip& clip = *v.sound.clip;
    const double length = clip.length();
    const float targetL = v.leaving ? 0 : v.sound.left, targetR = v.leaving ? 0 : v.sound.right;
    const float stepL = (targetL - v.left) * glide, stepR = (targetR - v.right) * glide;
    for (int f = 0; f < frames; ++f) {
      v.left += stepL;
      v.right += stepR;
      if (v.playhead >= length) {
        if (!v.sound.loop) {
          v.ended = true;
          break;
        }
        v.playhead = std::fmod(v.playhead, length);
      }
      out[f * 2] += Sample(clip, v.playhead, 0, v.sound.loop) * v.left;
      out[f * 2 + 1] += Sample(clip, v.playhead, 1, v.sound.loop) * v.right;
      v.playhead += dt * v.sound.pitch;
    }
    if (v.leaving) v.ended = true;  // faded to silence over this buffer
  }
  voices_.erase(
      std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.ended; }),
      voices_.end());
  // A soft knee instead of hard clipping when many sounds pile up.
  for (int i = 0; i < frames * 2; ++i) {
    float x = out[i];
    float a = std::fabs(x);
    if (a > 0.8f) out[i] = std::copysign(0.8f + 0.2f * std::tanh((a - 0.8f) / 0.2f), x);
  }
}

double Mixer::PlayheadOf(uint64_t key) const {
  for (const Voice& v : voices_)
    if (v.sound.key == key && !v.ended) return v.playhead;
  return -1;
}

}  // namespace hy
