#pragma once

#include <string>
#include <vector>

namespace hy {

// Settings of the outside world the game points at.
struct ServiceSettings {
  std::string packageIdentifier = "com.brindlecast.haulyard";
  std::string storeHost = "store.example.com";  // the app store's web host
};

// What the game asks of the platform outside the engine: quitting, opening web addresses and
// sharing a text. The front end opens addresses without a shell; headless mode only records.
class Services {
 public:
  explicit Services(ServiceSettings settings = {}) : settings_(std::move(settings)) {}
  virtual ~Services() = default;

  virtual void Quit() { quitRequested_ = true; }
  virtual void OpenURL(const std::string& url) { openedUrls_.push_back(url); }
  virtual void ShareText(const std::string& text) { sharedTexts_.push_back(text); }

  const std::string& packageIdentifier() const { return settings_.packageIdentifier; }
  const std::string& storeHost() const { return settings_.storeHost; }
  ServiceSettings& settings() { return settings_; }

  bool quitRequested() const { return quitRequested_; }
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  const std::vector<std::string>& sharedTexts() const { return sharedTexts_; }

 protected:
  ServiceSettings settings_;
  bool quitRequested_ = false;
  std::vector<std::string> openedUrls_;
  std::vector<std::string> sharedTexts_;
};

}  // namespace hy
