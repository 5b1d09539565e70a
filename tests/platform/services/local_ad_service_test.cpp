/*
 * Drives the local advert service through a running test game and checks what the player sees,
 * which events fire and what happens to the game clock. Each fixture test initialises units, lets
 * frames pass until loads finish, shows an advert, and closes it through its button, a key or
 * CloseScreen(). Full-screen adverts hold timeScale at 0 while the service's own waits go on, so
 * tests advance real time and compare it with game time. The last test runs a registered game
 * scene instead and compares button positions with the banner strip.
 */
#include "platform/services/local_ad_service.h"

#include <gtest/gtest.h>

#include "app/ui_access.h"
#include "platform/services/services.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/focus_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_query.h"
#include "scenes/scenes.h"
#include "support/test_game.h"

namespace hy {
namespace {

const std::vector<std::string> kAllUnits = {"rewardedvideo", "interstitial", "offerwall", "banner"};

// A scene component that does what a level's start does: run the clock.
struct ClockStarter : Component {
  // Sets the clock going from inside a newly loaded scene, which lets a test prove that an advert
  // still on screen keeps it stopped.
  void Start() override { game().time().timeScale = 1; }
};

// The local service the game runs on, counting its notifications.
struct LocalAdsTest : ::testing::Test {
  test::TestGame t;
  LocalAdService* ads = nullptr;
  // Reading a name that was never counted yields 0, so tests can compare against 0 without a
  // lookup first.
  std::map<std::string, int> heard;
  void SetUp() override {
    // The service belongs to the test game. This is a borrowed pointer to its concrete type,
    // needed for timing(), screen() and the other calls made on it here.
    ads = dynamic_cast<LocalAdService*>(&t.services.ads());
    ASSERT_NE(ads, nullptr);
    // Makes one counting callback per event name. The lambda keeps only the pointer, which stays
    // valid because the names passed are string literals.
    auto count = [this](const char* name) { return [this, name] { ++heard[name]; }; };
    auto& e = ads->events;
    e.initializationCompleted.Subscribe(count("init"));
    e.interstitialReady.Subscribe(count("ready"));
    e.interstitialOpened.Subscribe(count("opened"));
    e.interstitialClosed.Subscribe(count("closed"));
    e.interstitialShowFailed.Subscribe([this](AdError) { ++heard["showFailed"]; });
    e.rewardedVideoAvailabilityChanged.Subscribe(
        [this](bool on) { ++heard[on ? "videoOn" : "videoOff"]; });
    e.rewardedVideoRewarded.Subscribe(count("rewarded"));
    e.rewardedVideoClosed.Subscribe(count("videoClosed"));
    e.rewardedVideoShowFailed.Subscribe([this](AdError) { ++heard["videoFailed"]; });
    e.offerwallCredited.Subscribe(
        [this](const std::map<std::string, std::string>&) { ++heard["credited"]; });
    e.bannerLoaded.Subscribe(count("banner"));
    e.bannerLoadFailed.Subscribe([this](AdError) { ++heard["bannerFailed"]; });
    t.game.scenes().Register(
        "other", [](Scene& s) { s.CreateObject("Level")->AddComponent<ClockStarter>(); });
    t.Open("plain", [](Scene&) {});
  }
  // Real seconds, in frames of a tenth; the game clock may stand still meanwhile.
  void Wait(float seconds) { t.Frames(static_cast<int>(seconds * 10 + 0.5f), 0.1f); }
  // Leaves every unit loaded: initialisation is over by 1.1 s and the interstitial by 2.1 s, so
  // 2.5 s covers both. The interstitial may be requested straight after Init(), before
  // initialisation has completed.
  void Ready() {
    ads->Init("KEY", kAllUnits);
    ads->LoadInterstitial();
    Wait(2.5f);
  }
  bool Shown(const std::string& name) { return FindVisibleUi(t.scene(), name) != nullptr; }
  ClickResult Click(const std::string& name) { return ClickByName(t.scene(), name); }
};

TEST_F(LocalAdsTest, UnitsBecomeReadyAfterTheLoadDelay) {
  ads->Init("KEY", kAllUnits);
  ads->LoadInterstitial();
  EXPECT_FALSE(ads->initialised());
  Wait(0.5f);
  EXPECT_EQ(heard["init"], 0);
  EXPECT_FALSE(ads->IsInterstitialReady());
  // Brings the total to 1.1 s, past initialisation, which also makes the rewarded video available
  // without a load call of its own.
  Wait(0.6f);
  EXPECT_EQ(heard["init"], 1);
  EXPECT_EQ(heard["videoOn"], 1);
  EXPECT_TRUE(ads->IsRewardedVideoAvailable());
  Wait(1.0f);
  EXPECT_EQ(heard["ready"], 1);
  EXPECT_TRUE(ads->IsInterstitialReady());
}

TEST_F(LocalAdsTest, WithoutAKeyOrUnitNothingComesUp) {
  ads->Init("", kAllUnits);
  ads->LoadInterstitial();
  ads->LoadBanner(BannerSize::Smart, BannerPosition::Top);
  Wait(3);
  EXPECT_EQ(heard["init"], 0);
  EXPECT_EQ(heard["ready"], 0);
  // Of the two loads, the banner reports its failure through an event, while the interstitial is
  // only checked for never becoming ready.
  EXPECT_EQ(heard["bannerFailed"], 1);
  EXPECT_TRUE(t.game.log().Contains("no application key"));
  ads->ShowInterstitial();
  Wait(0.2f);
  EXPECT_EQ(heard["showFailed"], 1);
  EXPECT_EQ(ads->screen(), LocalAdService::Screen::None);
}

TEST_F(LocalAdsTest, InterstitialClosesAfterItsWaitAndTheClockRunsAgain) {
  Ready();
  double before = t.game.time().timeD;
  ads->ShowInterstitial();
  EXPECT_EQ(heard["opened"], 1);
  EXPECT_EQ(ads->screen(), LocalAdService::Screen::Interstitial);
  Wait(2.5f);
  EXPECT_NEAR(t.game.time().timeD, before, 1e-6);  // the game clock stood still
  EXPECT_TRUE(Shown("AdInterstitial"));
  EXPECT_TRUE(Shown("AdCloseCountdown"));
  EXPECT_FALSE(Shown("AdClose"));
  ads->CloseScreen();  // too early: ignored
  EXPECT_EQ(heard["closed"], 0);

  // The total is now 3.1 s, past the wait, so the close button takes the place of the countdown.
  Wait(0.6f);
  EXPECT_FALSE(Shown("AdCloseCountdown"));
  ASSERT_EQ(Click("AdClose"), ClickResult::Clicked);
  EXPECT_EQ(heard["closed"], 1);
  // The clock is restored within the click itself, with no frame in between.
  EXPECT_EQ(t.game.time().timeScale, 1);
  Wait(0.5f);
  EXPECT_FALSE(Shown("AdInterstitial"));
  EXPECT_GT(t.game.time().timeD, before + 0.4);
}

TEST_F(LocalAdsTest, NothingUnderAnAdvertTakesAPress) {
  int pressed = 0;
  Scene& s = t.scene();
  GameObject* canvas = s.CreateObject("Canvas");
  canvas->AddComponent<RectTransform>()->Stretch();
  canvas->AddComponent<Canvas>()->sortingOrder = 10;  // the scenes' own overlays
  GameObject* under = s.CreateObject("Under", &canvas->transform);
  under->AddComponent<RectTransform>();
  under->AddComponent<Button>()->onClick.AddListener([&] { ++pressed; });
  Ready();
  ads->ShowOfferwall();
  t.Frames(1);
  // The button is still found by name but refuses the press because the advert lies over it. The
  // final count of 1 confirms that only the second press arrived.
  EXPECT_EQ(Click("Under"), ClickResult::NotInteractable);
  ASSERT_EQ(Click("AdOfferwallClose"), ClickResult::Clicked);
  t.Frames(1);
  EXPECT_EQ(Click("Under"), ClickResult::Clicked);
  EXPECT_EQ(pressed, 1);
}

TEST_F(LocalAdsTest, KeyboardAndGamepadCloseTheInterstitial) {
  // Without this the second pass would fail, since the pause between interstitials would hold back
  // the advert for Space.
  ads->timing().interstitialPacing = 0;
  for (Key key : {Key::Return, Key::Space}) {
    Ready();
    ads->ShowInterstitial();
    // Long enough for the close button to appear, so that there is something for the focus group
    // to focus.
    Wait(3.2f);
    // The counter carries over from the previous key, so the check is made against its value
    // before the press.
    int closed = heard["closed"];
    {
      GameObject* l = t.scene().Find("AdScreen");
      ASSERT_NE(l, nullptr);
      auto* fg = l->GetComponent<FocusGroup>();
      ASSERT_NE(fg, nullptr);
      ASSERT_NE(fg->focused(), nullptr) << "no focus";
    }
    t.game.input().PressKey(key);
    // The key is held for one frame and released for another, so each key produces a full press
    // that does not run into the next.
    t.Frames(1);
    t.game.input().ReleaseKey(key);
    t.Frames(1);
    EXPECT_EQ(heard["closed"], closed + 1) << KeyName(key);
  }
}

TEST_F(LocalAdsTest, OneInterstitialPerNinetySecondsOfPlay) {
  Ready();
  ads->ShowInterstitial();
  Wait(3.1f);
  // Accepted because 3.1 s have passed; an earlier call would be ignored.
  ads->CloseScreen();
  ads->LoadInterstitial();
  Wait(2);
  EXPECT_EQ(heard["ready"], 2);  // loaded, but held back
  EXPECT_FALSE(ads->IsInterstitialReady());
  ads->ShowInterstitial();
  Wait(0.1f);
  EXPECT_EQ(heard["showFailed"], 1);
  EXPECT_EQ(heard["opened"], 1);
  Wait(85);  // 87.1 s of play since the show (the 3.1 s under the advert do not count)
  EXPECT_FALSE(ads->IsInterstitialReady());
  // 87.1 s plus 3.1 s is 90.2 s of play, just over the limit, and the advert loaded earlier
  // becomes ready without another load.
  Wait(3.1f);
  EXPECT_TRUE(ads->IsInterstitialReady());
}

TEST_F(LocalAdsTest, AnAdvertShownBeforeASceneChangeCoversTheNextSceneToo) {
  Ready();
  ads->ShowInterstitial();
  t.game.LoadScene("other");  // a result screen's button: the scene changes under the advert
  Wait(0.5f);
  EXPECT_EQ(t.scene().name(), "other");
  EXPECT_TRUE(Shown("AdInterstitial"));
  // ClockStarter has set the scale to 1 by now, so the service must put it back to 0 while its
  // advert is up.
  EXPECT_EQ(t.game.time().timeScale, 0);  // despite the level's start
  Wait(3);
  ASSERT_EQ(Click("AdClose"), ClickResult::Clicked);
  EXPECT_EQ(t.game.time().timeScale, 1);
}

TEST_F(LocalAdsTest, RewardedVideoRewardsOnlyAWatchToTheEnd) {
  struct Case {
    const char* what;
    float watch;
    const char* closeWith;
    int rewarded;
  } cases[] = {{"watched", 5.2f, "AdVideoClose", 1}, {"skipped", 2.0f, "AdVideoSkip", 0}};
  for (const Case& c : cases) {
    // Each case expects counts of exactly 0 or 1, so the first must not leak into the second.
    heard.clear();
    ads->Init("KEY", {"rewardedvideo"});  // what the controller does after each video
    Wait(1.2f);
    ASSERT_TRUE(ads->IsRewardedVideoAvailable()) << c.what;
    ads->ShowRewardedVideo();
    // Showing a video uses it up, which is announced at once. That is why each case starts with a
    // fresh Init().
    EXPECT_EQ(heard["videoOff"], 1) << c.what;
    EXPECT_EQ(t.game.time().timeScale, 0) << c.what;
    Wait(c.watch);
    // The reward comes when the video ends, before the player closes it, as the zero for
    // videoClosed below confirms.
    EXPECT_EQ(heard["rewarded"], c.rewarded) << c.what;
    EXPECT_EQ(Shown("AdVideoClose"), c.rewarded == 1) << c.what;
    EXPECT_EQ(heard["videoClosed"], 0) << c.what;
    ASSERT_EQ(Click(c.closeWith), ClickResult::Clicked) << c.what;
    EXPECT_EQ(heard["videoClosed"], 1) << c.what;
    EXPECT_EQ(t.game.time().timeScale, 1) << c.what;
  }
  // Used up until the unit is initialised again: the player is told, nothing covers the game.
  Wait(0.5f);
  ads->ShowRewardedVideo();
  Wait(0.1f);
  EXPECT_EQ(heard["videoFailed"], 1);
  EXPECT_TRUE(Shown("AdNotice"));
  EXPECT_EQ(ads->screen(), LocalAdService::Screen::None);
  // The notice goes away by itself, without a press.
  Wait(3);
  EXPECT_FALSE(Shown("AdNotice"));
}

TEST_F(LocalAdsTest, OfferwallCreditsItsTaskOnce) {
  Ready();
  ads->ShowOfferwall();
  EXPECT_TRUE(Shown("AdOfferwall"));
  EXPECT_EQ(Click("AdOffer2"), ClickResult::NotFound);  // needs a connection: no button
  ASSERT_EQ(Click("AdOffer1"), ClickResult::Clicked);
  EXPECT_EQ(heard["credited"], 1);
  t.Frames(1);
  EXPECT_FALSE(Shown("AdOffer1"));
  EXPECT_TRUE(Shown("AdOffer1State"));
  // Completing the offer a second time, now by a direct call, must not pay again.
  ads->CompleteOffer();
  EXPECT_EQ(heard["credited"], 1);
  ASSERT_EQ(Click("AdOfferwallClose"), ClickResult::Clicked);
  EXPECT_EQ(ads->screen(), LocalAdService::Screen::None);
}

TEST_F(LocalAdsTest, BannerBelongsToTheSceneThatLoadedIt) {
  Ready();
  ads->LoadBanner(BannerSize::Smart, BannerPosition::Top);
  // A banner that is still loading takes no room, so layouts are not pushed down for an empty
  // strip.
  EXPECT_EQ(ads->CoveredTop(), 0);
  Wait(1.1f);
  EXPECT_EQ(heard["banner"], 1);
  EXPECT_TRUE(Shown("AdBanner"));
  EXPECT_EQ(ads->CoveredTop(), 60);
  // Loading it again (as after every rewarded video) keeps the strip up meanwhile.
  ads->LoadBanner(BannerSize::Smart, BannerPosition::Top);
  t.Frames(1);
  EXPECT_TRUE(Shown("AdBanner"));
  Wait(1.1f);
  EXPECT_EQ(heard["banner"], 2);
  EXPECT_TRUE(Shown("AdBanner"));
  t.game.LoadScene("other");
  t.Frames(1);
  EXPECT_EQ(ads->CoveredTop(), 0);
  EXPECT_FALSE(Shown("AdBanner"));
  // A load that a scene change overtakes never shows.
  ads->LoadBanner(BannerSize::Smart, BannerPosition::Top);
  t.game.LoadScene("plain");
  Wait(1.5f);
  // The count stays at 2 even after 1.5 s, longer than a load takes, so the pending load was
  // dropped and not merely hidden.
  EXPECT_EQ(heard["banner"], 2);
  EXPECT_FALSE(Shown("AdBanner"));
}

// The driving scene as the player gets it: once the banner is up, none of the HUD's buttons sits
// under it, at either window size the game ships screenshots for.
TEST(PadPassesOverUnderBanner, NoButtonIsCovered) {
  test::TestGame t;
  RegisterScenes(t.game.scenes());
  ASSERT_TRUE(t.game.OpenScene("Parking"));
  // Four seconds of frames, which gives the scene time to start and its banner time to load.
  t.Frames(40, 0.1f);
  ASSERT_TRUE(FindVisibleUi(t.scene(), "AdBanner")) << "the banner did not come up";
  GameObject* banner = FindVisibleUi(t.scene(), "AdBanner");
  int checked = 0;
  for (Vec2 screen : {Vec2{1280, 720}, Vec2{1920, 1080}}) {
    Rect strip = ScreenRect(*banner, screen);
    // Screen y grows upward, so a strip along the top edge has its yMax at the window height.
    EXPECT_NEAR(strip.yMax(), screen.y, 0.5f);
    for (GameObject* o : VisibleUi(t.scene())) {
      // rfind with position 0 matches only at the start of the name, which skips the advert's own
      // buttons.
      if (!o->GetComponent<Button>() || o->name.rfind("Ad", 0) == 0) continue;
      Rect r = ScreenRect(*o, screen);
      // A button's upper edge may reach the strip's lower edge but not pass it, give or take half
      // a pixel.
      EXPECT_LE(r.yMax(), strip.y + 0.5f) << o->name << " at " << screen.x;
      ++checked;
    }
  }
  // Keeps the test from passing with nothing compared, for instance if the HUD were hidden.
  EXPECT_GE(checked, 6);  // pause, help and camera at both sizes at least
}

}  // namespace
}  // namespace hy
