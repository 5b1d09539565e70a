#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/services/ad_service.h"

namespace hy {

class GameObject;
class Text;

// How the local ad service keeps time, in real seconds.
struct LocalAdTiming {
  float loadSeconds = 1.0f;             // initialisation, and each interstitial or video load
  float interstitialCloseAfter = 3.0f;  // the close button's wait
  float rewardedVideoSeconds = 5.0f;    // the length of a rewarded video
  float interstitialPacing = 90.0f;     // seconds of play between two interstitials
  float noticeSeconds = 2.5f;           // "nothing to show" notes
  float bannerHeight = 60.0f;           // canvas units of the smart banner strip
};

// The ad service the game runs on: no network, no outside adverts. It answers the game's calls
// the way a mediation service does, in time: units become ready a moment after they are asked
// for, and every notification arrives on a later frame. What it shows are the game's own house
// adverts, drawn with the game's widgets: a strip at the top or bottom for the banner, and
// full-screen screens for the interstitial, the rewarded video and the offerwall, which take
// mouse, touch, keyboard and gamepad and stop the game clock while they cover the screen.
//
// Interstitials are paced: after one has been shown, none is ready again until
// `interstitialPacing` seconds of play (time not spent on an advert) have passed, so a player
// pressing through screens does not meet one advert after another.
//
// The full-screen screens survive a scene change (they are rebuilt in the scene that follows);
// a banner belongs to the scene that loaded it, as the game loads one in every scene that shows
// adverts.
class LocalAdService : public AdService {
 public:
  explicit LocalAdService(LocalAdTiming timing = {});
  ~LocalAdService() override;

  void SetMetaData(const std::string& key, const std::string& value) override;
  void Init(const std::string& appKey, const std::vector<std::string>& adUnits) override;
  void ShouldTrackNetworkState(bool track) override { trackNetwork_ = track; }
  void ValidateIntegration() override;
  void OnApplicationPause(bool paused) override { paused_ = paused; }
  void LoadInterstitial() override;
  bool IsInterstitialReady() override;
  void ShowInterstitial() override;
  void LoadBanner(BannerSize size, BannerPosition position) override;
  bool IsRewardedVideoAvailable() override { return videoAvailable_; }
  void ShowRewardedVideo() override;
  void ShowOfferwall() override;
  float CoveredTop() const override;
  bool CoversScreen() const override { return screen_ != Screen::None; }

  void Attach(Game* game) override { game_ = game; }
  void Frame() override;

  // What is on screen, for the game's tools and tests.
  enum class Screen { None, Interstitial, RewardedVideo, Offerwall };
  Screen screen() const { return screen_; }
  bool bannerShowing() const;
  bool initialised() const { return initialised_; }
  const std::map<std::string, std::string>& metaData() const { return metaData_; }
  bool tracksNetwork() const { return trackNetwork_; }
  LocalAdTiming& timing() { return timing_; }

  // The players' answers, as the screens' buttons give them.
  void CloseScreen();
  void CompleteOffer();

 private:
  void After(double seconds, std::function<void()> action);
  void FinishInterstitialLoad();
  bool HasUnit(const std::string& unit) const { return units_.count(unit) != 0; }
  void Cover(Screen screen);
  void BuildScreen();
  void BuildBanner();
  void RefreshScreen();
  void Notice(const std::string& text);
  std::function<void()> Guarded(void (LocalAdService::*action)());

  LocalAdTiming timing_;
  Game* game_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // for the screens' buttons
  double now_ = 0;                                              // real seconds the service has run
  double play_ = 0;  // of those, the ones not spent on an advert
  bool paused_ = false;
  struct Timer {
    double at;
    std::function<void()> action;
  };
  std::vector<Timer> timers_;
  void RunDueTimers();
  void ScreenFrame();

  std::map<std::string, std::string> metaData_;
  std::set<std::string> units_;  // asked for in any initialisation so far
  bool initialised_ = false;
  bool trackNetwork_ = false;
  bool interstitialLoading_ = false;
  bool interstitialReady_ = false;
  double lastInterstitialAt_ = -1;  // play seconds; negative: none shown yet
  bool videoAvailable_ = false;
  bool offerwallReady_ = false;
  bool offerDone_ = false;

  Screen screen_ = Screen::None;
  double screenSince_ = 0;
  bool videoWatched_ = false;
  float resumeTimeScale_ = 1;
  Ref<GameObject> screenView_;
  Ref<Text> countdown_;
  Ref<GameObject> closeButton_, skipButton_, progress_, videoTruck_;
  Ref<GameObject> offerButton_;
  Ref<Text> offerState_;

  BannerPosition bannerPosition_ = BannerPosition::Top;
  Ref<GameObject> bannerView_;
  Ref<GameObject> noticeView_;
  double noticeUntil_ = 0;
};

}  // namespace hy
