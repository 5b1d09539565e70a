#pragma once

#include <memory>
#include <optional>

#include "platform/core/component.h"
#include "platform/services/review_service.h"

namespace hy {

// Counts the starts of the scene that carries it and, from the third on, asks the store's review
// flow to show its dialog; how often a dialog really appears is the review service's decision.
class RManager : public Component {
 public:
  ReviewService* _reviewManager = nullptr;
  std::optional<ReviewInfo> _playReviewInfo;
  int launchCount = 0;

  void Start() override;

 private:
  Routine RequestReview();
};

// Shows the game's own rating panel until the player has pressed its rate button once.
class ratesistem : public Component {
 public:
  Ref<GameObject> ratepanel;

  void Start() override;
  void ratekaydet();
};

}  // namespace hy
