#pragma once

#include <string>
#include <vector>

#include "platform/services/ad_service.h"

namespace hy {

// An ad service for tests: it does nothing but write each call, in order, as one line such as
// "Init KEY rewardedvideo,interstitial" or "LoadBanner Smart Top", and lets the test fire any
// notification through `events`.
class RecordingAdService : public AdService {
 public:
  std::vector<std::string> calls;
  bool interstitialReady = false;  // what IsInterstitialReady answers; a show uses it up
  bool rewardedVideoAvailable = true;

  void SetMetaData(const std::string& key, const std::string& value) override {
    calls.push_back("SetMetaData " + key + " " + value);
  }
  void Init(const std::string& appKey, const std::vector<std::string>& adUnits) override {
    std::string units;
    for (const std::string& u : adUnits)
      units += (units.empty() ? "" : ",") + u;
    calls.push_back("Init " + appKey + " " + units);
  }
  void ShouldTrackNetworkState(bool track) override {
    calls.push_back(std::string("ShouldTrackNetworkState ") + (track ? "true" : "false"));
  }
  void ValidateIntegration() override { calls.push_back("ValidateIntegration"); }
  void OnApplicationPause(bool paused) override {
    calls.push_back(std::string("OnApplicationPause ") + (paused ? "true" : "false"));
  }
  void LoadInterstitial() override { calls.push_back("LoadInterstitial"); }
  bool IsInterstitialReady() override {
    calls.push_back("IsInterstitialReady");
    return interstitialReady;
  }
  void ShowInterstitial() override {
    calls.push_back("ShowInterstitial");
    interstitialReady = false;
  }
  void LoadBanner(BannerSize size, BannerPosition position) override {
    static const char* sizes[] = {"Banner", "Large", "Rectangle", "Smart"};
    calls.push_back(std::string("LoadBanner ") + sizes[static_cast<int>(size)] +
                    (position == BannerPosition::Top ? " Top" : " Bottom"));
  }
  bool IsRewardedVideoAvailable() override {
    calls.push_back("IsRewardedVideoAvailable");
    return rewardedVideoAvailable;
  }
  void ShowRewardedVideo() override { calls.push_back("ShowRewardedVideo"); }
  void ShowOfferwall() override { calls.push_back("ShowOfferwall"); }

  // How many recorded calls start with `prefix`.
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& c : calls)
      if (c.rfind(prefix, 0) == 0) ++n;
    return n;
  }
};

}  // namespace hy
