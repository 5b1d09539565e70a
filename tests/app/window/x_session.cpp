/*
 * Starts and stops child processes, among them a private X server, and plays the game through
 * them: xdotool sends the mouse and keys, and a state file tells what came of it. XServer::Start
 * comes first, since it yields the display name that xdotool needs, and FindWindow must succeed
 * before Press or Click, which aim at the window id it stores. The player's waits poll the state
 * file through Read and ParseGameState until a condition holds or a steady-clock deadline passes.
 */
#include "x_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace hy::test {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Starts `args` with the given file actions; the pid, or -1.
pid_t SpawnWith(const std::vector<std::string>& args, posix_spawn_file_actions_t* actions,
                const std::vector<std::string>& envText) {
  // posix_spawnp wants writable char pointers, so the strings are copied. The pointer arrays refer
  // into these copies, which must not change until the call returns.
  std::vector<std::string> argCopy = args, envCopy = envText;
  std::vector<char*> argv, envp;
  for (auto& a : argCopy)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : envCopy)
    envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  // A bare name such as xdotool is looked up on PATH. args must hold at least the program name.
  if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), envp.data()) != 0) return -1;
  return pid;
}

}  // namespace

// Builds the child's environment from a copy, leaving the test's own untouched. Names are removed
// before others are set, so a name in both lists ends up set.
std::vector<std::string> Environment(const std::map<std::string, std::string>& set,
                                     const std::vector<std::string>& unset) {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string kv = *e;
    size_t eq = kv.find('=');
    // Splits at the first '=' only: "A=b=c" gives the name A and the value "b=c".
    if (eq != std::string::npos) env[kv.substr(0, eq)] = kv.substr(eq + 1);
  }
  for (const auto& name : unset)
    env.erase(name);
  for (const auto& [k, v] : set)
    env[k] = v;
  std::vector<std::string> out;
  for (const auto& [k, v] : env)
    out.push_back(k + "=" + v);
  return out;
}

// Empty PATH entries are skipped, and an unset PATH finds nothing.
bool OnPath(const std::string& program) {
  std::stringstream dirs(std::getenv("PATH") ? std::getenv("PATH") : "");
  for (std::string d; std::getline(dirs, d, ':');)
    if (!d.empty() && ::access((d + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

Child::~Child() {
  Kill();
}

// True means the process was spawned, not that it did its work; Wait tells that. Both output files
// are emptied first, and standard input is /dev/null, so a child that reads gets end of file at
// once. error is written only on failure.
bool Child::Start(const std::vector<std::string>& args, const fs::path& out, const fs::path& err,
                  const std::map<std::string, std::string>& set,
                  const std::vector<std::string>& unset, std::string& error) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_ = SpawnWith(args, &actions, Environment(set, unset));
  posix_spawn_file_actions_destroy(&actions);
  // Forgets the exit code of an earlier child, which Wait would otherwise return for this one.
  code_.reset();
  if (pid_ < 0) error = "cannot start " + args[0];
  return pid_ > 0;
}

// Wait(0) also reaps a child that has ended and keeps its code, so a later Wait still returns it.
bool Child::running() {
  return pid_ > 0 && !Wait(0);
}

// Gives the exit code, or nothing if the child still runs at the deadline or was never started.
// The child is checked before the clock, so 0 seconds is a single poll.
std::optional<int> Child::Wait(double seconds) {
  if (code_ || pid_ <= 0) return code_;
  auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      // Death by a signal is reported as shells do it: SIGKILL, 9, gives 137.
      code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return code_;
    }
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void Child::Kill() {
  // Once the code is known the pid has been reaped and may belong to another process, so it must
  // not be signalled.
  if (pid_ <= 0 || code_) return;
  ::kill(pid_, SIGTERM);
  // SIGTERM gets 5 s to work before SIGKILL, which cannot be ignored.
  if (!Wait(5)) {
    ::kill(pid_, SIGKILL);
    Wait(10);
  }
}

bool XServer::Start(const fs::path& dir, int width, int height, std::string& error) {
  // Xvfb writes the display it found free to a pipe: no guessing of display numbers, which
  // other test runs on the machine may hold.
  int pipeFd[2];
  if (::pipe(pipeFd) != 0) {
    error = "no pipe";
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, pipeFd[0]);
  // Descriptor 3 is the number handed to -displayfd below.
  posix_spawn_file_actions_adddup2(&actions, pipeFd[1], 3);
  posix_spawn_file_actions_addopen(&actions, 1, (dir / "xvfb.log").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Must follow the opening of 1, so that errors land in the same log.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<std::string> args{
      "Xvfb",      "-displayfd", "3",
      "-screen",   "0",          std::to_string(width) + "x" + std::to_string(height) + "x24",
      "-nolisten", "tcp",        "-noreset"};
  pid_t pid = SpawnWith(args, &actions, Environment({}, {}));
  // The parent closes its own writing end next; otherwise read() would never see end of file if
  // Xvfb died early, and the loop would run its full 60 s.
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFd[1]);
  if (pid < 0) {
    ::close(pipeFd[0]);
    error = "cannot start Xvfb";
    return false;
  }
  server_.Adopt(pid);  // stopped with the test, whatever happens
  std::string number;
  auto deadline = Clock::now() + std::chrono::seconds(60);
  pollfd p{pipeFd[0], POLLIN, 0};
  // The number may arrive in pieces, and only the newline proves it whole. The 200 ms poll lets
  // the deadline be checked while nothing comes.
  while (number.find('\n') == std::string::npos && Clock::now() < deadline) {
    if (::poll(&p, 1, 200) > 0) {
      char buf[32];
      ssize_t n = ::read(pipeFd[0], buf, sizeof buf);
      if (n <= 0) break;
      number.append(buf, static_cast<size_t>(n));
    }
  }
  ::close(pipeFd[0]);
  if (number.find('\n') == std::string::npos) {
    server_.Kill();
    error = "Xvfb named no display: " + Slurp(dir / "xvfb.log");
    return false;
  }
  // "99\n" becomes ":99".
  display_ = ":" + number.substr(0, number.find('\n'));
  return true;
}

const GameState::Widget* GameState::Find(const std::string& name) const {
  auto it = widgets.find(name);
  return it == widgets.end() ? nullptr : &it->second;
}

// A missing widget and one without text both give an empty string.
std::string GameState::TextOf(const std::string& name) const {
  const Widget* w = Find(name);
  return w ? w->text : "";
}

// The first word of each line picks its kind, and unknown kinds are ignored. Truck, bay and level
// are stored only if all their fields were read, so a cut-off line leaves them unset.
GameState ParseGameState(const std::string& text) {
  GameState s;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    std::string what;
    in >> what;
    if (what == "scene") {
      in >> s.scene;
      s.valid = true;
    } else if (what == "time") {
      in >> s.time;
    } else if (what == "widget") {
      std::string name;
      GameState::Widget w;
      in >> name >> w.x >> w.y >> w.width >> w.height >> w.kind;
      // The text is taken from the raw line, as reading it with >> would stop at the first space.
      size_t open = line.find('"');
      if (open != std::string::npos)
        for (size_t i = open + 1; i < line.size() && line[i] != '"'; ++i) {
          // A backslash followed by n gives a newline; before another character it gives that
          // character, so an escaped quote does not end the text.
          if (line[i] == '\\' && i + 1 < line.size()) {
            ++i;
            w.text += line[i] == 'n' ? '\n' : line[i];
          } else {
            w.text += line[i];
          }
        }
      // If a name repeats, emplace keeps the first widget.
      if (in) s.widgets.emplace(name, w);
    } else if (what == "truck") {
      GameState::Truck t;
      std::string way;
      in >> t.x >> t.z >> t.heading >> t.mph >> t.gear >> way >> t.steer >> t.throttle;
      t.reverse = way == "reverse";
      if (in) s.truck = t;
    } else if (what == "bay") {
      GameState::Bay b;
      in >> b.x >> b.z >> b.heading;
      if (in) s.bay = b;
    } else if (what == "level") {
      GameState::Level l;
      // Swallows the label before each number; the labels are not checked.
      std::string k;
      int finished = 0, failed = 0;
      in >> k >> l.checks >> k >> l.hits >> k >> finished >> k >> failed;
      l.finished = finished != 0;
      l.failed = failed != 0;
      if (in) s.level = l;
    }
  }
  // A state is whole only with its time line; a file caught mid-rename reads as none.
  s.valid = s.valid && s.time >= 0;
  return s;
}

std::string Describe(const GameState& s) {
  if (!s.valid) return "(no state)";
  std::ostringstream out;
  out << "scene " << s.scene << " at " << s.time << " s; widgets:";
  // Plain widgets without text are left out to keep failure messages short.
  for (const auto& [name, w] : s.widgets)
    if (w.kind != "widget" || !w.text.empty())
      out << ' ' << name << (w.kind == "button-off" ? "(off)" : "")
          << (w.text.empty() ? "" : "=\"" + w.text + "\"");
  if (s.truck)
    out << "; truck at " << s.truck->x << ", " << s.truck->z << " heading " << s.truck->heading
        << ", " << s.truck->mph << " mph, steer " << s.truck->steer;
  if (s.level)
    out << "; checks " << s.level->checks << ", hits " << s.level->hits
        << (s.level->finished ? ", finished" : "") << (s.level->failed ? ", failed" : "");
  return out.str();
}

// Runs one xdotool command to its end. False, with the reason in error_, if it cannot start, exits
// with a code other than 0 or takes over 30 s; out is filled in the last two cases too.
bool XPlayer::Xdotool(const std::vector<std::string>& args, std::string* out) {
  // Alternating between two files keeps the previous call's output on disk beside the latest.
  static int calls = 0;
  fs::path o = stateFile_.parent_path() / ("xdotool" + std::to_string(calls % 2) + ".out");
  fs::path e = stateFile_.parent_path() / "xdotool.err";
  ++calls;
  std::vector<std::string> all{"xdotool"};
  all.insert(all.end(), args.begin(), args.end());
  Child c;
  std::string why;
  if (!c.Start(all, o, e, {{"DISPLAY", display_}}, {}, why)) {
    error_ = why;
    return false;
  }
  std::optional<int> code = c.Wait(30);
  if (out) *out = Slurp(o);
  // An empty optional also differs from 0, so a timeout takes this branch.
  if (code != 0) {
    error_ = "xdotool";
    for (const auto& a : args)
      error_ += " " + a;
    error_ += code ? " failed: " + Slurp(e) : " did not finish";
    return false;
  }
  return true;
}

bool XPlayer::FindWindow(double seconds) {
  auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < deadline) {
    std::string out;
    // The anchors demand the exact title. Until the window exists the search finds nothing and is
    // tried again.
    if (Xdotool({"search", "--name", "^Haulyard$"}, &out) && !out.empty()) {
      window_ = out.substr(0, out.find('\n'));
      // No window manager runs here: keys go where the X focus is, so put it on the game.
      Xdotool({"windowfocus", window_});
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  error_ = "no window named Haulyard appeared";
  return false;
}

GameState XPlayer::Read() const {
  return ParseGameState(Slurp(stateFile_));
}

// Tests the state at least once, so 0 seconds asks about the present moment. last receives the
// newest valid state even when the wait fails, and stays as it was if none was valid.
bool XPlayer::WaitFor(const std::function<bool(const GameState&)>& ok, double seconds,
                      GameState* last) {
  auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    GameState s = Read();
    if (last && s.valid) *last = s;
    if (s.valid && ok(s)) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

// A frame counts as passed when the time in the state file moves beyond the one read here.
bool XPlayer::NextFrame(double seconds) {
  double seen = Read().time;
  return WaitFor([&](const GameState& s) { return s.time > seen; }, seconds);
}

// Waits until the button can be pressed, then sends one press and release. True means the events
// were sent, not that the game acted on them; Click checks that.
bool XPlayer::Press(const std::string& name, std::string& seen, double seconds) {
  GameState s;
  auto takesPresses = [&](const GameState& st) {
    const GameState::Widget* w = st.Find(name);
    // A switched-off button has the kind "button-off" and is waited on until it changes.
    return w && w->kind == "button";
  };
  if (!WaitFor(takesPresses, seconds, &s)) {
    seen = "no button " + name + " to press: " + Describe(s);
    return false;
  }
  // A house advert may come up at a break and take every press; a player closes it first.
  if (name != "AdClose" && s.Shows("AdInterstitial")) {
    // The nested call is for AdClose itself, which skips this branch, so the recursion ends there.
    if (!Press("AdClose", seen, seconds) ||
        !WaitFor([](const GameState& st) { return !st.Shows("AdInterstitial"); }, seconds, &s)) {
      seen = "the advert over " + name + " would not close: " + seen + Describe(s);
      return false;
    }
    // Starts over, because the button may have moved or gone since the state was read.
    return Press(name, seen, seconds);
  }
  // Find cannot give null here: s is the very state in which WaitFor found the button.
  const GameState::Widget& w = *s.Find(name);
  // Over the button first, so the press lands on what the pointer hovers; held for a frame,
  // as a finger would hold it.
  if (Xdotool({"mousemove", "--window", window_, std::to_string(w.x), std::to_string(w.y)}) &&
      NextFrame() && Xdotool({"mousedown", "1"}) && NextFrame() && Xdotool({"mouseup", "1"}))
    return true;
  seen = "pressing " + name + ": " + error_;
  return false;
}

// Presses the button until done holds, so it must be one that bears a second press. A failed Press
// ends the attempt at once.
bool XPlayer::Click(const std::string& name, const std::function<bool(const GameState&)>& done,
                    std::string& seen, double seconds) {
  auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  GameState s;
  while (Clock::now() < deadline) {
    // If done already holds, nothing is pressed.
    if (WaitFor(done, 0, &s)) return true;
    if (!Press(name, seen, std::chrono::duration<double>(deadline - Clock::now()).count()))
      return false;
    // A few seconds to act before the button, should it still show, is pressed again.
    if (WaitFor(done, 10, &s)) return true;
  }
  seen = "clicking " + name + " did nothing: " + Describe(s);
  return false;
}

// The key stays down until KeyUp. No window is named, so it goes to the one with the focus, which
// FindWindow gave to the game.
bool XPlayer::KeyDown(const std::string& key) {
  return Xdotool({"keydown", key});
}

bool XPlayer::KeyUp(const std::string& key) {
  return Xdotool({"keyup", key});
}

// Held until the game's time has moved on, so that press and release do not reach it back to back.
bool XPlayer::Tap(const std::string& key) {
  return KeyDown(key) && NextFrame() && KeyUp(key);
}

}  // namespace hy::test
