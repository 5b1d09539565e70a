/*
 * Runs an in-game review flow in two steps: a request hands out a numbered flow, and a launch with
 * that number either opens a rating dialog or completes quietly. Operations that need no dialog
 * queue up with a due time, and Frame finishes them against a clock of unscaled time. A launch
 * that may show its dialog stays open while it waits and while the dialog is up, until Answer
 * completes it.
 */
#include "platform/services/local_review_service.h"

#include <chrono>

#include "platform/core/game.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/prefs/pref_store.h"
#include "platform/services/service_views.h"
#include "platform/ui/back_button.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_group.h"
#include "platform/ui/modal.h"
#include "platform/ui/text.h"

namespace hy {

namespace v = service_views;

LocalReviewService::LocalReviewService()
    : today([] {
        using namespace std::chrono;
        // The cast drops the part day, so the number changes at midnight UTC: 36 hours after the
        // epoch is day 1.
        return static_cast<int>(
            duration_cast<days>(system_clock::now().time_since_epoch()).count());
      }) {}

// The dialog's buttons capture a plain pointer to this service and can outlast it in the scene;
// they check this flag before using it.
LocalReviewService::~LocalReviewService() {
  *alive_ = false;
}

std::shared_ptr<ReviewOperation> LocalReviewService::RequestReviewFlow() {
  auto op = std::make_shared<ReviewOperation>();
  // A failed request keeps flow 0, which LaunchReviewFlow turns down; real flows count up from 1.
  ReviewErrorCode error = failRequests ? ReviewErrorCode::NoStore : ReviewErrorCode::NoError;
  if (error == ReviewErrorCode::NoError) op->info.flow = nextFlow_++;
  pending_.push_back({now_ + answerSeconds, op, error});
  return op;
}

bool LocalReviewService::MayShow() const {
  if (!game_ || !game_->activeScene()) return false;
  const PrefStore& prefs = game_->prefs();
  if (!prefs.HasKey(kShownDayKey)) return true;
  int shown = prefs.GetInt(kShownDayKey);
  int day = today();
  // A day ahead of today is a clock that was turned back or a damaged value: it must not keep
  // the dialog away for years, so it counts as never shown.
  if (shown > day) return true;
  // With 30 quiet days and a dialog shown on day 100, day 129 gives 29 and is refused, while day
  // 130 is allowed.
  return day - shown >= quietDays;
}

std::shared_ptr<ReviewOperation> LocalReviewService::LaunchReviewFlow(const ReviewInfo& info) {
  auto op = std::make_shared<ReviewOperation>();
  if (info.flow <= 0) {
    pending_.push_back({now_ + answerSeconds, op, ReviewErrorCode::InternalError});
    return op;
  }
  // A second launch during an open one, or one inside the quiet time, still ends with NoError, so
  // the caller cannot tell that no dialog appeared.
  if (dialogOp_ || !MayShow()) {
    pending_.push_back({now_ + answerSeconds, op, ReviewErrorCode::NoError});
    return op;
  }
  dialogOp_ = op;
  // An advert on screen goes first; the dialog follows once it has closed.
  dialogWaiting_ = true;
  ShowWhenFree();
  return op;
}

bool LocalReviewService::dialogShowing() const {
  return dialog_.get() != nullptr;
}

void LocalReviewService::ShowWhenFree() {
  if (!dialogWaiting_ || !game_ || !game_->activeScene() || (screenBusy && screenBusy())) return;
  dialogWaiting_ = false;
  // The day is stored when the dialog appears, not when it is answered, so "not now" or a scene
  // change starts the quiet time too. The time scale must be saved before BuildDialog sets it to
  // 0.
  game_->prefs().SetInt(kShownDayKey, today());
  resumeTimeScale_ = game_->time().timeScale;
  BuildDialog();
}

void LocalReviewService::BuildDialog() {
  Scene& s = *game_->activeScene();
  game_->time().timeScale = 0;
  GameObject* built = v::Layer(s, "ReviewLayer", 100, [&](GameObject& o) {
    GameObject* layer = &o;
    layer->AddComponent<FocusGroup>();
    GameObject* shade = v::FullBox(s, layer->transform, "ReviewShade", {0, 0, 0, 0.6f});
    shade->AddComponent<Modal>();
    shade->AddComponent<Modal>();
    GameObject* card =
        v::Box(s, shade->transform, "ReviewDialog", {0.5f, 0.5f}, {}, {660, 360}, v::kCard);
    Transform& c = card->transform;
    v::Label(s, c, "ReviewTitle", "Enjoying Haulyard?", {0.5f, 1}, {0, -30}, {600, 60}, 40,
             TextAnchor::MiddleCenter, v::kAccent)
        ->bold = true;
    v::Label(s, c, "ReviewQuestion", "Tap a star to rate it. It only takes a moment.", {0.5f, 1},
             {0, -95}, {600, 40}, 26);
    std::weak_ptr<bool> alive = alive_;
    for (int i = 1; i <= 5; ++i)
      v::PushButton(s, c, "ReviewStar" + std::to_string(i), std::to_string(i), {0.5f, 0.5f},
                    {(static_cast<float>(i) - 3) * 100.0f, -10}, {84, 84}, [this, alive, i] {
                      if (auto a = alive.lock(); a && *a) Answer(i);
                    });
    Button* notNow = v::PushButton(
        s, c, "ReviewNotNow", "NOT NOW", {0.5f, 0}, {0, 24}, {240, 64},
        [this, alive] {
          if (auto a = alive.lock(); a && *a) Answer(0);
        },
        v::kQuiet);
    notNow->gameObject().AddComponent<BackButton>();
  });
  dialog_ = built;
}

void LocalReviewService::Answer(int stars) {
  // The first answer clears the operation, so a second press changes nothing.
  if (!dialogOp_) return;
  lastStars_ = stars;
  if (GameObject* d = dialog_.get()) d->scene().Destroy(d);
  dialog_.reset();
  if (game_) game_->time().timeScale = resumeTimeScale_;
  dialogOp_->isDone = true;
  dialogOp_.reset();
}

void LocalReviewService::Frame() {
  if (!game_) return;
  now_ += game_->time().unscaledDeltaTime;
  if (!pending_.empty()) {
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
      if (it->at <= now_ + 1e-9) {
        due.push_back(*it);
        it = pending_.erase(it);
      } else {
        ++it;
      }
    }
    for (Pending& p : due) {
      p.op->error = p.error;
      p.op->isDone = true;
    }
  }
  if (dialogWaiting_) ShowWhenFree();
  // A scene change takes the dialog with it: the flow has ended without an answer.
  if (dialogOp_ && !dialogWaiting_ && !dialog_.get()) Answer(0);
  // Repeated each frame so that a time scale set elsewhere cannot restart play behind the dialog;
  // Answer puts the saved scale back.
  if (dialogOp_ && !dialogWaiting_) game_->time().timeScale = 0;
}

}  // namespace hy
