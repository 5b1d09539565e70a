#include "parking/parking_manager.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "parking/level_setup.h"
#include "parking/time_text.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/text.h"
#include "state/counters.h"
#include "state/store_keys.h"

namespace hy {

namespace {
constexpr Color kBayFree{1, 1, 1, 1};
constexpr Color kBayHeld{0, 1, 0, 1};

void SetText(Ref<Text>& label, const std::string& text) {
  if (Text* t = label.get()) t->text = text;
}
// A fixed text, as the countdown's "3" written on every frame the bay is not held: no string
// is made for it, and a label that already shows it is left as it is.
template <size_t N>
[[gnu::always_inline]] inline void SetText(Ref<Text>& label, const char (&text)[N]) {
  if (Text* t = label.get())
    if (std::string_view(t->text) != std::string_view(text, N - 1)) t->text = text;
}
// Bit for bit, so that -0 and 0 (which print differently) are told apart.
bool SameValue(float a, float b) {
  return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}
void ShowObjectOf(Ref<Text>& label, bool on) {
  if (Text* t = label.get()) t->gameObject().SetActive(on);
}
}  // namespace

void FreezePlayer(Scene& scene) {
  if (GameObject* player = scene.FindWithTag("Player"))
    if (Rigidbody* body = player->GetComponent<Rigidbody>()) body->SetKinematic(true);
}

void ParkingManager::Show(Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.get()) g->SetActive(on);
}

void ParkingManager::Awake() {
  instance = this;
}

void ParkingManager::Start() {
  Show(TimeDownMenu, timeLimit);
  endTime_ = time().time + kHoldSeconds;
  SetText(CountDownText, "3");
  auto* source = gameObject().AddComponent<AudioSource>();
  source->spatialBlend = 0;
  source->playOnAwake = false;
  source->loop = false;
  As_ = source;
}

bool ParkingManager::finishWaitPending() const {
  if (!finishWait_.valid()) return false;
  RoutineState s = const_cast<ParkingManager*>(this)->scene().routines().StateOf(finishWait_);
  return s == RoutineState::Waiting || s == RoutineState::Running;
}

void ParkingManager::Update() {
  Ref<GameObject>* indicators[] = {&bir, &iki, &uc, &dort};
  if (CollisionCount >= 1 && CollisionCount <= 4)
    for (int i = 0; i < 4; ++i)
      Show(*indicators[i], i == CollisionCount - 1);

  if (finished_) return;

  if (allChecks()) {
    if (!finishWaitPending()) finishWait_ = StartCoroutine(CheckTimeToFinisheD());
    isFinish_ = true;
    if (MeshRenderer* r = ParkRenderer.get()) r->material().color = kBayHeld;
    if (canLoadinnn_) {
      Show(TimerCountMen, true);
      ShowObjectOf(CountDownText, true);
    }
    float left = std::max(0.0f, std::trunc(endTime_ - time().time));
    SetText(CountDownText, std::to_string(static_cast<int>(left)));
  } else {
    if (finishWaitPending()) StopCoroutine(finishWait_);
    finishWait_ = {};
    isFinish_ = false;
    Show(TimerCountMen, false);
    endTime_ = time().time + kHoldSeconds;
    SetText(CountDownText, "3");
    if (MeshRenderer* r = ParkRenderer.get()) r->material().color = kBayFree;
  }

  if (timeLimit) TimeDown();
}

void ParkingManager::TimeDown() {
  switch (StepCountdown(minutes, seconds, time().deltaTime)) {
    case CountdownTick::Running:
      ShowClock();
      break;
    case CountdownTick::RanOut:
      SetText(_text, "0:00");
      break;
    case CountdownTick::Wrapped:
      break;
  }
  if (CountdownOver(minutes, seconds)) TimeFailed();
}

void ParkingManager::ShowClock() {
  Text* label = _text.get();
  if (!label) return;
  // ClockText reads the minutes and the whole seconds (at least 0), nothing else.
  float whole = std::floor(std::max(0.0f, seconds));
  if (SameValue(minutes, shownMinutes_) && whole == shownWholeSeconds_ &&
      label->text == shownClock_)
    return;
  label->text = ClockText(minutes, seconds);
  shownMinutes_ = minutes;
  shownWholeSeconds_ = whole;
  shownClock_ = label->text;
}

void ParkingManager::TimeFailed() {
  // One time-out counts once: the clocks meet their zero on every later frame, so the
  // failure is reported again only after surever() has wound the clock up. A completed level
  // stays completed, whatever a clock does afterwards.
  if (timedOut_ || finished_) return;
  timedOut_ = true;
  // A finish wait started by a hold survives the disabling below (wait routines stop with
  // their object, not their component); left running, it would complete the failed level.
  if (finishWaitPending()) StopCoroutine(finishWait_);
  finishWait_ = {};
  isFinish_ = false;
  if (AudioSource* as = As_.get()) as->PlayOneShot(clipLost);
  Show(FailedMenu, true);
  AddToStored(prefs(), "TotalFailed", 1);
  Show(TimerCountMen, false);
  ShowObjectOf(CountDownText, false);
  SetText(_text, "00:00");
  // The per-frame work rests while the failure screen shows; surever() enables it again.
  SetEnabled(false);
}

void ParkingManager::surever() {
  Log("sure verildi");
  minutes += 5;
  timedOut_ = false;
  SetEnabled(true);
  Show(FailedMenu, false);
}

void ParkingManager::finishx() {
  Show(FinishMenu, true);
  Show(TimerCountMen, false);
  ShowObjectOf(CountDownText, false);
}

void ParkingManager::levelbasarili() {
  LevelInPlay level = PlayedLevel(*this);
  prefs().SetInt(keys::kTruckLevelID, StepLevel(level.index, 1, level.count));
  game().LoadScene(scene().name());
}

std::string ParkingManager::LevelKey(const char* prefix) {
  // The level on show, which a stored index beyond the last level is not.
  return keys::Indexed(prefix, scoringLevel_ >= 0 ? scoringLevel_ : PlayedLevel(*this).index);
}

Routine ParkingManager::CheckTimeToFinisheD() {
  co_await WaitForSeconds(kHoldSeconds);
  if (!isFinish_ || scored_ || timedOut_) co_return;
  finished_ = true;
  scored_ = true;
  const int played = PlayedLevel(*this).index;
  scoringLevel_ = played;
  switch (CollisionCount) {
    case 0:
      Award(CollisionScore0, std::to_string(CollisionScore0), star3.get(), 3, clipSucces);
      break;
    case 1:
      Award(CollisionScore1, "$" + std::to_string(CollisionScore1), star2.get(), 2, clipSucces);
      break;
    case 2:
      Award(CollisionScore2, " " + std::to_string(CollisionScore2), star1.get(), 1, clipSucces);
      break;
    case 3:
      Award(CollisionScore3, std::to_string(CollisionScore3), nullptr, 0, clipLost);
      break;
    default:
      break;
  }
  PrefStore& p = prefs();
  AddToStored(p, "TotalPassed", 1);
  scoringLevel_ = -1;
  if (int64_t{played} + 1 == p.GetInt(keys::kTruckLevelNum)) {
    AddToStored(p, keys::kTruckLevelNum, 1);
    AddToStored(p, "PassedLevels", 1);
  }
  Show(FinishMenu, true);
  Show(TimerCountMen, false);
  ShowObjectOf(CountDownText, false);
  Show(Controller, false);
}

void ParkingManager::Award(int reward, const std::string& scoreText, GameObject* star, int stars,
                           const std::shared_ptr<AudioClip>& sound) {
  PrefStore& p = prefs();
  AddToStored(p, keys::kCoins, reward);
  SetText(FinishScoreText, scoreText);
  if (star) star->SetActive(true);
  if (stars > 0) p.SetInt(LevelKey("Star"), stars);
  if (AudioSource* as = As_.get()) as->PlayOneShot(sound);
  UpdateBestTime();
  AddToStored(p, keys::kLevelXP, reward);
  SetText(bestTime, ReadBestTime());
  SetText(currentTime, ReadCurrentTIme());
  FreezePlayer(scene());
}

void ParkingManager::UpdateBestTime() {
  PrefStore& p = prefs();
  if (p.GetFloat(LevelKey("TruckMinutes")) == minutes) {
    float stored = p.GetFloat(LevelKey("TruckSeconds"));
    if (stored != seconds && stored < seconds) p.SetFloat(LevelKey("TruckSeconds"), seconds);
  }
  if (p.GetFloat(LevelKey("TruckMinutes")) < minutes) {
    p.SetFloat(LevelKey("TruckMinutes"), minutes);
    p.SetFloat(LevelKey("TruckSeconds"), seconds);
  }
}

std::string ParkingManager::ReadBestTime() {
  float m = prefs().GetFloat(LevelKey("TruckMinutes"));
  float s = prefs().GetFloat(LevelKey("TruckSeconds"));
  return " " + TwoDigits(ShortNumber(m), m) + ":" + TwoDigits(ShortNumber(std::floor(s)), s);
}

std::string ParkingManager::ReadCurrentTIme() {
  return ClockText(minutes, seconds);
}

}  // namespace hy
