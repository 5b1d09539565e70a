/*
 * Ties the remove-adverts button to a stored flag. Awake reads the flag so that Start can hide the
 * button when it is 1; Start also subscribes to offerwall credits, and a credit of whatever
 * content hides the button and stores 1.
 */
#include "monetisation/offerwall.h"

#include "monetisation/monetisation_keys.h"
#include "platform/core/game.h"
#include "platform/core/game_object.h"
#include "platform/prefs/pref_store.h"
#include "platform/services/services.h"

namespace hy {

void offerwall::Awake() {
  noAds = prefs().GetInt(keys::kAdsOff);
}

void offerwall::Start() {
  if (noAds == 1)
    if (GameObject* b = noAdsButton.get()) b->SetActive(false);
  game().services().ads().events.offerwallCredited.Subscribe(
      *this, [this](const std::map<std::string, std::string>& credits) {
        OfferwallAdCreditedEvent(credits);
      });
}

void offerwall::showOfferWallAD() {
  game().services().ads().ShowOfferwall();
}

void offerwall::OfferwallAdCreditedEvent(const std::map<std::string, std::string>&) {
  if (GameObject* b = noAdsButton.get()) b->SetActive(false);
  prefs().SetInt(keys::kAdsOff, 1);
}

}  // namespace hy
