#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/services/review_service.h"

namespace hy {

class GameObject;

// The review flow the game runs on: there is no store on this machine, so a launch shows the
// game's own rating dialog (five stars and "not now"). Like the stores' own flows it rations
// itself: the dialog shows at most once in `quietDays` days, counted in the game's store, and a
// launch inside that time completes without showing anything. Requests and launches complete on
// a later frame; `failRequests` makes every request end with an error, as without a store.
class LocalReviewService : public ReviewService {
 public:
  static constexpr const char* kShownDayKey = "ReviewDialogDay";

  LocalReviewService();
  ~LocalReviewService() override;

  std::shared_ptr<ReviewOperation> RequestReviewFlow() override;
  std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override;
  void Attach(Game* game) override { game_ = game; }
  void Frame() override;

  bool failRequests = false;
  int quietDays = 30;
  float answerSeconds = 0.3f;        // how long a request or a silent launch takes
  std::function<int()> today;        // days since 1970-01-01; the system clock unless set
  std::function<bool()> screenBusy;  // another service covers the screen: the dialog waits
  bool dialogShowing() const;
  int lastStars() const { return lastStars_; }  // 0 for "not now"

  // The player's answer, as the dialog's buttons give it.
  void Answer(int stars);

 private:
  bool MayShow() const;
  void ShowWhenFree();
  void BuildDialog();

  Game* game_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  double now_ = 0;
  struct Pending {
    double at;
    std::shared_ptr<ReviewOperation> op;
    ReviewErrorCode error;
  };
  std::vector<Pending> pending_;
  std::shared_ptr<ReviewOperation> dialogOp_;  // the launch the dialog answers
  Ref<GameObject> dialog_;
  bool dialogWaiting_ = false;  // launched while an advert covered the screen
  float resumeTimeScale_ = 1;
  int lastStars_ = 0;
  int nextFlow_ = 1;
};

}  // namespace hy
