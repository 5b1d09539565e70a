/*
 * Keeps the playback clocks of one clip and its one-shots, without producing any sound itself.
 * Play and PlayOneShot start a clock and wake Update, which advances it each frame until nothing
 * plays and then goes idle. Enabling enters the source in the scene's roster, through which Update
 * also finds the listener whose pause halts the clocks.
 */
#include "platform/audio/audio_source.h"

#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_roster.h"
#include "platform/core/game.h"
#include "platform/core/game_time.h"

namespace hy {

namespace {
bool Playable(const std::shared_ptr<AudioClip>& c) {
  return c && c->length() > 0;
}
}  // namespace

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  // Setting the same clip again leaves its playback undisturbed.
  if (clip == clip_) return;
  clip_ = std::move(clip);
  playing_ = false;
  position_ = 0;
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log("cannot play on '" + name() + "': its audio source is disabled or inactive");
    return;
  }
  // The pause covers one-shots too, so clearing it here also lets frozen ones run on.
  paused_ = false;
  position_ = 0;
  playing_ = Playable(clip_);
  startFrame_ = game().time().frameCount;
  if (isPlaying()) WakeUpdate();
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  position_ = 0;
  oneShots_.clear();
}

void AudioSource::Pause() {
  paused_ = true;
}
void AudioSource::UnPause() {
  paused_ = false;
  // A paused source counts as not playing, so Update has gone idle and must be woken.
  WakeUpdate();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!Playable(clip)) return;
  if (!isActiveAndEnabled()) {
    Log("cannot play a one-shot on '" + name() + "': its audio source is disabled or inactive");
    return;
  }
  // The name is read before the next line moves the clip away.
  started_.push_back(clip->name);
  oneShots_.push_back({std::move(clip), volumeScale, 0, game().time().frameCount});
  WakeUpdate();
}

void AudioSource::SetTime(float seconds) {
  if (!clip_ || std::isnan(seconds)) return;
  position_ = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(clip_->length()));
}

AudioRoster& AudioSource::Roster() {
  if (!roster_) roster_ = &AudioRoster::Of(scene());
  return *roster_;
}

void AudioSource::OnEnable() {
  Roster().Add(*this);
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
  Roster().Remove(*this);
}

void AudioSource::Update() {
  // A source with nothing to play leaves the update loop until something starts it again.
  if (!isPlaying()) {
    IdleUpdate();
    return;
  }
  // The listener's pause halts the clocks. The roster knows the listener until one is enabled
  // or disabled, and it is the one the front end hears through.
  if (!ignoreListenerPause) {
    const AudioListener* heard = Roster().listener(scene());
    if (heard && heard->pause) return;
  }
  const GameTime& clock = Component::time();
  const double seconds = static_cast<double>(clock.unscaledDeltaTime) * std::fabs(pitch);
  // The start frame is skipped because its delta covers time from before the sound began.
  if (playing_ && clock.frameCount != startFrame_) {
    double length = clip_->length();
    position_ += seconds;
    if (position_ >= length) {
      if (loop) {
        // Keeps the overshoot so the loop stays in time: 2.3 s into a 2 s clip resumes at 0.3 s.
        position_ = std::fmod(position_, length);
      } else {
        playing_ = false;
        position_ = 0;
      }
    }
  }
  if (!oneShots_.empty()) AdvanceOneShots(seconds, clock.frameCount);
}

void AudioSource::AdvanceOneShots(double seconds, uint64_t frame) {
  for (auto it = oneShots_.begin(); it != oneShots_.end();) {
    if (it->startFrame != frame) it->position += seconds;
    if (it->position >= it->clip->length())
      it = oneShots_.erase(it);
    else
      ++it;
  }
}

}  // namespace hy
