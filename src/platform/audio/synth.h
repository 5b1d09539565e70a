#pragma once

#include <memory>

namespace hy {

class AudioClip;

// The game's sounds, made procedurally: 22050 Hz mono, samples in [-1, 1], the same clip on
// every run. The loops end where they begin, so looping them does not click. Each clip is made
// once and shared: callers never change it.
namespace synth {

inline constexpr int kSampleRate = 22050;

std::shared_ptr<AudioClip> EngineLoop();       // loop: a diesel's idle; raise pitch with the revs
std::shared_ptr<AudioClip> Horn();             // an air horn's two tones together
std::shared_ptr<AudioClip> AirBrake();         // the hiss of released air
std::shared_ptr<AudioClip> ReversingBeeper();  // loop: one beep and its pause
std::shared_ptr<AudioClip> SensorBeep();       // one short pip of the parking sensors
std::shared_ptr<AudioClip> CarAlarm();         // loop: a rising and falling siren
std::shared_ptr<AudioClip> CoinsChime();       // money earned or spent
std::shared_ptr<AudioClip> CrashThump();       // a hit on another vehicle or a wall
std::shared_ptr<AudioClip> Ambience();         // loop: a yard's soft background noise
std::shared_ptr<AudioClip> UiClick();          // a button press
std::shared_ptr<AudioClip> ErrorBuzz();        // a refused action, such as too few coins
std::shared_ptr<AudioClip> SuccessJingle();    // a truck parked, a level done
std::shared_ptr<AudioClip> IndicatorTick();    // the indicator relay's click as the lamp lights

}  // namespace synth
}  // namespace hy
