#pragma once

#include <memory>
#include <string>

#include "platform/core/component.h"

namespace hy {

class AudioClip;
class AudioSource;
class MeshRenderer;
class Text;

// The referee of one parking level: the six bay checks, the four-second hold, scoring, the
// hit indicator, the optional time limit and the result screens.
class ParkingManager : public Component {
 public:
  bool t1 = false, t2 = false, t3 = false, t0 = false;
  bool tFront = false, tBack = false;
  Ref<GameObject> FinishMenu;
  Ref<GameObject> TimerCountMen;
  Ref<GameObject> Controller;
  Ref<GameObject> FailedMenu;
  Ref<GameObject> bir, iki, uc, dort;
  int CollisionScore0 = 3, CollisionScore1 = 2, CollisionScore2 = 1, CollisionScore3 = 0;
  Ref<Text> CountDownText;
  Ref<Text> CollistionCountText;
  Ref<Text> FinishScoreText;
  int CollisionCount = 0;
  Ref<MeshRenderer> ParkRenderer;
  Ref<GameObject> Helper;
  Ref<AudioSource> AlarmSound;
  Ref<GameObject> star1, star2, star3;
  std::shared_ptr<AudioClip> clipSucces;
  std::shared_ptr<AudioClip> clipLost;
  bool timeLimit = false;
  Ref<GameObject> TimeDownMenu;
  Ref<Text> bestTime;
  Ref<Text> currentTime;
  Ref<Text> _text;
  float seconds = 59;
  float minutes = 0;

  inline static Ref<ParkingManager> instance;
  // How long the six checks must hold unbroken before the level completes.
  static constexpr float kHoldSeconds = 4;

  void Awake() override;
  void Start() override;
  void Update() override;

  void TimeDown();
  void TimeFailed();
  void surever();
  void finishx();
  void levelbasarili();
  Routine CheckTimeToFinisheD();
  std::string ReadBestTime();
  std::string ReadCurrentTIme();

  // Run state, for tests and the HUD.
  bool isFinish() const { return isFinish_; }
  bool FinisheD() const { return finished_; }
  bool Score() const { return scored_; }
  bool finishWaitPending() const;
  bool timedOut() const { return timedOut_; }  // the failure screen of a time-out is up
  bool allChecks() const { return t0 && t1 && t2 && t3 && tFront && tBack; }
  // Game time at which the running hold completes; moved on every frame the bay is not held.
  float holdEndsAt() const { return endTime_; }

 private:
  void Award(int reward, const std::string& scoreText, GameObject* star, int stars,
             const std::shared_ptr<AudioClip>& sound);
  void UpdateBestTime();
  std::string LevelKey(const char* prefix);
  // The level being scored, looked up once for all the keys a finish writes (finding the
  // level's loader searches the scene); -1 outside the scoring.
  int scoringLevel_ = -1;
  static void Show(Ref<GameObject>& o, bool on);
  void ShowClock();

  bool isFinish_ = false;
  bool finished_ = false;
  bool scored_ = false;
  bool canLoadinnn_ = true;
  bool timedOut_ = false;  // the failure screen of one time-out is up
  float endTime_ = 0;
  Ref<AudioSource> As_;
  RoutineHandle finishWait_;
  // The clock text only changes once a second: what it was made from, so the frames between
  // do not format it again (the label's text is compared too, as others may write it).
  float shownMinutes_ = -1;
  float shownWholeSeconds_ = -1;
  std::string shownClock_;
};

// Makes the player's truck stand frozen (its rigid body kinematic).
void FreezePlayer(Scene& scene);

}  // namespace hy
