/*
 * Adds script actions that drive the gamepad, check its focus and set form widgets. Each action is
 * a pair of lambdas: the first checks the words of the line, the second acts on the running game.
 * The second indexes and converts the same words without testing them again, so it must only run
 * on lines the first accepted. The widget actions reach their target through Operable, whose
 * problem text becomes the action's error; an empty string means success.
 */
#include "app/script_widgets.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "app/script.h"
#include "platform/core/game.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/input_field.h"
#include "platform/ui/pad_navigation.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_query.h"

namespace hy {

namespace {

// The text after the first word of `rest`, as written: a typed text keeps its inner blanks.
std::string AfterFirstWord(const std::string& rest) {
  // For "Name  Big  Rig" a is 0, b is 4 and c is 6, giving "Big  Rig" with its double blank. The
  // split words in args would lose that spacing. A lone name gives an empty string.
  size_t a = rest.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  size_t b = rest.find_first_of(" \t", a);
  if (b == std::string::npos) return "";
  size_t c = rest.find_first_not_of(" \t", b);
  return c == std::string::npos ? "" : rest.substr(c);
}

// True only when the whole string is a decimal int. "3x" fails because parsing stops before the
// end, "+3" because from_chars takes no plus sign, and a value too large for int through r.ec.
// "-1" passes, so callers must check the range themselves.
bool WholeNumber(const std::string& s, int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool Number(const std::string& s, float& out) {
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  // The empty test is needed because strtof leaves end on the terminator for "", which would
  // otherwise look fully parsed. isfinite turns away "inf", "nan" and numbers that overflow a
  // float.
  return !s.empty() && end && *end == '\0' && std::isfinite(out);
}

// The visible widget of type W named `name`, ready for a player's hand; else why not.
template <class W>
W* Operable(Game& g, const std::string& name, const char* kind, std::string& problem) {
  Scene* s = g.activeScene();
  W* w = s ? FindWidget<W>(*s, name) : nullptr;
  if (!w) {
    // This second lookup, by name alone, only picks the wording: an object of that name that is
    // not a usable W gets a different message from a name that finds nothing. Having no active
    // scene falls to the second message.
    if (s && s->Find(name))
      problem = "'" + name + "' is not a " + kind;
    else
      problem = "no visible " + std::string(kind) + " named '" + name + "'";
    return nullptr;
  }
  // A widget that is found but not interactable is refused, so a script cannot change what a
  // player could not. problem is written only when null is returned.
  if (!w->IsInteractable()) {
    problem = std::string(kind) + " '" + name + "' is not interactable";
    return nullptr;
  }
  return w;
}

}  // namespace

// Registers pad and expect-focus. AddWidgetActions calls this, so a caller of that function gets
// these two as well.
void AddPadActions(ScriptActions& a) {
  a.Add("pad", {[](const ScriptLine& l) -> std::string {
                  const char* usage = "usage: pad down|up BUTTON, or pad axis AXIS VALUE";
                  if (l.args.size() < 2) return usage;
                  if (l.args[0] == "down" || l.args[0] == "up") {
                    if (l.args.size() != 2) return usage;
                    // Count is the lookup's answer for an unknown name. Testing it here means the
                    // run step never passes Count on to the input.
                    return PadButtonFromName(l.args[1]) == PadButton::Count
                               ? "unknown pad button '" + l.args[1] + "'"
                               : "";
                  }
                  float v = 0;
                  // The order matters: the size test comes before Number, so args[2] is read only
                  // when it exists.
                  if (l.args[0] != "axis" || l.args.size() != 3 || !Number(l.args[2], v))
                    return usage;
                  return PadAxisFromName(l.args[1]) == PadAxis::Count
                             ? "unknown pad axis '" + l.args[1] + "'"
                             : "";
                },
                [](Game& g, const ScriptLine& l) -> std::string {
                  Input& in = g.input();
                  if (l.args[0] == "axis") {
                    float v = 0;
                    // The result can be ignored because validation already parsed this same word.
                    // The value goes on as written, with no range check here.
                    Number(l.args[2], v);
                    in.SetPadAxis(PadAxisFromName(l.args[1]), v);
                  } else if (l.args[0] == "down") {
                    in.PressPadButton(PadButtonFromName(l.args[1]));
                  } else {
                    in.ReleasePadButton(PadButtonFromName(l.args[1]));
                  }
                  return "";
                }});
  a.Add("expect-focus", {[](const ScriptLine& l) -> std::string {
                           return l.args.size() == 1 ? "" : "usage: expect-focus NAME";
                         },
                         [](Game& g, const ScriptLine& l) -> std::string {
                           Selectable* f = g.pad().focused();
                           // Without a focused widget the name stays empty, which selects the
                           // "nothing has the pad's focus" message below.
                           std::string have = f ? f->gameObject().name : "";
                           if (have == l.args[0]) return "";
                           return have.empty()
                                      ? "nothing has the pad's focus, expected '" + l.args[0] + "'"
                                      : "the pad's focus is on '" + have + "', expected '" +
                                            l.args[0] + "'";
                         }});
}

void AddWidgetActions(ScriptActions& a) {
  // Add stores by name, so registering a name again replaces the earlier action.
  AddPadActions(a);
  a.Add("type", {[](const ScriptLine& l) -> std::string {
                   // Only the name is required: "type NAME" with no text sets the field to an
                   // empty string.
                   return l.args.empty() ? "usage: type NAME TEXT" : "";
                 },
                 [](Game& g, const ScriptLine& l) -> std::string {
                   std::string problem;
                   auto* f = Operable<InputField>(g, l.args[0], "text field", problem);
                   if (!f) return problem;
                   // As typing would: the field keeps what its type and limit allow, tells its
                   // listeners, and the player then leaves the field.
                   f->SetText(AfterFirstWord(l.rest));
                   f->EndEdit();
                   return "";
                 }});
  a.Add("select",
        {[](const ScriptLine& l) -> std::string {
           int i = 0;
           // Only the form of the index can be checked here, since the number of entries is known
           // once the list exists in a running game.
           return l.args.size() == 2 && WholeNumber(l.args[1], i) ? "" : "usage: select NAME INDEX";
         },
         [](Game& g, const ScriptLine& l) -> std::string {
           std::string problem;
           auto* d = Operable<Dropdown>(g, l.args[0], "drop-down list", problem);
           if (!d) return problem;
           int i = 0;
           WholeNumber(l.args[1], i);
           int n = static_cast<int>(d->options().size());
           // With three entries, 0 to 2 are accepted while -1 and 3 give the error; an empty list
           // refuses every index.
           if (i < 0 || i >= n)
             return "drop-down list '" + l.args[0] + "' has no entry " + l.args[1] + " (it has " +
                    std::to_string(n) + ")";
           d->SetValue(i);
           return "";
         }});
  a.Add("toggle", {[](const ScriptLine& l) -> std::string {
                     return l.args.size() == 2 && (l.args[1] == "on" || l.args[1] == "off")
                                ? ""
                                : "usage: toggle NAME on|off";
                   },
                   [](Game& g, const ScriptLine& l) -> std::string {
                     std::string problem;
                     auto* t = Operable<Toggle>(g, l.args[0], "toggle", problem);
                     if (!t) return problem;
                     // A press flips it; a toggle already in that state is left alone.
                     if (t->isOn() != (l.args[1] == "on")) t->Click();
                     return "";
                   }});
  a.Add("slide", {[](const ScriptLine& l) -> std::string {
                    float v = 0;
                    return l.args.size() == 2 && Number(l.args[1], v) ? ""
                                                                      : "usage: slide NAME VALUE";
                  },
                  [](Game& g, const ScriptLine& l) -> std::string {
                    std::string problem;
                    auto* s = Operable<Slider>(g, l.args[0], "slider", problem);
                    if (!s) return problem;
                    float v = 0;
                    Number(l.args[1], v);
                    // Unlike select, no range is checked here; any finite value is handed to the
                    // slider.
                    s->SetValue(v);
                    return "";
                  }});
}

}  // namespace hy
