#pragma once

#include <memory>

namespace hy {

class Game;

enum class ReviewErrorCode { NoError = 0, NoStore, NetworkError, InternalError };

// What a successful request hands over for the launch.
struct ReviewInfo {
  int flow = 0;
};

// An asynchronous step of the review flow; `isDone` turns true on a later frame.
struct ReviewOperation {
  bool isDone = false;
  ReviewErrorCode error = ReviewErrorCode::NoError;
  ReviewInfo info;  // meaningful for a request that completed without error
};

// The store's in-app review flow: request, then launch with what the request returned. Whether a
// dialog appears, and how often, is the service's business.
class ReviewService {
 public:
  virtual ~ReviewService() = default;
  virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
  virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;

  virtual void Attach(Game* /*game*/) {}
  virtual void Frame() {}
};

}  // namespace hy
