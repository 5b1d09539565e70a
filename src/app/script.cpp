/*
 * Reads a script of timed lines and plays it against a running game. BaseScriptActions builds the
 * table of actions, each with an optional check of its words and a function that runs the line.
 * ParseScript uses the checks to refuse a bad script before anything runs, then sorts the lines by
 * time; ScriptPlayer::RunDue runs them as game time passes. Checks and runs both answer with a
 * string: empty means success, anything else is the problem to show. A player needs the same
 * actions its script was parsed with, since RunDue looks them up again by name.
 */
#include "app/script.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <sstream>

#include "app/script_widgets.h"
#include "app/ui_access.h"
#include "platform/core/game.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/prefs/pref_store.h"
#include "scenes/probes.h"

namespace hy {

// Null means an unknown action, which ParseScript reports. The result points into the table, so it
// is good only while the table lives.
const ScriptActionSpec* ScriptActions::Find(const std::string& name) const {
  auto it = specs_.find(name);
  return it == specs_.end() ? nullptr : &it->second;
}

std::vector<std::string> ScriptActions::names() const {
  std::vector<std::string> out;
  for (auto& [n, s] : specs_)
    out.push_back(n);
  return out;
}

namespace {

// Dropping '\r' lets a script with Windows line ends work: "  2 click Go\r" becomes "2 click Go".
// Without it the last word of each line would carry the '\r' and match no name.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// `n` is a minimum: extra words pass, which expect-text and expect-pref need for values of several
// words.
std::string NeedArgs(const ScriptLine& l, size_t n, const char* usage) {
  return l.args.size() < n ? std::string("usage: ") + usage : std::string();
}

// The text after the first `skip` words of `rest`, as written.
std::string AfterWords(const std::string& rest, size_t skip) {
  size_t pos = 0;
  // Each pass steps over blanks and then over one word. With skip 1, "Title Level  2" stops at
  // position 5 and the result is "Level  2", the double blank kept; "Title" alone gives an empty
  // string.
  for (size_t i = 0; i < skip; ++i) {
    pos = rest.find_first_not_of(" \t", pos);
    if (pos == std::string::npos) return "";
    pos = rest.find_first_of(" \t", pos);
    if (pos == std::string::npos) return "";
  }
  size_t start = rest.find_first_not_of(" \t", pos);
  return start == std::string::npos ? "" : rest.substr(start);
}

// Null when no scene is active or Find returns nothing, so callers handle both alike. The object
// belongs to the scene; use it at once and do not keep it.
GameObject* Visible(Game& game, const std::string& name) {
  Scene* s = game.activeScene();
  return s ? s->Find(name) : nullptr;
}

// The whole text must be the number: "12x" stops at the x and "3.0" at the dot, so both are
// refused, as are an empty text and a value too large for int32_t.
bool ParseInt(const std::string& s, int32_t& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Goes through the entries to get the value with its stored type and to tell an absent key from a
// stored zero. PrefMatches and DescribeStored both depend on that difference.
std::optional<PrefStore::Value> Stored(const PrefStore& prefs, const std::string& key) {
  for (auto& [k, v] : prefs.Entries())
    if (k == key) return v;
  return std::nullopt;
}

// A plain decimal number ("2", "0.5", "1e3"), finite: strtod would also take hex ("0x1p3"),
// "inf", "nan" and leading blanks, none of which a script means.
template <class T>
bool ParseDecimal(const std::string& s, T& out) {
  // "0x1p3" reads as 0 and stops at the x, so the end test refuses it. from_chars itself accepts
  // "inf" and "nan", which is why isfinite is needed as well.
  auto r = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::general);
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

bool ParseFloat(const std::string& s, float& out) {
  return ParseDecimal(s, out);
}

// An absent key reads as its type's default, so it matches 0 or an empty value.
bool PrefMatches(const PrefStore& prefs, const std::string& key, const std::string& want) {
  std::optional<PrefStore::Value> v = Stored(prefs, key);
  float f = 0;
  int32_t i = 0;
  // For an absent key "0" and "0.0" match, while "5" or a word does not.
  if (!v) return want.empty() || (ParseFloat(want, f) && f == 0.0f);
  // An int is compared exactly and only with a whole number, so "3.0" does not match a stored 3.
  if (auto* si = std::get_if<int32_t>(&*v)) return ParseInt(want, i) && i == *si;
  // The tolerance grows with the expected value but never drops below 0.00001: expecting 1000
  // allows a difference of about 0.01, expecting 0.5 only 0.00001. Decimal text rarely names a
  // float exactly.
  if (auto* sf = std::get_if<float>(&*v))
    return ParseFloat(want, f) && std::fabs(f - *sf) <= 1e-5f * std::max(1.0f, std::fabs(f));
  return std::get<std::string>(*v) == want;
}

// Used for the failure message only. Text is put in quotes so that an empty value or a blank at
// its end can be seen, and so that the text "5" differs from the number 5.
std::string DescribeStored(const PrefStore& prefs, const std::string& key) {
  std::optional<PrefStore::Value> v = Stored(prefs, key);
  if (!v) return "absent";
  if (auto* i = std::get_if<int32_t>(&*v)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&*v)) {
    // A stream prints 0.5 as "0.5", where to_string would give "0.500000".
    std::ostringstream o;
    o << *f;
    return o.str();
  }
  return "\"" + std::get<std::string>(*v) + "\"";
}

// Requires exactly one argument, a finite decimal number. The run functions below read the same
// word again with strtof and do not test the result, so an action that does this must be validated
// here first.
std::string NeedNumber(const ScriptLine& l, const char* usage) {
  float v = 0;
  if (l.args.size() != 1 || !ParseFloat(l.args[0], v)) return std::string("usage: ") + usage;
  return "";
}

// Expectations on the player's truck in a driving scene.
void AddTruckActions(ScriptActions& a) {
  // Looks the truck up afresh for each line, because the scene may have changed since the last
  // one. The run functions capture it by value: they are called long after AddTruckActions has
  // returned.
  auto probe = [](Game& g, std::string& problem) -> std::optional<TruckProbe> {
    auto p = g.activeScene() ? ProbePlayerTruck(*g.activeScene()) : std::nullopt;
    if (!p) problem = "no player truck in scene '" + g.activeSceneName() + "'";
    return p;
  };
  a.Add("expect-speed-above",
        {[](const ScriptLine& l) { return NeedNumber(l, "expect-speed-above MPH"); },
         [probe](Game& g, const ScriptLine& l) -> std::string {
           std::string problem;
           auto p = probe(g, problem);
           if (!p) return problem;
           float want = std::strtof(l.args[0].c_str(), nullptr);
           // The comparison is strict here and in expect-speed-below, so a truck at exactly 10 mph
           // is neither above nor below 10.
           return p->speedMph > want ? ""
                                     : "truck speed " + std::to_string(p->speedMph) +
                                           " mph is not above " + l.args[0];
         }});
  a.Add("expect-speed-below",
        {[](const ScriptLine& l) { return NeedNumber(l, "expect-speed-below MPH"); },
         [probe](Game& g, const ScriptLine& l) -> std::string {
           std::string problem;
           auto p = probe(g, problem);
           if (!p) return problem;
           float want = std::strtof(l.args[0].c_str(), nullptr);
           return p->speedMph < want ? ""
                                     : "truck speed " + std::to_string(p->speedMph) +
                                           " mph is not below " + l.args[0];
         }});
  a.Add("expect-gear",
        {[](const ScriptLine& l) -> std::string {
           int32_t g = 0;
           return l.args.size() == 1 && ParseInt(l.args[0], g) ? "" : "usage: expect-gear N";
         },
         [probe](Game& g, const ScriptLine& l) -> std::string {
           std::string problem;
           auto p = probe(g, problem);
           if (!p) return problem;
           // The gear is compared as text, so the script must write it the way to_string does,
           // such as 2.
           return std::to_string(p->gear) == l.args[0]
                      ? ""
                      : "truck is in gear " + std::to_string(p->gear) + ", expected " + l.args[0];
         }});
  a.Add("autopilot",
        {[](const ScriptLine& l) -> std::string {
           return l.args.size() == 1 && (l.args[0] == "on" || l.args[0] == "off")
                      ? ""
                      : "usage: autopilot on|off";
         },
         [](Game& g, const ScriptLine& l) -> std::string {
           // "on" sets the option and also engages the autopilot of the active scene, failing if
           // there is none; "off" only clears the option. The scene is tested first because the
           // call dereferences it.
           g.options().autopilot = l.args[0] == "on";
           if (l.args[0] == "on" && !(g.activeScene() && EngageAutopilot(*g.activeScene())))
             return "scene '" + g.activeSceneName() + "' has no autopilot";
           return "";
         }});
  // Has no check of its words, so ParseScript accepts anything after the name. It reports to the
  // game's log and fails only when the scene has no player truck.
  a.Add("print-truck",
        {nullptr, [probe](Game& g, const ScriptLine&) -> std::string {
           std::string problem;
           auto p = probe(g, problem);
           if (!p) return problem;
           g.log().Info(
               fmt::format("truck: {:.2f} mph, gear {}{}, at ({:.2f}, {:.2f}, {:.2f}), heading "
                           "{:.1f}, velocity ({:.3f}, {:.3f}, {:.3f})",
                           p->speedMph, p->gear, p->reversing ? ", rolling backward" : "",
                           p->position.x, p->position.y, p->position.z, p->heading, p->velocity.x,
                           p->velocity.y, p->velocity.z));
           if (p->hasTank)
             g.log().Info(fmt::format("fuel: {:.2f} of {:.0f} L, engine {}", p->fuel,
                                      p->fuelCapacity, p->engineRunning ? "running" : "off"));
           if (p->coupled)
             g.log().Info(
                 fmt::format("trailer: axle at ({:.2f}, {:.2f}, {:.2f}), heading {:.1f}, hitch "
                             "angle {:.1f}",
                             p->trailerAxle.x, p->trailerAxle.y, p->trailerAxle.z,
                             p->trailerHeading, p->hitchAngle));
           return "";
         }});
  // Narrows `probe` to trucks with a fuel tank. The coupling and hitch expectations use it as well
  // as the fuel ones, so with a truck that has no tank they all fail with this message.
  auto tank = [probe](Game& g, std::string& problem) -> std::optional<TruckProbe> {
    auto p = probe(g, problem);
    if (p && !p->hasTank) {
      problem = "the truck in scene '" + g.activeSceneName() + "' has no fuel tank";
      return std::nullopt;
    }
    return p;
  };
  a.Add("expect-coupled", {[](const ScriptLine& l) { return NeedArgs(l, 0, "expect-coupled"); },
                           [tank](Game& g, const ScriptLine&) -> std::string {
                             std::string problem;
                             auto p = tank(g, problem);
                             if (!p) return problem;
                             return p->coupled ? "" : "no trailer is coupled to the truck";
                           }});
  a.Add("expect-hitch-below",
        {[](const ScriptLine& l) { return NeedNumber(l, "expect-hitch-below DEG"); },
         [tank](Game& g, const ScriptLine& l) -> std::string {
           std::string problem;
           auto p = tank(g, problem);
           if (!p) return problem;
           // Must come before the angle test, so that a truck without a trailer fails instead of
           // being judged by its angle value.
           if (!p->coupled) return "no trailer is coupled to the truck";
           float want = std::strtof(l.args[0].c_str(), nullptr);
           // The sign is dropped, so a bend to either side counts: with a limit of 15, -12 passes
           // and -20 fails.
           return std::fabs(p->hitchAngle) < want
                      ? ""
                      : fmt::format("hitch angle {:.1f} is not below {}", p->hitchAngle, l.args[0]);
         }});
  // Registers both fuel expectations from one body. `above` is captured by value because the loop
  // variable is gone by the time the functions run.
  for (bool above : {true, false})
    a.Add(above ? "expect-fuel-above" : "expect-fuel-below",
          {[above](const ScriptLine& l) {
             return NeedNumber(l, above ? "expect-fuel-above L" : "expect-fuel-below L");
           },
           [tank, above](Game& g, const ScriptLine& l) -> std::string {
             std::string problem;
             auto p = tank(g, problem);
             if (!p) return problem;
             float want = std::strtof(l.args[0].c_str(), nullptr);
             bool ok = above ? p->fuel > want : p->fuel < want;
             return ok ? ""
                       : fmt::format("fuel {:.2f} L is not {} {}", p->fuel,
                                     above ? "above" : "below", l.args[0]);
           }});
}

}  // namespace

// Builds the full table: the general actions here, then those for the truck and the widgets. A new
// action needs a usage check if its run function reads `args` by index, since that access is not
// guarded.
ScriptActions BaseScriptActions() {
  ScriptActions a;
  a.Add("click", {[](const ScriptLine& l) { return NeedArgs(l, 1, "click NAME"); },
                  [](Game& g, const ScriptLine& l) -> std::string {
                    // Looking the object up first separates a missing name from one that is no
                    // button. It also proves that a scene is active, which the dereference in the
                    // next step needs.
                    GameObject* o = Visible(g, l.args[0]);
                    if (!o) return "no visible object named '" + l.args[0] + "'";
                    switch (ClickByName(*g.activeScene(), l.args[0])) {
                      case ClickResult::Clicked:
                        return "";
                      case ClickResult::NotInteractable:
                        return "button '" + l.args[0] + "' is not interactable";
                      default:
                        return "'" + l.args[0] + "' is not a button";
                    }
                  }});
  a.Add("key", {[](const ScriptLine& l) -> std::string {
                  if (l.args.size() != 2 || (l.args[0] != "down" && l.args[0] != "up"))
                    return "usage: key down|up KEY";
                  // An unknown key name is refused while parsing, so the run function can use the
                  // result without testing it. Press and release are separate lines, which lets a
                  // script hold a key for a chosen time.
                  if (KeyFromName(l.args[1]) == Key::None) return "unknown key '" + l.args[1] + "'";
                  return "";
                },
                [](Game& g, const ScriptLine& l) -> std::string {
                  Key k = KeyFromName(l.args[1]);
                  if (l.args[0] == "down")
                    g.input().PressKey(k);
                  else
                    g.input().ReleaseKey(k);
                  return "";
                }});
  a.Add("expect-visible",
        {[](const ScriptLine& l) { return NeedArgs(l, 1, "expect-visible NAME"); },
         [](Game& g, const ScriptLine& l) -> std::string {
           return Visible(g, l.args[0]) ? "" : "'" + l.args[0] + "' is not visible";
         }});
  a.Add("expect-hidden", {[](const ScriptLine& l) { return NeedArgs(l, 1, "expect-hidden NAME"); },
                          [](Game& g, const ScriptLine& l) -> std::string {
                            // The exact opposite of expect-visible, so a name that Find does not
                            // return passes here, a misspelled one included.
                            return Visible(g, l.args[0]) ? "'" + l.args[0] + "' is visible" : "";
                          }});
  a.Add("expect-text", {[](const ScriptLine& l) { return NeedArgs(l, 1, "expect-text NAME TEXT"); },
                        [](Game& g, const ScriptLine& l) -> std::string {
                          GameObject* o = Visible(g, l.args[0]);
                          if (!o) return "'" + l.args[0] + "' is not visible";
                          // Taken from `rest` and not from `args`, so blanks inside the text
                          // count. The line was trimmed, so blanks at its end cannot be expected.
                          // The comparison is exact.
                          std::string want = AfterWords(l.rest, 1);
                          std::optional<std::string> have = WidgetText(*o);
                          if (!have) return "'" + l.args[0] + "' shows no text";
                          return *have == want ? ""
                                               : "'" + l.args[0] + "' shows \"" + *have +
                                                     "\", expected \"" + want + "\"";
                        }});
  a.Add("expect-pref", {[](const ScriptLine& l) { return NeedArgs(l, 2, "expect-pref KEY VALUE"); },
                        [](Game& g, const ScriptLine& l) -> std::string {
                          const std::string& key = l.args[0];
                          // The key is one word; the value is all that follows it, so a text value
                          // may contain blanks.
                          std::string want = AfterWords(l.rest, 1);
                          return PrefMatches(g.prefs(), key, want)
                                     ? ""
                                     : "store key '" + key + "' is " +
                                           DescribeStored(g.prefs(), key) + ", expected " + want;
                        }});
  AddTruckActions(a);
  AddWidgetActions(a);
  return a;
}

// Stops at the first bad line, puts its number and problem in `error` and returns nothing. An
// input with no action lines gives an empty script, which is not an error.
std::optional<Script> ParseScript(std::istream& in, const ScriptActions& actions,
                                  std::string& error) {
  Script script;
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    // Counted before blank lines and comments are skipped, so that messages give the line number
    // an editor shows.
    ++lineNo;
    std::string line = Trim(raw);
    // The line is trimmed already, so an indented '#' starts a comment too. Further along a line
    // '#' is ordinary text.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string timeText;
    ScriptLine l;
    l.lineNo = lineNo;
    l.source = line;
    // For "1.5 click Start" this reads "1.5" and "click", and the loop below puts "Start" in
    // `args`. A line with only a time leaves the action empty, which is reported after the time
    // has been checked.
    words >> timeText >> l.action;
    // Only finite times of 0 or more pass. A NaN would break the ordering that the sort at the end
    // relies on.
    if (!ParseDecimal(timeText, l.at) || l.at < 0) {
      error = "line " + std::to_string(lineNo) + ": expected a time in seconds, found '" +
              timeText + "'";
      return std::nullopt;
    }
    if (l.action.empty()) {
      error = "line " + std::to_string(lineNo) + ": missing action after the time";
      return std::nullopt;
    }
    const ScriptActionSpec* spec = actions.Find(l.action);
    if (!spec) {
      error = "line " + std::to_string(lineNo) + ": unknown action '" + l.action + "'";
      return std::nullopt;
    }
    for (std::string w; words >> w;)
      l.args.push_back(w);
    // Skips the time and the action, so word 1 of `rest` is the first argument.
    l.rest = AfterWords(line, 2);
    // Run only now because the check reads `args`, which must be filled first.
    if (spec->validate) {
      std::string problem = spec->validate(l);
      if (!problem.empty()) {
        error = "line " + std::to_string(lineNo) + ": " + problem;
        return std::nullopt;
      }
    }
    script.lines.push_back(std::move(l));
  }
  // Lines may stand in any order in the file. Those with equal times keep their file order, so "2
  // click A" followed by "2 expect-visible B" clicks before it looks. `lineNo` moves with its
  // line, so later messages still point into the file.
  std::stable_sort(script.lines.begin(), script.lines.end(),
                   [](const ScriptLine& a, const ScriptLine& b) { return a.at < b.at; });
  return script;
}

// Runs the lines due by `now`, in order, and returns the first problem. Several can run in one
// call: if time goes from 0.9 to 1.3, lines at 1.0 and 1.2 both run. The slack of 1e-9 covers
// rounding in summed frame times: ten steps of 0.1 add up to just under 1, and a line at 1 should
// still run then.
std::string ScriptPlayer::RunDue(Game& game, double now) {
  // Nothing runs after the game has been told to quit, even at the same time: those lines
  // never ran, and the run's end says so.
  while (next_ < script_.lines.size() && script_.lines[next_].at <= now + 1e-9 &&
         !game.quitRequested()) {
    // `next_` moves on before the line runs, so a line that fails counts as run and is not tried
    // again.
    const ScriptLine& l = script_.lines[next_++];
    // Find is not tested for null: ParseScript has already refused actions that are not in the
    // table.
    std::string problem = actions_->Find(l.action)->run(game, l);
    if (!problem.empty())
      return "line " + std::to_string(l.lineNo) + " (" + l.source + "): " + problem;
  }
  return "";
}

}  // namespace hy
