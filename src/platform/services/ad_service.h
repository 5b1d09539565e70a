#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/services/service_event.h"

namespace hy {

class Game;

// The ad units a mediation service prepares.
namespace ad_units {
inline constexpr const char* kRewardedVideo = "rewardedvideo";
inline constexpr const char* kInterstitial = "interstitial";
inline constexpr const char* kOfferwall = "offerwall";
inline constexpr const char* kBanner = "banner";
}  // namespace ad_units

enum class BannerSize { Banner, Large, Rectangle, Smart };
enum class BannerPosition { Top, Bottom };

struct AdError {
  int code = 0;
  std::string description;
};

// The ad mediation service: the game calls these operations and hears back only through the
// notifications below, always on the main thread between frames' steps.
class AdService {
 public:
  virtual ~AdService() = default;

  virtual void SetMetaData(const std::string& key, const std::string& value) = 0;
  virtual void Init(const std::string& appKey, const std::vector<std::string>& adUnits) = 0;
  virtual void ShouldTrackNetworkState(bool track) = 0;
  virtual void ValidateIntegration() = 0;
  virtual void OnApplicationPause(bool paused) = 0;

  virtual void LoadInterstitial() = 0;
  virtual bool IsInterstitialReady() = 0;
  virtual void ShowInterstitial() = 0;

  virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;

  virtual bool IsRewardedVideoAvailable() = 0;
  virtual void ShowRewardedVideo() = 0;

  virtual void ShowOfferwall() = 0;

  // How much of the screen's top edge the service's own views cover, in the 1280×720 canvas
  // units the game lays out in; interface layouts keep their buttons out of it.
  virtual float CoveredTop() const { return 0; }
  // True while one of the service's full-screen adverts is up.
  virtual bool CoversScreen() const { return false; }

  // Frame hook for services that draw or keep time; `game` is null once the game is gone.
  virtual void Attach(Game* /*game*/) {}
  virtual void Frame() {}

  struct Events {
    ServiceEvent<> initializationCompleted;

    ServiceEvent<bool> rewardedVideoAvailabilityChanged;
    ServiceEvent<> rewardedVideoOpened;
    ServiceEvent<> rewardedVideoRewarded;  // watched to the end
    ServiceEvent<AdError> rewardedVideoShowFailed;
    ServiceEvent<> rewardedVideoClosed;

    ServiceEvent<> bannerLoaded;
    ServiceEvent<AdError> bannerLoadFailed;
    ServiceEvent<> bannerClicked;
    ServiceEvent<> bannerScreenPresented;
    ServiceEvent<> bannerScreenDismissed;
    ServiceEvent<> bannerLeftApplication;

    ServiceEvent<> interstitialReady;
    ServiceEvent<AdError> interstitialLoadFailed;
    ServiceEvent<> interstitialShowSucceeded;
    ServiceEvent<AdError> interstitialShowFailed;
    ServiceEvent<> interstitialClicked;
    ServiceEvent<> interstitialOpened;
    ServiceEvent<> interstitialClosed;

    ServiceEvent<std::map<std::string, std::string>> offerwallCredited;
    ServiceEvent<> offerwallOpened;
    ServiceEvent<AdError> offerwallShowFailed;
    ServiceEvent<> offerwallClosed;
  };
  Events events;
};

}  // namespace hy
