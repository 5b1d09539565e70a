#pragma once

#include <map>
#include <string>

#include "platform/core/component.h"

namespace hy {

// The offerwall button's target: a credit from the offerwall removes adverts for good.
class offerwall : public Component {
 public:
  Ref<GameObject> noAdsButton;
  int noAds = 0;

  void Awake() override;
  void Start() override;
  void showOfferWallAD();
  void OfferwallAdCreditedEvent(const std::map<std::string, std::string>& credits);
};

}  // namespace hy
