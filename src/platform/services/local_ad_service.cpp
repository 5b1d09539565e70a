/*
 * Plays an ad mediation service inside the game: adverts are views built in the active scene, and
 * loading is a timer. A call either queues its answer with After or puts up a screen through
 * Cover, and Frame then moves the clocks, runs the due timers and refreshes the screen. screen_
 * says which full-screen advert is up; while one is, the game's time scale is held at 0, and
 * CloseScreen puts the saved one back. Init has to run with a key, and its timer fire, before
 * adverts become ready.
 */
#include "platform/services/local_ad_service.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/services/service_views.h"
#include "platform/ui/back_button.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_group.h"
#include "platform/ui/image.h"
#include "platform/ui/modal.h"
#include "platform/ui/pad_navigation.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace hy {

namespace v = service_views;

namespace {
// Error codes in the range the mediation services use for these failures.
constexpr int kNotInitialised = 508;
constexpr int kNoFill = 509;
constexpr int kNoVideo = 520;
constexpr int kNoOfferwall = 1022;

// Draw orders above every scene canvas (the scenes' overlays sit at 10).
constexpr int kBannerOrder = 90;
// Above the banner's 90, so a full-screen advert or a notice lies over a strip that is already
// showing.
constexpr int kScreenOrder = 100;

}  // namespace

LocalAdService::LocalAdService(LocalAdTiming timing) : timing_(timing) {}

// Buttons live in a scene and can outlast the service. Their handlers look at this flag first, so
// clearing it turns a late press into nothing.
LocalAdService::~LocalAdService() {
  *alive_ = false;
}

// Due times are on now_, which Frame moves, so an action does not run inside the call that queued
// it, even with a wait of 0. With now_ at 10 and a wait of 1.5 it is due at 11.5.
void LocalAdService::After(double seconds, std::function<void()> action) {
  timers_.push_back({now_ + seconds, std::move(action)});
}

// For handlers held by buttons. The flag is tested before `this` is touched, because the scene may
// still hold the button after the service is gone. Timers need no such wrapper: they are kept in
// the service and go with it.
std::function<void()> LocalAdService::Guarded(void (LocalAdService::*action)()) {
  std::weak_ptr<bool> alive = alive_;
  return [this, alive, action] {
    if (auto a = alive.lock(); a && *a) (this->*action)();
  };
}

void LocalAdService::SetMetaData(const std::string& key, const std::string& value) {
  metaData_[key] = value;
}

void LocalAdService::Init(const std::string& appKey, const std::vector<std::string>& adUnits) {
  if (appKey.empty()) {
    // A mediation service without its key never comes up; the game carries on without adverts.
    if (game_) game_->log().Error("ad service: no application key is set; adverts stay off");
    return;
  }
  // The units count as asked for at once, while readiness waits for the timer below. In between,
  // an interstitial load is kept waiting but a banner load is refused.
  for (const std::string& u : adUnits)
    units_.insert(u);
  After(timing_.loadSeconds, [this, adUnits] {
    initialised_ = true;
    for (const std::string& u : adUnits) {
      // A repeated Init does not announce a video that is already on offer, nor offer another
      // while one is playing.
      if (u == ad_units::kRewardedVideo && !videoAvailable_ && screen_ != Screen::RewardedVideo) {
        videoAvailable_ = true;
        events.rewardedVideoAvailabilityChanged.Fire(true);
      }
      if (u == ad_units::kOfferwall) offerwallReady_ = true;
    }
    // Fired last, so that a listener finds the flags above already set.
    events.initializationCompleted.Fire();
  });
}

void LocalAdService::ValidateIntegration() {
  if (!game_) return;
  std::string units;
  for (const std::string& u : units_)
    units += " " + u;
  game_->log().Info("ad service: local house adverts; units asked for:" + units);
}

void LocalAdService::LoadInterstitial() {
  // The failure goes through a timer so that the caller has returned before its listener runs. A
  // listener that simply loads again then makes one try a frame instead of calling itself without
  // end.
  if (!HasUnit(ad_units::kInterstitial)) {
    After(0, [this] {
      events.interstitialLoadFailed.Fire({kNotInitialised, "the interstitial unit is not set up"});
    });
    return;
  }
  // One load at a time: a request made while one is under way or ready starts no timer and gets no
  // event of its own.
  if (interstitialLoading_ || interstitialReady_) return;
  interstitialLoading_ = true;
  After(timing_.loadSeconds, [this] { FinishInterstitialLoad(); });
}

void LocalAdService::FinishInterstitialLoad() {
  // A load asked for before initialisation completes waits for it, as the services queue them.
  if (!initialised_) {
    // interstitialLoading_ stays true through these retries, so further requests do not start a
    // second chain of timers.
    After(timing_.loadSeconds, [this] { FinishInterstitialLoad(); });
    return;
  }
  interstitialLoading_ = false;
  interstitialReady_ = true;
  events.interstitialReady.Fire();
}

bool LocalAdService::IsInterstitialReady() {
  // A negative lastInterstitialAt_ means none has been shown, so the first is not held back. Were
  // the pacing 60 and the last one shown at play time 100, the next could show from 160.
  bool paced = lastInterstitialAt_ < 0 || play_ - lastInterstitialAt_ >= timing_.interstitialPacing;
  return interstitialReady_ && paced && screen_ == Screen::None;
}

void LocalAdService::ShowInterstitial() {
  // A refusal leaves a loaded interstitial in place, so one held back by pacing or by another
  // screen can still show later.
  if (!IsInterstitialReady()) {
    After(0, [this] { events.interstitialShowFailed.Fire({kNoFill, "no interstitial is ready"}); });
    return;
  }
  interstitialReady_ = false;
  // The gap is measured on play_, which stands still while a screen is up, so time spent on the
  // advert does not count towards it.
  lastInterstitialAt_ = play_;
  // Comes before the events, so listeners find the advert up and the time scale already saved.
  Cover(Screen::Interstitial);
  events.interstitialOpened.Fire();
  events.interstitialShowSucceeded.Fire();
}

void LocalAdService::LoadBanner(BannerSize /*size*/, BannerPosition position) {
  // Unlike an interstitial load, a banner asked for before initialisation completes is refused,
  // and the game has to ask again.
  if (!HasUnit(ad_units::kBanner) || !initialised_) {
    After(0, [this] {
      events.bannerLoadFailed.Fire({kNotInitialised, "the banner unit is not set up"});
    });
    return;
  }
  if (bannerShowing() && position == bannerPosition_) {
    // A reload of the strip on screen refreshes it in place rather than blinking it away.
    Ref<GameObject> view = bannerView_;
    After(timing_.loadSeconds, [this, view] {
      // The strip may have been destroyed or replaced during the wait, and then its refresh is not
      // reported. The first test is needed because two empty references would compare equal.
      if (view.get() && view.get() == bannerView_.get()) events.bannerLoaded.Fire();
    });
    return;
  }
  // Set before the build, which takes the strip's edge from it.
  bannerPosition_ = position;
  // The strip is built at once, hidden, in the scene that asked for it, and shows once loaded;
  // a scene change before that drops it with the scene.
  BuildBanner();
  Ref<GameObject> view = bannerView_;
  After(timing_.loadSeconds, [this, view] {
    GameObject* b = view.get();
    // Two requests in quick succession each start a timer, but the second build replaces the first
    // strip. The first timer then finds its strip gone or no longer current and neither shows nor
    // reports it.
    if (!b || b != bannerView_.get()) return;
    b->SetActive(true);
    events.bannerLoaded.Fire();
  });
}

void LocalAdService::ShowRewardedVideo() {
  if (!videoAvailable_ || screen_ != Screen::None) {
    After(0, [this] {
      events.rewardedVideoShowFailed.Fire({kNoVideo, "no rewarded video is available"});
    });
    if (screen_ == Screen::None) Notice("No video is ready yet. Try again in a moment.");
    return;
  }
  // Both flags change before Cover, because the screen it builds is refreshed at once from
  // videoWatched_; a value left from the last video would show this one as already rewarded.
  videoAvailable_ = false;
  videoWatched_ = false;
  Cover(Screen::RewardedVideo);
  events.rewardedVideoAvailabilityChanged.Fire(false);
  events.rewardedVideoOpened.Fire();
}

void LocalAdService::ShowOfferwall() {
  // Showing does not use the offerwall up as it does a video or an interstitial: offerwallReady_
  // stays set, so the wall can be opened again.
  if (!offerwallReady_ || screen_ != Screen::None) {
    After(0, [this] {
      events.offerwallShowFailed.Fire({kNoOfferwall, "the offerwall is not ready"});
    });
    if (screen_ == Screen::None) Notice("Offers are still loading. Try again in a moment.");
    return;
  }
  Cover(Screen::Offerwall);
  events.offerwallOpened.Fire();
}

float LocalAdService::CoveredTop() const {
  // A strip that is still loading is inactive, so it takes no room in the layout until it appears.
  return bannerShowing() && bannerPosition_ == BannerPosition::Top ? timing_.bannerHeight : 0;
}

bool LocalAdService::bannerShowing() const {
  const GameObject* b = bannerView_.get();
  // The scene is compared because a strip left in a scene that is no longer active must not count
  // as showing; LoadBanner then builds a new one in the present scene.
  return b && game_ && &b->scene() == game_->activeScene() && b->activeInHierarchy();
}

// Call it only with no screen up. A second call over a screen would save the advert's own time
// scale of 0 as the one to return to, and the game would stay stopped after closing.
void LocalAdService::Cover(Screen screen) {
  screen_ = screen;
  screenSince_ = now_;
  if (game_) {
    resumeTimeScale_ = game_->time().timeScale;
    game_->time().timeScale = 0;
  }
  // Comes last, as the build picks its view from screen_ and counts from screenSince_.
  BuildScreen();
}

void LocalAdService::CloseScreen() {
  if (screen_ == Screen::None) return;
  // The close button is hidden until this time too; the test keeps the rule for a call that comes
  // another way. With a wait of 5 seconds, a call after 4 changes nothing.
  if (screen_ == Screen::Interstitial && now_ - screenSince_ < timing_.interstitialCloseAfter)
    return;
  // The old screen is remembered and all state put back before the events fire, so a listener may
  // open another advert straight away and Cover will save the game's own time scale.
  Screen was = screen_;
  screen_ = Screen::None;
  // Destroyed through the view's own scene, which need not be the active one.
  if (GameObject* view = screenView_.get()) view->scene().Destroy(view);
  screenView_.reset();
  if (game_) game_->time().timeScale = resumeTimeScale_;
  if (was == Screen::Interstitial) events.interstitialClosed.Fire();
  // Fires for a skipped video as well; the reward is told by rewardedVideoRewarded alone.
  if (was == Screen::RewardedVideo) events.rewardedVideoClosed.Fire();
  if (was == Screen::Offerwall) events.offerwallClosed.Fire();
}

void LocalAdService::CompleteOffer() {
  // Nothing here sets offerDone_ back, so reopening the wall does not credit the offer again. It
  // is set before the event, so a listener that leads back here is turned away too.
  if (screen_ != Screen::Offerwall || offerDone_) return;
  offerDone_ = true;
  events.offerwallCredited.Fire(
      {{"credits", "1"}, {"totalCredits", "1"}, {"totalCreditsFlag", "false"}});
  RefreshScreen();
}

void LocalAdService::Notice(const std::string& text) {
  if (!game_ || !game_->activeScene()) return;
  Scene& s = *game_->activeScene();
  if (GameObject* old = noticeView_.get()) s.Destroy(old);
  GameObject* built = v::Layer(s, "AdNoticeLayer", kScreenOrder, [&](GameObject& o) {
    GameObject* layer = &o;
    GameObject* box =
        v::Box(s, layer->transform, "AdNotice", {0.5f, 0}, {0, 40}, {720, 70}, v::kCard);
    v::Label(s, box->transform, "AdNoticeText", text, {0.5f, 0.5f}, {}, {700, 60}, 28);
  });
  noticeView_ = built;
  // now_ runs on unscaled time, so the notice goes away on time even if the game has its time
  // scale at 0.
  noticeUntil_ = now_ + timing_.noticeSeconds;
}

void LocalAdService::BuildBanner() {
  if (!game_ || !game_->activeScene()) return;
  Scene& s = *game_->activeScene();
  if (GameObject* old = bannerView_.get()) s.Destroy(old);
  GameObject* built = v::Layer(s, "AdBannerLayer", kBannerOrder, [&](GameObject& o) {
    GameObject* layer = &o;
    layer->SetActive(false);
    bool top = bannerPosition_ == BannerPosition::Top;
    GameObject* strip = s.CreateObject("AdBanner", &layer->transform);
    auto* rt = strip->AddComponent<RectTransform>();
    // Anchors, pivot and edge agree: the strip spans the full width and grows inward from the top
    // or bottom, so its whole height stays on screen.
    rt->anchorMin = {0, top ? 1.0f : 0.0f};
    rt->anchorMax = {1, top ? 1.0f : 0.0f};
    rt->pivot = {0.5f, top ? 1.0f : 0.0f};
    rt->sizeDelta = {0, timing_.bannerHeight};
    strip->AddComponent<Image>()->color = {0.06f, 0.08f, 0.11f, 0.97f};
    auto* press = strip->AddComponent<Button>();
    // A banner is no stop on the pad's way round a screen, nor a reason to stop driving.
    strip->AddComponent<PadPassesOver>();
    std::weak_ptr<bool> alive = alive_;
    press->onClick.AddListener([this, alive] {
      if (auto a = alive.lock(); a && *a) events.bannerClicked.Fire();
    });
    v::Box(s, strip->transform, "AdBannerTag", {0, 0.5f}, {12, 0}, {46, 30}, v::kAccent);
    v::Label(s, strip->transform, "AdBannerTagText", "AD", {0, 0.5f}, {12, 0}, {46, 30}, 20,
             TextAnchor::MiddleCenter, v::kDarkText);
    Text* text = v::Label(s, strip->transform, "AdBannerText",
                          "HAULYARD  |  Nine paints, new rims and horns are waiting in your garage",
                          {0.5f, 0.5f}, {}, {}, 26);
    // Between the tag and the strip's right end, however wide the screen.
    auto* textRect = text->gameObject().GetComponent<RectTransform>();
    textRect->anchorMin = {0, 0};
    textRect->anchorMax = {1, 1};
    textRect->pivot = {0.5f, 0.5f};
    // The text is 82 narrower than the strip and its centre sits 29 to the right, so it runs from
    // 70, past the tag's end at 58, to 12 short of the right end.
    textRect->sizeDelta = {-(70 + 12), -10};
    textRect->anchoredPosition = {(70 - 12) / 2.0f, 0};
  });
  bannerView_ = built;
}

void LocalAdService::BuildScreen() {
  // With no scene to build in, screen_ stays set, and ScreenFrame tries again on each frame until
  // there is one.
  if (!game_ || !game_->activeScene() || screen_ == Screen::None) return;
  Scene& s = *game_->activeScene();
  GameObject* built = v::Layer(s, "AdScreen", kScreenOrder, [&](GameObject& o) {
    GameObject* layer = &o;
    layer->AddComponent<FocusGroup>();
    GameObject* shade = v::FullBox(s, layer->transform, "AdShade", v::kShade);
    // Nothing under the advert answers while it shows, not even a press by name.
    shade->AddComponent<Modal>();
    // Nothing under the advert answers while it shows, not even a press by name.
    shade->AddComponent<Modal>();
    Transform& root = shade->transform;
    std::function<void()> close = Guarded(&LocalAdService::CloseScreen);
    switch (screen_) {
      case Screen::Interstitial: {
        GameObject* card = v::Box(s, root, "AdInterstitial", {0.5f, 0.5f}, {}, {1040, 600},
                                  {0.16f, 0.21f, 0.3f, 1});
        Transform& c = card->transform;
        v::Box(s, c, "AdArt", {0, 0.5f}, {30, 0}, {440, 540}, {0.96f, 0.62f, 0.11f, 1});
        v::Box(s, c, "AdArtBay", {0, 0.5f}, {90, -60}, {320, 200}, {0.1f, 0.1f, 0.12f, 1});
        v::Box(s, c, "AdArtTruck", {0, 0.5f}, {150, -40}, {200, 110}, {0.75f, 0.15f, 0.12f, 1});
        v::Label(s, c, "AdArtTitle", "HAULYARD", {0, 0.5f}, {30, 170}, {440, 90}, 64,
                 TextAnchor::MiddleCenter, v::kDarkText)
            ->bold = true;
        v::Label(s, c, "AdHeadline", "Your truck. Your colours.", {1, 1}, {-30, -50}, {520, 60}, 36,
                 TextAnchor::MiddleLeft, v::kAccent)
            ->bold = true;
        v::Label(s, c, "AdBody",
                 "Nine paints, new rims, horns,\nguards and roof lights wait\nin your garage.\n\n"
                 "Tune the engine, the speed\nand the brakes, then back it\ninto the next bay.",
                 {1, 1}, {-30, -130}, {520, 320}, 28, TextAnchor::UpperLeft);
        v::Label(s, c, "AdSponsor", "A HOUSE ADVERT OF HAULYARD", {1, 0}, {-30, 30}, {520, 40}, 20,
                 TextAnchor::MiddleLeft, {0.7f, 0.74f, 0.8f, 1});
        // Shares its corner with the X below; RefreshScreen shows the countdown until the advert
        // may be closed, then the X.
        countdown_ = v::Label(s, root, "AdCloseCountdown", "", {1, 1}, {-30, -30}, {220, 50}, 26,
                              TextAnchor::MiddleRight);
        closeButton_ =
            &v::PushButton(s, root, "AdClose", "X", {1, 1}, {-30, -30}, {70, 70}, close, v::kQuiet)
                 ->gameObject();
        closeButton_->AddComponent<BackButton>();  // the back key closes it too
        break;
      }
      case Screen::RewardedVideo: {
        GameObject* card =
            v::Box(s, root, "AdVideo", {0.5f, 0.5f}, {0, 20}, {960, 540}, {0.05f, 0.06f, 0.08f, 1});
        Transform& c = card->transform;
        v::Box(s, c, "AdVideoRoad", {0.5f, 0}, {0, 0}, {960, 200}, {0.2f, 0.21f, 0.24f, 1});
        // The start of -300 here and the bar's width of 960 below are repeated in RefreshScreen,
        // so change them together.
        videoTruck_ = v::Box(s, c, "AdVideoTruck", {0.5f, 0}, {-300, 150}, {260, 130},
                             {0.96f, 0.62f, 0.11f, 1});
        v::Label(s, c, "AdVideoTitle", "SPONSORED VIDEO  |  A day in the yard", {0, 1}, {24, -24},
                 {600, 50}, 30, TextAnchor::MiddleLeft);
        countdown_ = v::Label(s, c, "AdVideoCountdown", "", {1, 1}, {-24, -24}, {300, 50}, 30,
                              TextAnchor::MiddleRight, v::kAccent);
        GameObject* bar = v::Box(s, c, "AdVideoBar", {0, 0}, {0, 0}, {960, 12}, v::kQuiet);
        progress_ =
            v::Box(s, bar->transform, "AdVideoProgress", {0, 0}, {0, 0}, {960, 12}, v::kAccent);
        // Skip and close run the same handler. RefreshScreen shows skip until the video is watched
        // and close from then on.
        skipButton_ = &v::PushButton(s, root, "AdVideoSkip", "SKIP (NO REWARD)", {0.5f, 0},
                                     {-200, 30}, {360, 70}, close, v::kQuiet)
                           ->gameObject();
        skipButton_->AddComponent<BackButton>();
        closeButton_ = &v::PushButton(s, root, "AdVideoClose", "CLOSE: REWARD EARNED", {0.5f, 0},
                                      {200, 30}, {400, 70}, close)
                            ->gameObject();
        closeButton_->AddComponent<BackButton>();
        break;
      }
      case Screen::Offerwall: {
        GameObject* card = v::Box(s, root, "AdOfferwall", {0.5f, 0.5f}, {}, {900, 560}, v::kCard);
        Transform& c = card->transform;
        v::Label(s, c, "AdOfferwallTitle", "EARN A REWARD: ADVERTS OFF FOR GOOD", {0.5f, 1},
                 {0, -24}, {860, 60}, 36, TextAnchor::MiddleCenter, v::kAccent)
            ->bold = true;
        struct Task {
          const char* name;
          const char* text;
          bool credits;
        };
        // Just one offer has credits set, and offerButton_ and offerState_ hold one object each. A
        // second such row would overwrite them, and RefreshScreen would no longer reach the first.
        const Task tasks[] = {
            {"AdOffer1", "Answer two questions about your favourite truck", true},
            {"AdOffer2", "Share your best parking time with a friend", false},
            {"AdOffer3", "Follow the yard news", false},
        };
        for (int i = 0; i < 3; ++i) {
          // Rows start at -110, -220 and -330; at 96 high they leave a gap of 14.
          float y = -110.0f - 110.0f * static_cast<float>(i);
          GameObject* row = v::Box(s, c, std::string(tasks[i].name) + "Row", {0.5f, 1}, {0, y},
                                   {840, 96}, {0.19f, 0.24f, 0.33f, 1});
          v::Label(s, row->transform, std::string(tasks[i].name) + "Text", tasks[i].text, {0, 0.5f},
                   {20, 0}, {560, 80}, 26, TextAnchor::MiddleLeft);
          if (tasks[i].credits) {
            Button* b = v::PushButton(s, row->transform, tasks[i].name, "DO IT", {1, 0.5f},
                                      {-16, 0}, {200, 70}, Guarded(&LocalAdService::CompleteOffer));
            offerButton_ = &b->gameObject();
            offerState_ =
                v::Label(s, row->transform, std::string(tasks[i].name) + "State", "DONE", {1, 0.5f},
                         {-16, 0}, {200, 70}, 30, TextAnchor::MiddleCenter, v::kAccent);
          } else {
            v::Label(s, row->transform, std::string(tasks[i].name) + "State", "NEEDS A CONNECTION",
                     {1, 0.5f}, {-16, 0}, {240, 70}, 20, TextAnchor::MiddleCenter,
                     {0.7f, 0.74f, 0.8f, 1});
          }
        }
        closeButton_ = &v::PushButton(s, c, "AdOfferwallClose", "CLOSE", {0.5f, 0}, {0, 24},
                                      {260, 70}, close, v::kQuiet)
                            ->gameObject();
        closeButton_->AddComponent<BackButton>();
        break;
      }
      case Screen::None:
        break;
    }
  });
  screenView_ = built;
  // Brings the new widgets to the present state at once, so a screen rebuilt in another scene goes
  // on from the time already shown.
  RefreshScreen();
}

void LocalAdService::RefreshScreen() {
  double shown = now_ - screenSince_;
  switch (screen_) {
    case Screen::Interstitial: {
      bool closable = shown >= timing_.interstitialCloseAfter;
      if (GameObject* b = closeButton_.get()) b->SetActive(closable);
      if (Text* t = countdown_.get()) {
        // Rounded up: with a wait of 3 seconds and 1.2 shown, 1.8 is left and the label reads 2.
        int left = static_cast<int>(std::ceil(timing_.interstitialCloseAfter - shown));
        t->gameObject().SetActive(!closable);
        t->text = "Close in " + std::to_string(std::max(left, 1));
      }
      break;
    }
    case Screen::RewardedVideo: {
      if (GameObject* b = closeButton_.get()) b->SetActive(videoWatched_);
      if (GameObject* b = skipButton_.get()) b->SetActive(!videoWatched_);
      // The floor keeps a length of 0 from dividing by zero. Halfway through, done is 0.5, the bar
      // is 480 wide and the truck stands at 0.
      float length = std::max(timing_.rewardedVideoSeconds, 0.01f);
      float done = std::clamp(static_cast<float>(shown) / length, 0.0f, 1.0f);
      if (GameObject* p = progress_.get())
        if (auto* rt = p->GetComponent<RectTransform>()) rt->sizeDelta.x = 960 * done;
      // The "video": a truck pulling across the yard as it plays.
      if (GameObject* truck = videoTruck_.get())
        if (auto* rt = truck->GetComponent<RectTransform>())
          rt->anchoredPosition.x = -300 + 600 * done;
      if (Text* t = countdown_.get()) {
        int left = static_cast<int>(std::ceil(timing_.rewardedVideoSeconds - shown));
        t->text = videoWatched_ ? "Reward earned" : "Reward in " + std::to_string(left);
      }
      break;
    }
    case Screen::Offerwall:
      if (GameObject* b = offerButton_.get()) b->SetActive(!offerDone_);
      if (Text* t = offerState_.get()) t->gameObject().SetActive(offerDone_);
      break;
    case Screen::None:
      break;
  }
}

void LocalAdService::Frame() {
  // While paused no clock moves, so loads, countdowns and pacing all wait.
  if (!game_ || paused_) return;
  // Unscaled, because an advert holds the time scale at 0 and would otherwise stop its own
  // countdown.
  float dt = game_->time().unscaledDeltaTime;
  now_ += dt;
  if (screen_ == Screen::None) play_ += dt;
  // Most frames have no timer due (or none at all), no screen up and no notice: then the frame
  // is the clocks and three looks.
  if (!timers_.empty()) RunDueTimers();
  // Looked at after the timers, since their actions may have opened or closed a screen.
  if (screen_ != Screen::None) ScreenFrame();
  if (GameObject* n = noticeView_.get(); n && now_ >= noticeUntil_) {
    n->scene().Destroy(n);
    noticeView_.reset();
  }
}

// Timers due now, in the order they were set; their actions may set new ones.
[[gnu::noinline]] void LocalAdService::RunDueTimers() {
  // The small allowance lets a timer run when summed frame times fall short of its due time only
  // by rounding.
  auto waits = [&](const Timer& t) { return t.at > now_ + 1e-9; };
  if (std::all_of(timers_.begin(), timers_.end(), waits)) return;
  std::vector<Timer> due;
  // Waiting timers go to the front and due ones to the back, each group keeping its order. The due
  // ones are moved out before running because an action may call After, which can reallocate
  // timers_ under a loop. What it adds waits for a later frame.
  auto split = std::stable_partition(timers_.begin(), timers_.end(), waits);
  due.assign(std::make_move_iterator(split), std::make_move_iterator(timers_.end()));
  timers_.erase(split, timers_.end());
  for (Timer& t : due)
    t.action();
}

[[gnu::noinline]] void LocalAdService::ScreenFrame() {
  // A scene that loaded under the advert gets the screen too, and starts paused under it.
  if (!screenView_.get() || &screenView_.get()->scene() != game_->activeScene()) BuildScreen();
  // Set on each frame, not just in Cover, so that a change made by the game under the advert does
  // not last.
  game_->time().timeScale = 0;
  if (screen_ == Screen::RewardedVideo && !videoWatched_ &&
      now_ - screenSince_ >= timing_.rewardedVideoSeconds) {
    // Set before the event, so the reward fires once for a showing.
    videoWatched_ = true;
    events.rewardedVideoRewarded.Fire();
  }
  // A reward listener may have closed the screen by now; screen_ is then None and the refresh does
  // nothing.
  RefreshScreen();
}

}  // namespace hy
