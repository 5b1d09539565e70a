#include "monetisation/video_reward.h"

#include "monetisation/ad_controller.h"
#include "monetisation/monetisation_keys.h"
#include "platform/core/game.h"
#include "platform/core/game_object.h"
#include "platform/prefs/pref_store.h"
#include "platform/services/services.h"

namespace hy {

void VideoReward::Awake() {
  // With adverts removed the scene's controller never starts, so there is no video to ask for.
  if (prefs().GetInt(keys::kAdsOff) == 1) gameObject().SetActive(false);
}

void VideoReward::Start() {
  AdService::Events& e = game().services().ads().events;
  e.rewardedVideoOpened.Subscribe(*this, [this] {
    playing_ = true;
    watched_ = false;
  });
  e.rewardedVideoRewarded.Subscribe(*this, [this] {
    if (asked_) watched_ = true;
  });
  // A second press while a video plays fails on its own; the video on screen still counts.
  e.rewardedVideoShowFailed.Subscribe(*this, [this](AdError) {
    if (!playing_) asked_ = false;
  });
  e.rewardedVideoClosed.Subscribe(*this, [this] {
    bool grant = asked_ && watched_;
    asked_ = watched_ = playing_ = false;
    if (grant) onReward.Invoke();
  });
}

void VideoReward::Watch() {
  asked_ = true;
  watched_ = false;
  Initializeads::ShowReward();
}

}  // namespace hy
