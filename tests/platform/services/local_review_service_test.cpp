/*
 * Exercises the local review service in its two steps: a request that finishes after some frames
 * and yields an info value, then a launch that takes this value and may open a star dialog. The
 * dialog stops the game clock until it is answered or its scene goes away, and the day it was
 * shown is kept in the preferences to space out later ones. The tests set the date themselves.
 */
#include "platform/services/local_review_service.h"

#include <gtest/gtest.h>

#include "app/ui_access.h"
#include "platform/services/local_ad_service.h"
#include "platform/services/services.h"
#include "platform/ui/ui_query.h"
#include "support/test_game.h"

namespace hy {
namespace {

struct LocalReviewTest : ::testing::Test {
  test::TestGame t;
  LocalReviewService* review = nullptr;
  int day = 20000;
  void SetUp() override {
    review = dynamic_cast<LocalReviewService*>(&t.services.review());
    ASSERT_NE(review, nullptr);
    // The service asks this function for the date, so changing the field moves it to another day
    // without waiting.
    review->today = [this] { return day; };
    t.Open("garage", [](Scene&) {});
  }
  // Runs request and launch as the review prompt does; true when the dialog came up.
  bool Flow() {
    auto request = review->RequestReviewFlow();
    t.Frames(30);
    EXPECT_TRUE(request->isDone);
    if (request->error != ReviewErrorCode::NoError) return false;
    auto launch = review->LaunchReviewFlow(request->info);
    t.Frames(30);
    bool shown = FindVisibleUi(t.scene(), "ReviewDialog") != nullptr;
    if (shown) {
      // The launch stays unfinished while the dialog waits for an answer.
      EXPECT_FALSE(launch->isDone);
      EXPECT_EQ(t.game.time().timeScale, 0);
      EXPECT_EQ(ClickByName(t.scene(), "ReviewStar4"), ClickResult::Clicked);
      EXPECT_EQ(review->lastStars(), 4);
      EXPECT_EQ(t.game.time().timeScale, 1);
    }
    t.Frames(1);
    // Holds on both paths: a launch that is held back by the thirty days also finishes, just
    // without a dialog.
    EXPECT_TRUE(launch->isDone);
    EXPECT_FALSE(FindVisibleUi(t.scene(), "ReviewDialog"));
    return shown;
  }
};

TEST_F(LocalReviewTest, TheDialogShowsAtMostOnceInThirtyDays) {
  struct Step {
    int day;
    // Day 20029 is 29 days after the first showing and too early; 20030 is exactly 30 and allowed.
    // The count then restarts from 20030, so 20031 is refused.
    bool shown;
  } steps[] = {{20000, true}, {20000, false}, {20029, false}, {20030, true}, {20031, false}};
  for (const Step& s : steps) {
    day = s.day;
    EXPECT_EQ(Flow(), s.shown) << "day " << s.day;
  }
  EXPECT_EQ(t.prefs.GetInt(LocalReviewService::kShownDayKey), 20030);
}

TEST_F(LocalReviewTest, AStoredDayAheadOfTheClockDoesNotBlockTheDialog) {
  // 20000 minus this value is far below zero, so a plain check for fewer than 30 days would
  // suppress the dialog for ages.
  t.prefs.SetInt(LocalReviewService::kShownDayKey, 2000000000);
  EXPECT_TRUE(Flow());
}

TEST_F(LocalReviewTest, FailingRequestsEndWithAnErrorAndShowNothing) {
  review->failRequests = true;
  auto request = review->RequestReviewFlow();
  EXPECT_FALSE(request->isDone);
  t.Frames(30);
  ASSERT_TRUE(request->isDone);
  EXPECT_NE(request->error, ReviewErrorCode::NoError);
  // A launch with nothing a request gave is refused too.
  auto launch = review->LaunchReviewFlow({});
  t.Frames(30);
  EXPECT_TRUE(launch->isDone);
  EXPECT_NE(launch->error, ReviewErrorCode::NoError);
  EXPECT_FALSE(FindVisibleUi(t.scene(), "ReviewDialog"));
  // A failed attempt must not use up the thirty days.
  EXPECT_FALSE(t.prefs.HasKey(LocalReviewService::kShownDayKey));
}

TEST_F(LocalReviewTest, ASceneChangeEndsTheFlowAndTheClockRunsAgain) {
  auto request = review->RequestReviewFlow();
  t.Frames(30);
  auto launch = review->LaunchReviewFlow(request->info);
  // With nothing covering the screen the dialog opens inside the launch call, before any frame
  // runs.
  ASSERT_TRUE(FindVisibleUi(t.scene(), "ReviewDialog"));
  t.game.LoadScene("garage");
  t.Frames(2);
  EXPECT_TRUE(launch->isDone);
  EXPECT_EQ(t.game.time().timeScale, 1);
}

// The dialog never stacks on an advert: it waits for the advert to close.
TEST_F(LocalReviewTest, TheDialogWaitsForAnAdvertOnScreen) {
  AdService& ads = t.services.ads();
  ads.Init("KEY", {"interstitial"});
  ads.LoadInterstitial();
  t.Frames(150);
  ads.ShowInterstitial();
  ASSERT_TRUE(ads.CoversScreen());
  auto request = review->RequestReviewFlow();
  t.Frames(30);
  auto launch = review->LaunchReviewFlow(request->info);
  t.Frames(30);
  EXPECT_FALSE(FindVisibleUi(t.scene(), "ReviewDialog"));
  EXPECT_FALSE(launch->isDone);
  // Lets the advert's waiting time run out, so that its close button exists for the click below.
  t.Frames(150);
  ASSERT_EQ(ClickByName(t.scene(), "AdClose"), ClickResult::Clicked);
  t.Frames(1);
  EXPECT_TRUE(FindVisibleUi(t.scene(), "ReviewDialog"));
  EXPECT_EQ(t.game.time().timeScale, 0);
  EXPECT_EQ(ClickByName(t.scene(), "ReviewNotNow"), ClickResult::Clicked);
  // Declining is recorded as 0 stars and completes the launch just as a rating does.
  EXPECT_EQ(review->lastStars(), 0);
  EXPECT_TRUE(launch->isDone);
  EXPECT_EQ(t.game.time().timeScale, 1);
}

}  // namespace
}  // namespace hy
