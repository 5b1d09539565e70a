#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hy::test {

// True when `program` is an executable on PATH.
bool OnPath(const std::string& program);
// This process's environment with the names in `unset` taken out and `set` put in, as
// "NAME=value" lines for a program started from a test.
std::vector<std::string> Environment(const std::map<std::string, std::string>& set,
                                     const std::vector<std::string>& unset);

// A program started in the background with an environment of its own (the test's, with `set`
// added and `unset` taken out), its output going to files. Killed when dropped still running.
class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child();
  // False with the reason when it cannot be started.
  bool Start(const std::vector<std::string>& args, const std::filesystem::path& out,
             const std::filesystem::path& err, const std::map<std::string, std::string>& set,
             const std::vector<std::string>& unset, std::string& error);
  bool running();
  // The exit code (128 + signal for a killed one) once it has ended within `seconds`.
  std::optional<int> Wait(double seconds);
  void Kill();
  // Takes charge of a process started some other way.
  void Adopt(pid_t pid) {
    Kill();
    pid_ = pid;
    code_.reset();
  }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::optional<int> code_;
};

// An X server of the test's own (Xvfb) on a free display it picks itself, gone with the object.
class XServer {
 public:
  // False with the reason when the server did not come up.
  bool Start(const std::filesystem::path& dir, int width, int height, std::string& error);
  const std::string& display() const { return display_; }

 private:
  Child server_;
  std::string display_;
};

// What the game wrote to its --state-file, read back.
struct GameState {
  struct Widget {
    int x = 0, y = 0;  // centre, window pixels from the top-left
    int width = 0, height = 0;
    std::string kind;  // widget, button or button-off
    std::string text;
  };
  struct Truck {
    float x = 0, z = 0, heading = 0, mph = 0;
    int gear = 0;
    bool reverse = false;
    float steer = 0, throttle = 0;
  };
  struct Bay {
    float x = 0, z = 0, heading = 0;
  };
  struct Level {
    int checks = 0, hits = 0;
    bool finished = false, failed = false;
  };
  bool valid = false;
  std::string scene;
  double time = -1;
  std::map<std::string, Widget> widgets;
  std::optional<Truck> truck;
  std::optional<Bay> bay;
  std::optional<Level> level;
  const Widget* Find(const std::string& name) const;
  bool Shows(const std::string& name) const { return Find(name) != nullptr; }
  std::string TextOf(const std::string& name) const;
};
GameState ParseGameState(const std::string& text);

// The game in a window on an X server, driven with xdotool as a player's mouse and keyboard
// would drive it, and watched through its state file. Every wait is for a condition, bounded by
// a generous time, since the run may share the machine with sanitizer builds.
class XPlayer {
 public:
  XPlayer(std::string display, std::filesystem::path stateFile)
      : display_(std::move(display)), stateFile_(std::move(stateFile)) {}
  // Finds the game's window; false when none shows within `seconds`.
  bool FindWindow(double seconds);
  GameState Read() const;
  // Waits until `ok` holds for a fresh state; the last state read goes to `last`.
  bool WaitFor(const std::function<bool(const GameState&)>& ok, double seconds,
               GameState* last = nullptr);
  // Waits for a state written after the one seen now: at least one more frame has run.
  bool NextFrame(double seconds = 30);
  // Clicks the visible button `name` where the game draws it, until `done` holds (a click that
  // lands before the game looks is tried again while the button still shows). False with what
  // was seen when it never did.
  bool Click(const std::string& name, const std::function<bool(const GameState&)>& done,
             std::string& seen, double seconds = 60);
  // Presses the visible button `name` once, where the game draws it, once it takes presses.
  bool Press(const std::string& name, std::string& seen, double seconds = 60);
  // xdotool key names: "w", "Up", "Escape", ...
  bool KeyDown(const std::string& key);
  bool KeyUp(const std::string& key);
  // Presses and releases `key` with at least one frame between, so the game sees it held.
  bool Tap(const std::string& key);
  const std::string& lastError() const { return error_; }

 private:
  bool Xdotool(const std::vector<std::string>& args, std::string* out = nullptr);
  std::string display_;
  std::filesystem::path stateFile_;
  std::string window_;
  std::string error_;
};

// A state as one line of text per fact, for failure messages.
std::string Describe(const GameState& s);

}  // namespace hy::test
