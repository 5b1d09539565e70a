/*
 * Runs script lines that type, select, toggle and slide against widgets in a test scene, then
 * checks the widgets and the events they raised. Run joins parsing and playing into one string, so
 * a malformed line and a wrong target are both seen as text. The scene also holds a locked field,
 * a hidden list and a plain button for the refusals.
 */
#include "app/script_widgets.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/script.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "support/test_game.h"

namespace hy {
namespace {

struct WidgetScript : ::testing::Test {
  test::TestGame t;
  InputField* name = nullptr;
  Dropdown* list = nullptr;
  Toggle* sound = nullptr;
  Slider* volume = nullptr;
  std::vector<std::string> typed;
  int flips = 0;
  void SetUp() override {
    t.Open("S", [&](Scene& s) {
      name = s.CreateObject("nameInput")->AddComponent<InputField>();
      name->SetCharacterLimit(5);
      name->onValueChanged.AddListener([this](const std::string& v) { typed.push_back(v); });
      list = s.CreateObject("qualityDrop")->AddComponent<Dropdown>();
      list->SetOptions({"Low", "Medium", "High"});
      sound = s.CreateObject("AmbientSound")->AddComponent<Toggle>();
      // Set before the listener is added, so flips counts changes made by the script alone.
      sound->SetIsOnWithoutNotify(false);
      sound->onValueChanged.AddListener([this](bool) { ++flips; });
      volume = s.CreateObject("sesdeger")->AddComponent<Slider>();
      volume->SetRange(0, 1);
      s.CreateObject("Play")->AddComponent<Button>();
      auto* locked = s.CreateObject("lockedInput")->AddComponent<InputField>();
      locked->interactable = false;
      s.CreateObject("hiddenDrop")->AddComponent<Dropdown>()->gameObject().SetActive(false);
    });
  }
  std::string Run(const std::string& text) {
    std::istringstream in(text);
    std::string error;
    ScriptActions actions = BaseScriptActions();
    auto script = ParseScript(in, actions, error);
    if (!script) return "parse: " + error;
    ScriptPlayer player(*script, actions);
    // Far past any time in the scripts, so several lines run in one call, in order.
    return player.RunDue(t.game, 1e9);
  }
};

TEST_F(WidgetScript, OperatesFieldsListsTogglesAndSlidersAsAPlayerWould) {
  // The text after the name keeps both its spaces: Ana and two spaces make five characters, the
  // limit, so Bo is cut.
  EXPECT_EQ(Run("0 type nameInput Ana  Bo"), "");
  EXPECT_EQ(name->text(), "Ana  ") << "the text as written, cut to the field's limit";
  // One event for the whole text, carrying the value after the cut.
  EXPECT_EQ(typed, std::vector<std::string>{"Ana  "});
  EXPECT_EQ(Run("0 type nameInput"), "");
  EXPECT_EQ(name->text(), "");
  EXPECT_EQ(Run("0 select qualityDrop 2"), "");
  EXPECT_EQ(list->value(), 2);
  // The second line finds the toggle already on; pressing it again would turn it off.
  EXPECT_EQ(Run("0 toggle AmbientSound on\n0 toggle AmbientSound on"), "");
  EXPECT_TRUE(sound->isOn());
  EXPECT_EQ(flips, 1) << "a toggle already on is not pressed again";
  EXPECT_EQ(Run("0 toggle AmbientSound off"), "");
  EXPECT_FALSE(sound->isOn());
  EXPECT_EQ(Run("0 slide sesdeger 0.25"), "");
  EXPECT_FLOAT_EQ(volume->value(), 0.25f);
  EXPECT_EQ(Run("0 slide sesdeger 7"), "");
  EXPECT_FLOAT_EQ(volume->value(), 1.0f) << "kept in the slider's range";
}

TEST_F(WidgetScript, WrongTargetsAndMalformedLinesAreNamed) {
  // The list has entries 0 to 2, so 3 is the first index past the end. -1 is read as an index and
  // refused the same way, while the word one gets the usage text.
  struct Case {
    const char* line;
    const char* error;  // a fragment
  } cases[] = {
      {"0 type", "usage: type NAME TEXT"},
      {"0 select qualityDrop", "usage: select NAME INDEX"},
      {"0 select qualityDrop one", "usage: select NAME INDEX"},
      {"0 toggle AmbientSound maybe", "usage: toggle NAME on|off"},
      {"0 slide sesdeger loud", "usage: slide NAME VALUE"},
      {"0 slide sesdeger nan", "usage: slide NAME VALUE"},
      {"0 select qualityDrop 3", "has no entry 3"},
      {"0 select qualityDrop -1", "has no entry -1"},
      {"0 type Play hello", "'Play' is not a text field"},
      {"0 type nowhere hello", "no visible text field named 'nowhere'"},
      {"0 select hiddenDrop 0", "no visible drop-down list named 'hiddenDrop'"},
      {"0 type lockedInput x", "is not interactable"},
  };
  for (auto c : cases) {
    std::string e = Run(c.line);
    EXPECT_NE(e.find(c.error), std::string::npos) << c.line << " gave: " << e;
  }
  // Refused selections must leave the list on its first entry.
  EXPECT_EQ(list->value(), 0);
}

}  // namespace
}  // namespace hy
