/*
 * Carries out requests to open an address or share text, and holds the short notice shown to the
 * player. Each request goes to the base class first; the browser and the clipboard are used only
 * when windowed_ is set. An address must pass the check before it is logged or handed to xdg-open
 * in a separate process, with the clipboard as the fallback. Outcomes gather as lines in report_
 * until TakeReport empties it, while the notice expires by the clock.
 */
#include "app/window/window_services.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

namespace hy {

namespace {

// The full path of a program on PATH, or "" when there is none.
std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  // An unset PATH falls back to two usual directories; a set but empty one yields no entries and
  // so no program.
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (dir.empty()) continue;
    std::string full = dir + "/" + name;
    if (::access(full.c_str(), X_OK) == 0) return full;
  }
  return "";
}

// Starts `program url` detached: the middle child exits at once so the opener is never our
// zombie, and no shell ever sees the address.
bool Launch(const std::string& program, const std::string& url) {
  const char* argv[] = {program.c_str(), url.c_str(), nullptr};
  pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    // The grandchild becomes the opener. The middle child does not wait for it, so the waitpid
    // below returns without waiting for the browser.
    if (::fork() == 0) {
      ::setsid();
      int null = ::open("/dev/null", O_RDWR);
      if (null >= 0) {
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
      }
      ::execv(argv[0], const_cast<char* const*>(argv));
      ::_exit(127);
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool IsWebAddress(const std::string& url) {
  std::string scheme;
  for (char c : url.substr(0, std::min<size_t>(url.size(), 8)))
    scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string rest;
  if (scheme.rfind("https://", 0) == 0)
    rest = url.substr(8);
  else if (scheme.rfind("http://", 0) == 0)
    rest = url.substr(7);
  else
    return false;
  if (rest.empty() || rest[0] == '/' || rest[0] == '-') return false;
  if (url.size() > 2048) return false;
  // Read as unsigned, bytes from 0x80 up, as in UTF-8 text, pass; as negative signed chars they
  // would fall below 0x20 and be refused.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return false;
  return true;
}

void WindowServices::OpenURL(const std::string& url) {
  Services::OpenURL(url);
  if (!IsWebAddress(url)) {
    report_ += "not opening '" + url + "': only http and https addresses are opened\n";
    return;
  }
  // With this variable set the address is appended to the named file instead of being opened, even
  // without a window.
  if (const char* log = std::getenv("HAULYARD_URL_LOG"); log && *log) {
    std::ofstream(log, std::ios::app) << url << '\n';
    return;
  }
  if (!windowed_) return;
  std::string opener = FindProgram("xdg-open");
  if (opener.empty() || !Launch(opener, url)) {
    // Without a browser to hand it to, the player can still paste the address somewhere.
    SDL_SetClipboardText(url.c_str());
    Notify("No web browser found: the address is on the clipboard");
    report_ += "could not start xdg-open for " + url + "; copied it to the clipboard\n";
    return;
  }
  report_ += "opened " + url + "\n";
}

void WindowServices::ShareText(const std::string& text) {
  Services::ShareText(text);
  if (!windowed_) return;
  if (SDL_SetClipboardText(text.c_str()) == 0)
    Notify("Copied to the clipboard: paste it to share");
  else
    report_ += std::string("could not use the clipboard: ") + SDL_GetError() + "\n";
}

void WindowServices::Notify(const std::string& text, float seconds) {
  notice_ = text;
  noticeSeconds_ = seconds;
  noticeUntil_ = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
}

std::string WindowServices::notice(float& alpha) const {
  alpha = 0;
  if (notice_.empty()) return "";
  float left = std::chrono::duration<float>(noticeUntil_ - Clock::now()).count();
  if (left <= 0) return "";
  // Fades in and out over a fifth of a second each.
  float shown = noticeSeconds_ - left;
  // For a 3 second notice, 0.05 s after the start gives 0.05 / 0.2 + 0.25 = 0.5, and 0.05 s before
  // the end gives 0.25. The added 0.25 keeps the notice from starting fully transparent.
  alpha = std::min({1.0f, left / 0.2f, shown / 0.2f + 0.25f});
  return notice_;
}

std::string WindowServices::TakeReport() {
  return std::exchange(report_, {});
}

}  // namespace hy
