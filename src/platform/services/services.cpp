/*
 * Owns the advert and review services, passes them the running game and steps them each frame.
 * Replacing either one attaches the new service to the current game at once.
 */
#include "platform/services/services.h"

#include "platform/services/local_ad_service.h"
#include "platform/services/local_review_service.h"

namespace hy {

Services::Services(ServiceSettings settings)
    : settings_(std::move(settings)),
      ads_(std::make_unique<LocalAdService>()),
      review_(std::make_unique<LocalReviewService>()) {
  // Looks up `ads_` at each call, so an advert service put in later by SetAds is the one asked.
  static_cast<LocalReviewService&>(*review_).screenBusy = [this] { return ads_->CoversScreen(); };
}

Services::~Services() = default;

void Services::SetAds(std::unique_ptr<AdService> ads) {
  ads_ = std::move(ads);
  ads_->Attach(game_);
}

void Services::SetReview(std::unique_ptr<ReviewService> review) {
  review_ = std::move(review);
  review_->Attach(game_);
}

void Services::Attach(Game* game) {
  game_ = game;
  ads_->Attach(game);
  review_->Attach(game);
}

void Services::Frame() {
  // Adverts step first, so a waiting review dialog sees this frame's screen state.
  ads_->Frame();
  review_->Frame();
}

}  // namespace hy
