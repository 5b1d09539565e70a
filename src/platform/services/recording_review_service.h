#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/services/review_service.h"

namespace hy {

// A review service for tests: it records "RequestReviewFlow" and "LaunchReviewFlow" and leaves
// every operation pending until the test completes it.
class RecordingReviewService : public ReviewService {
 public:
  std::vector<std::string> calls;
  std::vector<std::shared_ptr<ReviewOperation>> requests, launches;

  std::shared_ptr<ReviewOperation> RequestReviewFlow() override {
    calls.push_back("RequestReviewFlow");
    requests.push_back(std::make_shared<ReviewOperation>());
    return requests.back();
  }
  std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override {
    calls.push_back("LaunchReviewFlow " + std::to_string(info.flow));
    launches.push_back(std::make_shared<ReviewOperation>());
    return launches.back();
  }

  static void Complete(ReviewOperation& op, ReviewErrorCode error = ReviewErrorCode::NoError,
                       int flow = 1) {
    op.error = error;
    op.info.flow = flow;
    op.isDone = true;
  }
};

}  // namespace hy
