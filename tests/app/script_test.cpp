/*
 * Feeds script text through ParseScript and plays the result against a small test game. Parsing
 * turns text into timed lines or fills an error; ScriptPlayer then runs the lines due by a given
 * time and returns the failure text, empty when they held. The table of malformed lines stops at
 * parsing, while the fixture opens a scene with known objects and preferences and reports both
 * stages through one returned string.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/script.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "support/test_game.h"

namespace hy {
namespace {

std::string ParseError(const std::string& text) {
  std::istringstream in(text);
  std::string error;
  auto script = ParseScript(in, BaseScriptActions(), error);
  return script ? "" : error;
}

TEST(Script, MalformedLinesAreErrorsBeforeTheRun) {
  struct Case {
    const char* text;
    const char* error;  // a fragment of the message
  } cases[] = {
      {"0.5 click Play\n", ""},
      {"# comment\n\n1 key down Up\n2 key up Up\n", ""},
      {"abc click Play\n", "line 1: expected a time"},
      {"-1 click Play\n", "line 1: expected a time"},
      {"0x10 click Play\n", "line 1: expected a time in seconds, found '0x10'"},
      {"0x1p-1 click Play\n", "line 1: expected a time"},
      {"nan click Play\n", "line 1: expected a time"},
      {"1 expect-speed-above 0x20\n", "usage: expect-speed-above MPH"},
      {"0.5\n", "line 1: missing action"},
      {"0.5 click Play\n1 jump\n", "line 2: unknown action 'jump'"},
      {"1 click\n", "line 1: usage: click NAME"},
      {"1 key sideways Up\n", "usage: key down|up KEY"},
      {"1 key down Warp\n", "unknown key 'Warp'"},
      {"1 expect-pref Coins\n", "usage: expect-pref KEY VALUE"},
      {"1 pad down a\n2 pad up DpadLeft\n3 pad axis triggerright 0.5\n", ""},
      {"1 pad down Turbo\n", "unknown pad button 'Turbo'"},
      {"1 pad axis LeftX nan\n", "usage: pad down|up BUTTON, or pad axis AXIS VALUE"},
      {"1 pad axis Throttle 1\n", "unknown pad axis 'Throttle'"},
      {"1 pad down A B\n", "usage: pad"},
      {"1 expect-focus\n", "usage: expect-focus NAME"},
  };
  for (auto c : cases) {
    std::string e = ParseError(c.text);
    // Rows that must parse need an exact match, since a search for an empty fragment succeeds in
    // any message.
    if (std::string(c.error).empty())
      EXPECT_EQ(e, "") << c.text;
    else
      EXPECT_NE(e.find(c.error), std::string::npos) << c.text << " gave: " << e;
  }
}

struct ScriptRun : ::testing::Test {
  test::TestGame t;
  int clicks = 0;
  void SetUp() override {
    // Locked refuses clicks, Label has no button and Hidden is inactive, so a click or a
    // visibility check can fail for different reasons.
    t.Open("S", [&](Scene& s) {
      s.CreateObject("Play")->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
      auto* locked = s.CreateObject("Locked")->AddComponent<Button>();
      locked->interactable = false;
      s.CreateObject("Label")->AddComponent<Text>()->text = "1,400 $";
      s.CreateObject("Hidden")->SetActive(false);
    });
    // One value of each kind, integer, float and string, as expect-pref compares them with text
    // from the script.
    t.prefs.SetInt("Coins", 1400);
    t.prefs.SetFloat("TruckSeconds0", 12.5f);
    t.prefs.SetString("username", "HY 42");
  }
  // Runs one line; returns its failure text.
  std::string Run(const std::string& line) {
    std::istringstream in(line);
    std::string error;
    actions = BaseScriptActions();
    auto script = ParseScript(in, actions, error);
    // The prefix tells a parse error from a failure at run time, which starts with the line
    // number.
    if (!script) return "parse: " + error;
    ScriptPlayer player(*script, actions);
    return player.RunDue(t.game, 1e9);
  }
  ScriptActions actions;
};

TEST_F(ScriptRun, ExpectationsHoldOrNameTheLine) {
  // Text must match in full: 1,400 fails against 1,400 $. The value of expect-pref runs to the end
  // of the line, as HY 42 shows, and an absent key compares as 0.
  struct Case {
    const char* line;
    bool passes;
  } cases[] = {
      {"0 expect-visible Play", true},
      {"0 expect-visible Hidden", false},
      {"0 expect-hidden Hidden", true},
      {"0 expect-hidden Play", false},
      {"0 expect-text Label 1,400 $", true},
      {"0 expect-text Label 1,400", false},
      {"0 expect-pref Coins 1400", true},
      {"0 expect-pref Coins 1401", false},
      {"0 expect-pref TruckSeconds0 12.5", true},
      {"0 expect-pref username HY 42", true},
      {"0 expect-pref Absent 0", true},
      {"0 expect-pref Absent 1", false},
      {"0 click Locked", false},
      {"0 click Label", false},
      {"0 click Nowhere", false},
  };
  for (auto c : cases) {
    std::string failure = Run(c.line);
    EXPECT_EQ(failure.empty(), c.passes) << c.line << ": " << failure;
    if (!c.passes) {
      EXPECT_EQ(failure.rfind("line 1 (", 0), 0u) << failure;
    }
  }
}

TEST_F(ScriptRun, ClickAndKeysReachTheGame) {
  EXPECT_EQ(Run("0 click Play"), "");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Run("0 key down Up"), "");
  // The key is read after a frame has run, whereas the click above is counted at once.
  t.Frames(1);
  EXPECT_TRUE(t.game.input().GetKey(Key::Up));
  EXPECT_EQ(Run("0 key up Up"), "");
  t.Frames(1);
  EXPECT_FALSE(t.game.input().GetKey(Key::Up));
}

TEST(ScriptPlayer, RunsLinesWhenTheyAreDueInTimeOrder) {
  std::istringstream in("2 key up Up\n1 key down Up\n");
  std::string error;
  ScriptActions actions = BaseScriptActions();
  auto script = ParseScript(in, actions, error);
  ASSERT_TRUE(script);
  test::TestGame t;
  t.Open("S", [](Scene&) {});
  ScriptPlayer player(*script, actions);
  EXPECT_EQ(player.RunDue(t.game, 0.5), "");
  EXPECT_EQ(player.pending()->lineNo, 2);
  EXPECT_EQ(player.RunDue(t.game, 1.0), "");
  EXPECT_EQ(player.pending()->lineNo, 1);
  EXPECT_EQ(player.RunDue(t.game, 2.0), "");
  EXPECT_TRUE(player.finished());
}

}  // namespace
}  // namespace hy
