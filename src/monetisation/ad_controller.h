#pragma once

#include <string>

#include "platform/core/component.h"

namespace hy {

class AdService;

// The ad controller: sets the privacy flags, brings the ad service up with the four units,
// keeps an interstitial loaded and shows the banner. It sits on a scene's adverts object, so a
// scene whose adverts are off never starts it.
class Initializeads : public Component {
 public:
  static inline Ref<Initializeads> instance;  // the controller of the running scene

  std::string appKey;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnApplicationPause(bool isPaused) override;

  // Shows the loaded interstitial when the service says one is ready; otherwise nothing.
  static void interstitialplay();
  // Asks for a rewarded video without checking that one is available.
  static void ShowReward();
  void Loadbanner();

  // Notification handlers.
  void SdkInitializationCompletedEvent();
  void RewardedVideoAvailabilityChangedEvent(bool available);
  void RewardedVideoAdClosedEvent();
  void BannerAdLoadedEvent();
  void BannerAdLoadFailedEvent(const std::string& error);
  void InterstitialAdClosedEvent();

 private:
  AdService& ads() const;
  bool interstitialHandlers_ = false;
};

// A button target that plays an interstitial at a break in the game.
class gecisReklam : public Component {
 public:
  void showInterstitial() { Initializeads::interstitialplay(); }
};

}  // namespace hy
