#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hy {

class Game;

// One line of a run script: "<seconds> <action> <arguments...>".
struct ScriptLine {
  int lineNo = 0;
  double at = 0;  // seconds of play since the run began
  std::string action;
  std::vector<std::string> args;  // words after the action
  std::string rest;               // everything after the action, as written
  std::string source;             // the whole line
};

// What a script action does. `validate` runs before the game starts; `run` returns an error
// text when an expectation fails (empty when it holds).
struct ScriptActionSpec {
  std::function<std::string(const ScriptLine&)> validate;
  std::function<std::string(Game&, const ScriptLine&)> run;
};

// The actions a script may use. Later subsystems add their own (driving, the autopilot).
class ScriptActions {
 public:
  void Add(const std::string& name, ScriptActionSpec spec) { specs_[name] = std::move(spec); }
  const ScriptActionSpec* Find(const std::string& name) const;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, ScriptActionSpec> specs_;
};

// click, key down/up, expect-visible, expect-hidden, expect-text, expect-pref.
ScriptActions BaseScriptActions();

struct Script {
  std::vector<ScriptLine> lines;  // in time order (stable for equal times)
};

// Reads a script; the first malformed line or unknown action is an error naming its line.
std::optional<Script> ParseScript(std::istream& in, const ScriptActions& actions,
                                  std::string& error);

// Plays a script against a running game: after each frame, runs the lines that are due.
class ScriptPlayer {
 public:
  ScriptPlayer(Script script, const ScriptActions& actions)
      : script_(std::move(script)), actions_(&actions) {}
  // Runs due lines; returns "line N: ..." when one fails.
  std::string RunDue(Game& game, double now);
  bool finished() const { return next_ >= script_.lines.size(); }
  double lastTime() const { return script_.lines.empty() ? 0 : script_.lines.back().at; }
  // The first line that never ran, for the report when a run ends early.
  const ScriptLine* pending() const { return finished() ? nullptr : &script_.lines[next_]; }

 private:
  Script script_;
  const ScriptActions* actions_;
  size_t next_ = 0;
};

}  // namespace hy
