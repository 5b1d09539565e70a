#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/services/ad_service.h"
#include "platform/services/review_service.h"

namespace hy {

class Game;

// Settings of the outside world the game points at. The values live in the game's settings file
// (its "services" section), never in code; a test builds its own.
struct ServiceSettings {
  std::string packageIdentifier;
  std::string storeHost;  // the app store's web host
  // The ad mediation service's application key; the adverts object of every scene passes it on.
  std::string adAppKey;
};

// What the game asks of the platform outside the engine: quitting, opening web addresses and
// sharing a text, the ad mediation service and the store's review flow. The front end opens
// addresses without a shell; headless mode only records. Adverts and reviews run on the game's
// own local stand-ins unless a test puts others in their place.
class Services {
 public:
  explicit Services(ServiceSettings settings = {});
  virtual ~Services();

  virtual void Quit() { quitRequested_ = true; }
  virtual void OpenURL(const std::string& url) { openedUrls_.push_back(url); }
  virtual void ShareText(const std::string& text) { sharedTexts_.push_back(text); }

  const std::string& packageIdentifier() const { return settings_.packageIdentifier; }
  const std::string& storeHost() const { return settings_.storeHost; }
  ServiceSettings& settings() { return settings_; }

  AdService& ads() { return *ads_; }
  const AdService& ads() const { return *ads_; }
  ReviewService& review() { return *review_; }
  // Puts another service in place (a test's recording fake); the game must not have started.
  void SetAds(std::unique_ptr<AdService> ads);
  void SetReview(std::unique_ptr<ReviewService> review);

  // The running game, for services that draw and keep time; null once it is gone.
  void Attach(Game* game);
  // Once a frame, after the game's routines: the services' timers and their screens.
  void Frame();

  bool quitRequested() const { return quitRequested_; }
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  const std::vector<std::string>& sharedTexts() const { return sharedTexts_; }

 protected:
  ServiceSettings settings_;
  bool quitRequested_ = false;
  std::vector<std::string> openedUrls_;
  std::vector<std::string> sharedTexts_;

 private:
  std::unique_ptr<AdService> ads_;
  std::unique_ptr<ReviewService> review_;
  Game* game_ = nullptr;
};

}  // namespace hy
