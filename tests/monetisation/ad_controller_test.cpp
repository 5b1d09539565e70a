/*
 * Drives advert start-up, banners, interstitials, rewarded videos and the offerwall against a
 * recording service, which keeps each call as a string and lets a test fire the service's events
 * by hand. A test opens the "menu" scene, presses buttons or fires events, then compares the
 * recorded calls, the log, the preferences or the reward count. The scene has to be opened first,
 * since its objects are what react to the events. The recorder and the preferences outlive a scene
 * change, so calls and the stored "ads" value carry over from one Open to the next unless a test
 * clears them.
 */
#include <gtest/gtest.h>

#include "app/ui_access.h"
#include "monetisation/ad_controller.h"
#include "monetisation/video_reward.h"
#include "platform/services/recording_ad_service.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_query.h"
#include "scenes/ad_kit.h"
#include "support/test_game.h"

namespace hy {
namespace {

using Calls = std::vector<std::string>;

// A scene with the adverts object and the remove-adverts button, on the recording service.
struct AdControllerTest : ::testing::Test {
  test::TestGame t;
  // Not owned: the service belongs to t.services once SetUp has moved it there.
  RecordingAdService* ads = nullptr;
  int rewards = 0;
  void SetUp() override {
    auto fake = std::make_unique<RecordingAdService>();
    // Taken before the move below, which leaves the unique_ptr empty.
    ads = fake.get();
    t.services.SetAds(std::move(fake));
    t.services.settings().adAppKey = "KEY";
    // Runs again on each Open, so every opening builds new objects and adds one listener to its
    // own new VideoReward. The counter sits in the fixture and keeps its value across scenes.
    t.game.scenes().Register("menu", [this](Scene& s) {
      MakeAdverts(s);
      Transform& root = MakeSafeRoot(s, MakeCanvas(s, "Canvas"));
      MakeRemoveAdsButton(s, root, {});
      GameObject* offer = s.CreateObject("Offer", &root);
      auto* reward = offer->AddComponent<VideoReward>();
      reward->onReward.AddListener([this] { ++rewards; });
      MakeButton(s, offer->transform, "Watch", "WATCH", {},
                 ButtonAction(reward, [](VideoReward& r) { r.Watch(); }));
    });
  }
  // A failed ASSERT here returns from Open only; the calling test carries on.
  void Open() {
    ASSERT_TRUE(t.game.OpenScene("menu"));
    t.Frames(1);
  }
  bool ButtonShown(const std::string& name) {
    return FindWidget<Button>(t.scene(), name) != nullptr;
  }
};

TEST_F(AdControllerTest, StartsUpInOrderAndLoadsTheBannerOnceReady) {
  Open();
  // Comparing the whole list pins the order as well as the calls: both metadata settings have to
  // precede Init.
  EXPECT_EQ(
      ads->calls,
      (Calls{"SetMetaData is_deviceid_optout true", "SetMetaData is_child_directed true",
             "Init KEY rewardedvideo,interstitial,offerwall,banner", "LoadInterstitial",
             "ShouldTrackNetworkState true", "ValidateIntegration", "OnApplicationPause false"}));
  // Passing frames alone must not load the banner; only the completion event below does.
  t.Frames(3);
  EXPECT_EQ(ads->Count("LoadBanner"), 0);
  EXPECT_FALSE(t.game.log().Contains("ads ready"));

  ads->events.initializationCompleted.Fire();
  EXPECT_EQ(t.game.log().Count("ads ready"), 1u);
  EXPECT_EQ(ads->calls.back(), "LoadBanner Smart Top");

  t.game.SetPaused(true);
  EXPECT_EQ(ads->calls.back(), "OnApplicationPause true");
  t.game.SetPaused(false);
  EXPECT_EQ(ads->calls.back(), "OnApplicationPause false");
}

TEST_F(AdControllerTest, BannerNotificationsOnlyLog) {
  Open();
  size_t before = ads->calls.size();
  ads->events.bannerLoadFailed.Fire({605, "no fill"});
  ads->events.bannerLoaded.Fire();
  ads->events.bannerClicked.Fire();
  EXPECT_TRUE(t.game.log().Contains("banner failed to load: no fill"));
  EXPECT_EQ(t.game.log().Count("banner loaded"), 1u);
  EXPECT_EQ(ads->calls.size(), before);  // no retry, no other call
}

TEST_F(AdControllerTest, InterstitialCycle) {
  Open();
  EXPECT_EQ(ads->Count("LoadInterstitial"), 1);

  // Nothing ready: nothing shown.
  Initializeads::interstitialplay();
  EXPECT_EQ(ads->Count("ShowInterstitial"), 0);

  // One loaded, two calls: one show; the second call finds none ready.
  ads->interstitialReady = true;
  Initializeads::interstitialplay();
  Initializeads::interstitialplay();
  // One query from the call with nothing ready and one from each of the two later calls: 1 + 2 =
  // 3.
  EXPECT_EQ(ads->Count("IsInterstitialReady"), 3);
  EXPECT_EQ(ads->Count("ShowInterstitial"), 1);

  // The close asks for the next one; a failed load or show asks for nothing.
  ads->events.interstitialShowFailed.Fire({509, "x"});
  ads->events.interstitialLoadFailed.Fire({509, "x"});
  EXPECT_EQ(ads->Count("LoadInterstitial"), 1);
  ads->events.interstitialClosed.Fire();
  EXPECT_EQ(ads->Count("LoadInterstitial"), 2);

  // Hiding and showing the adverts object does not add a second set of handlers.
  t.scene().Find("reklamlar")->SetActive(false);
  // The object is inactive by now, so the lookup has to include inactive ones.
  t.scene().FindIncludingInactive("reklamlar")->SetActive(true);
  ads->events.interstitialClosed.Fire();
  // One more than the 2 before; a doubled handler would make it 4.
  EXPECT_EQ(ads->Count("LoadInterstitial"), 3);
}

TEST_F(AdControllerTest, ASceneChangeLeavesOnlyTheNewScenesHandlers) {
  Open();
  Open();
  EXPECT_EQ(ads->Count("LoadInterstitial"), 2);  // one per start
  ads->events.interstitialClosed.Fire();
  // Two starts plus one close give 3. A handler left over from the first scene would have answered
  // the close too and made it 4.
  EXPECT_EQ(ads->Count("LoadInterstitial"), 3);
  ads->events.initializationCompleted.Fire();
  EXPECT_EQ(ads->Count("LoadBanner"), 1);
}

TEST_F(AdControllerTest, AClosedVideoReinitialisesTheVideoUnitOnly) {
  Open();
  ads->calls.clear();
  Initializeads::ShowReward();
  EXPECT_EQ(ads->calls, (Calls{"ShowRewardedVideo"}));  // no availability check
  // Losing availability must cause no call; the full list compared below would show one.
  ads->events.rewardedVideoAvailabilityChanged.Fire(false);
  ads->events.rewardedVideoClosed.Fire();
  // Start-up named four ad units in Init; after a close only rewardedvideo is named, and no
  // metadata is sent again.
  EXPECT_EQ(ads->calls,
            (Calls{"ShowRewardedVideo", "Init KEY rewardedvideo", "ShouldTrackNetworkState true"}));
}

TEST_F(AdControllerTest, OfferwallCreditRemovesAdvertsFromTheNextScene) {
  Open();
  ASSERT_TRUE(ButtonShown("showOfferWallAD"));
  ASSERT_EQ(ClickByName(t.scene(), "showOfferWallAD"), ClickResult::Clicked);
  EXPECT_EQ(ads->calls.back(), "ShowOfferwall");

  ads->events.offerwallCredited.Fire({{"credits", "1"}});
  EXPECT_FALSE(ButtonShown("showOfferWallAD"));  // at once, before any scene change
  EXPECT_EQ(t.prefs.GetInt("ads"), 1);

  // Drops the first scene's start-up calls, so the zero counts below speak for the second opening
  // alone.
  ads->calls.clear();
  Open();
  EXPECT_EQ(ads->Count("Init"), 0);
  EXPECT_EQ(ads->Count("SetMetaData"), 0);
  EXPECT_EQ(ads->Count("LoadInterstitial"), 0);
  EXPECT_FALSE(ButtonShown("showOfferWallAD"));
  EXPECT_FALSE(ButtonShown("Watch"));
  // With the controller never started, the breaks ask the service nothing.
  Initializeads::interstitialplay();
  // Stricter than the counts above: not even a readiness query may be recorded.
  EXPECT_TRUE(ads->calls.empty());
}

TEST_F(AdControllerTest, StoredAdvertsOffHideTheButtonAtStart) {
  // Stored before the scene opens, because the start is where the value has to take effect.
  t.prefs.SetInt("ads", 1);
  Open();
  EXPECT_FALSE(ButtonShown("showOfferWallAD"));
  EXPECT_TRUE(ads->calls.empty());
}

TEST_F(AdControllerTest, TheVideoRewardNeedsAFullWatchOfItsOwnVideo) {
  struct Case {
    const char* what;
    bool pressWatch;
    bool watchedToEnd;
    int rewards;
  } cases[] = {
      {"watched to the end", true, true, 1},
      {"skipped", true, false, 0},
      {"a video someone else asked for", false, true, 0},
  };
  for (const Case& c : cases) {
    // The counter belongs to the fixture, so each case has to start it from zero.
    rewards = 0;
    Open();
    // In the third case the video's events arrive without a press, as when another part of the
    // game has asked for the video; the button's reward must not answer them.
    if (c.pressWatch) {
      ASSERT_EQ(ClickByName(t.scene(), "Watch"), ClickResult::Clicked);
      EXPECT_EQ(ads->calls.back(), "ShowRewardedVideo");
    }
    ads->events.rewardedVideoOpened.Fire();
    if (c.watchedToEnd) ads->events.rewardedVideoRewarded.Fire();
    EXPECT_EQ(rewards, 0) << c.what;  // nothing before the close
    ads->events.rewardedVideoClosed.Fire();
    EXPECT_EQ(rewards, c.rewards) << c.what;
    ads->events.rewardedVideoClosed.Fire();  // a stray second close grants nothing more
    EXPECT_EQ(rewards, c.rewards) << c.what;
  }
}

// The show failure belongs to the second press, but it arrives while the first press's video is
// already open. It must not cancel the first claim, and the two presses together must grant one
// reward, not two.
TEST_F(AdControllerTest, ASecondPressWhileTheVideoPlaysKeepsItsReward) {
  Open();
  ASSERT_EQ(ClickByName(t.scene(), "Watch"), ClickResult::Clicked);
  ads->events.rewardedVideoOpened.Fire();
  ASSERT_EQ(ClickByName(t.scene(), "Watch"), ClickResult::Clicked);
  ads->events.rewardedVideoShowFailed.Fire({520, "a video is already on screen"});
  ads->events.rewardedVideoRewarded.Fire();
  ads->events.rewardedVideoClosed.Fire();
  EXPECT_EQ(rewards, 1);
}

TEST_F(AdControllerTest, AFailedVideoDoesNotLeaveARewardWaiting) {
  Open();
  ASSERT_EQ(ClickByName(t.scene(), "Watch"), ClickResult::Clicked);
  // Here the failure comes before any video has opened, so it ends the claim, unlike a failure
  // during playback. A claim left standing would be paid by the later video and make rewards 1.
  ads->events.rewardedVideoShowFailed.Fire({520, "none"});
  // A later video from elsewhere, watched in full, is not this button's.
  ads->events.rewardedVideoOpened.Fire();
  ads->events.rewardedVideoRewarded.Fire();
  ads->events.rewardedVideoClosed.Fire();
  EXPECT_EQ(rewards, 0);
}

}  // namespace
}  // namespace hy
