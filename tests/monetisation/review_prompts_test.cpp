/*
 * Checks the review request made when the garage starts and the rating panel of the menu, both
 * steered by values kept in the preferences. The garage scene's manager counts its starts and,
 * from the third on, asks the recording service for a review. The test completes the request and
 * then the launch by hand, running frames after each so that the routine can move on.
 */
#include <gtest/gtest.h>

#include <limits>

#include "monetisation/review_prompts.h"
#include "platform/services/recording_review_service.h"
#include "support/test_game.h"

namespace hy {
namespace {

using Calls = std::vector<std::string>;

struct ReviewPromptTest : ::testing::Test {
  test::TestGame t;
  RecordingReviewService* review = nullptr;
  // Set again by each scene build, so it refers to the newest scene's manager and is null before
  // the first Launch.
  RManager* manager = nullptr;
  void SetUp() override {
    auto fake = std::make_unique<RecordingReviewService>();
    review = fake.get();
    t.services.SetReview(std::move(fake));
    t.game.scenes().Register("garage", [this](Scene& s) {
      manager = s.CreateObject("ReviewPrompt")->AddComponent<RManager>();
    });
  }
  void Launch() {
    ASSERT_TRUE(t.game.OpenScene("garage"));
    t.Frames(2);
  }
};

TEST_F(ReviewPromptTest, TheThirdAndEveryLaterStartRequestsAReview) {
  Launch();
  Launch();
  EXPECT_TRUE(t.game.log().Contains("the app has been launched 1 times"));
  EXPECT_TRUE(t.game.log().Contains("the app has been launched 2 times"));
  EXPECT_TRUE(review->calls.empty());
  EXPECT_FALSE(t.game.log().Contains("ReviewRequestSent"));

  Launch();
  EXPECT_EQ(manager->launchCount, 3);
  EXPECT_EQ(t.prefs.GetInt("TimesLaunched"), 3);
  EXPECT_EQ(review->calls, (Calls{"RequestReviewFlow"}));
  EXPECT_EQ(t.game.log().Count("ReviewRequestSent"), 1u);

  // A failing request ends the routine before the launch.
  RecordingReviewService::Complete(*review->requests.back(), ReviewErrorCode::NoStore);
  t.Frames(3);
  EXPECT_EQ(review->calls, (Calls{"RequestReviewFlow"}));
  EXPECT_FALSE(manager->_playReviewInfo.has_value());

  // The next start tries again; this time the flow runs through with what the request gave.
  Launch();
  EXPECT_EQ(review->calls.size(), 2u);
  // The 7 is an arbitrary marker: it has to come back in the launch call, which proves that the
  // flow passed on is the one the request returned.
  RecordingReviewService::Complete(*review->requests.back(), ReviewErrorCode::NoError, 7);
  t.Frames(2);
  EXPECT_EQ(review->calls.back(), "LaunchReviewFlow 7");
  ASSERT_TRUE(manager->_playReviewInfo.has_value());
  EXPECT_EQ(manager->_playReviewInfo->flow, 7);
  RecordingReviewService::Complete(*review->launches.back());
  t.Frames(2);
  // The stored info is dropped once the launch has completed, as it was after the failed request.
  EXPECT_FALSE(manager->_playReviewInfo.has_value());
}

// One more than the int32 maximum would overflow, so the count has to stay where it is. It is
// still past the third start, so the review is requested as usual.
TEST_F(ReviewPromptTest, ACountAtTheTopOfTheRangeDoesNotWrap) {
  t.prefs.SetInt("TimesLaunched", std::numeric_limits<int32_t>::max());
  Launch();
  EXPECT_EQ(t.prefs.GetInt("TimesLaunched"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(review->calls, (Calls{"RequestReviewFlow"}));
}

TEST(RatingPanel, ShowsUntilTheRateButtonWasPressedAndSavesAtOnce) {
  test::TestGame t;
  ratesistem* rating = nullptr;
  t.game.scenes().Register("menu", [&](Scene& s) {
    GameObject* panel = s.CreateObject("ratepanel");
    rating = panel->AddComponent<ratesistem>();
    // The component sits on the very panel it controls.
    rating->ratepanel = panel;
  });
  auto open = [&] {
    t.game.OpenScene("menu");
    t.Frames(1);
    // The panel may have been hidden at start, and a plain Find is not enough for an inactive
    // object.
    return t.scene().FindIncludingInactive("ratepanel")->activeSelf();
  };
  EXPECT_TRUE(open());
  t.scene().Find("ratepanel")->SetActive(false);  // closed for now: the next start shows it
  EXPECT_TRUE(open());
  // Acts on the component from the latest open(), since each scene build replaces the pointer.
  rating->ratekaydet();
  EXPECT_EQ(t.prefs.GetInt("rate"), 1);
  EXPECT_FALSE(t.prefs.HasUnsavedChanges());
  EXPECT_TRUE(t.scene().Find("ratepanel")->activeSelf());  // the press alone does not hide it
  EXPECT_FALSE(open());
}

}  // namespace
}  // namespace hy
