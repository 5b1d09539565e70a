/*
 * Connects the game to the ad service: privacy flags are set on waking, interstitial handlers are
 * subscribed on enabling, and Start initialises the service and subscribes the rest. From then on
 * the service's events drive the work, with completed initialisation loading the banner and each
 * closed interstitial loading the next. Game code reaches the controller through static calls that
 * do nothing when no instance is set.
 */
#include "monetisation/ad_controller.h"

#include "platform/core/game.h"
#include "platform/services/services.h"

namespace hy {

namespace {
const std::vector<std::string> kAllUnits = {ad_units::kRewardedVideo, ad_units::kInterstitial,
                                            ad_units::kOfferwall, ad_units::kBanner};
}  // namespace

AdService& Initializeads::ads() const {
  return game().services().ads();
}

void Initializeads::Awake() {
  // A controller that wakes later replaces this reference, and the static calls then go to it.
  instance = this;
  // Set in Awake so that both flags are in place before Start calls Init.
  ads().SetMetaData("is_deviceid_optout", "true");
  ads().SetMetaData("is_child_directed", "true");
}

void Initializeads::OnEnable() {
  // The service never forgets a handler: subscribing again on every re-enable would load one
  // interstitial per subscription after each close.
  if (interstitialHandlers_) return;
  interstitialHandlers_ = true;
  AdService::Events& e = ads().events;
  e.interstitialReady.Subscribe(*this, [] {});
  e.interstitialLoadFailed.Subscribe(*this, [](AdError) {});
  e.interstitialShowSucceeded.Subscribe(*this, [] {});
  e.interstitialShowFailed.Subscribe(*this, [](AdError) {});
  e.interstitialClicked.Subscribe(*this, [] {});
  e.interstitialOpened.Subscribe(*this, [] {});
  // The one interstitial event with work to do; the other handlers are empty.
  e.interstitialClosed.Subscribe(*this, [this] { InterstitialAdClosedEvent(); });
}

void Initializeads::Start() {
  AdService& a = ads();
  a.Init(appKey, kAllUnits);
  a.events.initializationCompleted.Subscribe(*this, [this] { SdkInitializationCompletedEvent(); });
  // Loads only the first interstitial; later ones are requested when the previous one closes.
  a.LoadInterstitial();
  a.ShouldTrackNetworkState(true);
  a.events.rewardedVideoAvailabilityChanged.Subscribe(
      *this, [this](bool available) { RewardedVideoAvailabilityChangedEvent(available); });
  a.events.rewardedVideoClosed.Subscribe(*this, [this] { RewardedVideoAdClosedEvent(); });
  a.events.bannerLoaded.Subscribe(*this, [this] { BannerAdLoadedEvent(); });
  a.events.bannerLoadFailed.Subscribe(
      *this, [this](AdError error) { BannerAdLoadFailedEvent(error.description); });
  a.events.bannerClicked.Subscribe(*this, [] {});
  a.events.bannerScreenPresented.Subscribe(*this, [] {});
  a.events.bannerScreenDismissed.Subscribe(*this, [] {});
  a.events.bannerLeftApplication.Subscribe(*this, [] {});
  a.ValidateIntegration();
  // Reports the running state once at the start; later changes are forwarded by
  // OnApplicationPause.
  a.OnApplicationPause(false);
}

void Initializeads::OnApplicationPause(bool isPaused) {
  ads().OnApplicationPause(isPaused);
}

void Initializeads::interstitialplay() {
  Initializeads* c = instance.get();
  if (!c) return;
  AdService& a = c->ads();
  if (a.IsInterstitialReady()) a.ShowInterstitial();
}

void Initializeads::ShowReward() {
  if (Initializeads* c = instance.get()) c->ads().ShowRewardedVideo();
}

void Initializeads::Loadbanner() {
  ads().LoadBanner(BannerSize::Smart, BannerPosition::Top);
}

void Initializeads::SdkInitializationCompletedEvent() {
  Log("ads ready");
  Loadbanner();
}

// Availability is not stored, so ShowReward has nothing to consult before it asks for a video.
void Initializeads::RewardedVideoAvailabilityChangedEvent(bool) {}

void Initializeads::RewardedVideoAdClosedEvent() {
  // Initialises again with the rewarded unit alone; the other three units are named only in Start.
  ads().Init(appKey, {ad_units::kRewardedVideo});
  ads().ShouldTrackNetworkState(true);
}

void Initializeads::BannerAdLoadedEvent() {
  Log("banner loaded");
}

void Initializeads::BannerAdLoadFailedEvent(const std::string& error) {
  Log("banner failed to load: " + error);
}

void Initializeads::InterstitialAdClosedEvent() {
  // Requested right at the close, to give the load the time until the next break in the game.
  ads().LoadInterstitial();
}

}  // namespace hy
