#include "monetisation/review_prompts.h"

#include <limits>

#include "monetisation/monetisation_keys.h"
#include "platform/core/game.h"
#include "platform/core/game_object.h"
#include "platform/prefs/pref_store.h"
#include "platform/services/services.h"

namespace hy {

void RManager::Start() {
  int before = prefs().GetInt(keys::kTimesLaunched);
  // A count at the top of the range stays there rather than wrapping to a negative number.
  launchCount = before < std::numeric_limits<int32_t>::max() ? before + 1 : before;
  prefs().SetInt(keys::kTimesLaunched, launchCount);
  Log("the app has been launched " + std::to_string(launchCount) + " times");
  if (launchCount <= 2) return;
  StartCoroutine(RequestReview());
  Log("ReviewRequestSent");
}

Routine RManager::RequestReview() {
  _reviewManager = &game().services().review();
  std::shared_ptr<ReviewOperation> request = _reviewManager->RequestReviewFlow();
  // Plain frame waits: g++ 12 mishandles a temporary awaitable that owns a captured handle.
  while (!request->isDone)
    co_await NextFrame();
  if (request->error != ReviewErrorCode::NoError) co_return;
  _playReviewInfo = request->info;
  std::shared_ptr<ReviewOperation> launch = _reviewManager->LaunchReviewFlow(*_playReviewInfo);
  while (!launch->isDone)
    co_await NextFrame();
  _playReviewInfo.reset();
}

void ratesistem::Start() {
  if (GameObject* panel = ratepanel.get()) panel->SetActive(prefs().GetInt(keys::kRated) != 1);
}

void ratesistem::ratekaydet() {
  prefs().SetInt(keys::kRated, 1);
  game().Persist();
}

}  // namespace hy
