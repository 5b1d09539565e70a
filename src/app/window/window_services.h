#pragma once

#include <chrono>
#include <string>

#include "platform/services/services.h"

namespace hy {

// True for an address worth handing to a browser: http or https, a host, and no spaces or
// control characters that could make it mean something else to the program that opens it.
bool IsWebAddress(const std::string& url);

// The platform services of the desktop game: web addresses open in the desktop's browser (through
// xdg-open, started directly, never through a shell) and a shared text goes to the clipboard with
// a short notice on screen. Setting HAULYARD_URL_LOG=FILE makes it append each address to FILE
// instead of starting a browser, which is how the window tests see a button's effect.
class WindowServices : public Services {
 public:
  using Services::Services;

  void OpenURL(const std::string& url) override;
  void ShareText(const std::string& text) override;

  // Only with a window is there a desktop to open a browser or a clipboard on.
  void SetWindowed(bool on) { windowed_ = on; }

  // The notice to show now, with its opacity as it fades; empty when there is none.
  std::string notice(float& alpha) const;
  void Notify(const std::string& text, float seconds = 2.5f);

  // Lines for the game's log, taken once each (what was opened, why something was not).
  std::string TakeReport();

 private:
  using Clock = std::chrono::steady_clock;
  bool windowed_ = false;
  std::string notice_;
  Clock::time_point noticeUntil_{};
  float noticeSeconds_ = 0;
  std::string report_;
};

}  // namespace hy
