/*
 * Drives each widget directly through its methods, with no real pointer or keyboard, and checks
 * the value it keeps, the bool it returns and the notifications its listeners hear. Most tests
 * record what was heard in a local list and compare the whole list, so a missing, extra or
 * misplaced notification fails. The shared scene puts the widget under a panel, which lets a test
 * hide it through its parent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/input_field.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "support/test_game.h"

namespace hy {
namespace {

// A scene with one widget of type W on "Widget", a child of "Panel".
template <class W>
struct WidgetScene {
  test::TestGame t;
  W* widget = nullptr;
  GameObject* panel = nullptr;
  WidgetScene() {
    t.Open("T", [this](Scene& s) {
      panel = s.CreateObject("Panel");
      widget = s.CreateObject("Widget", &panel->transform)->AddComponent<W>();
    });
  }
};

TEST(Button, ClickFiresOnlyWhenInteractableEnabledAndActive) {
  struct Case {
    const char* name;
    std::function<void(WidgetScene<Button>&)> set;
    bool fires;
  };
  // Each case breaks one condition and leaves the others met, so a failure points at the condition
  // that is not checked.
  const Case cases[] = {
      {"live", [](auto&) {}, true},
      {"not interactable", [](auto& w) { w.widget->interactable = false; }, false},
      {"component disabled", [](auto& w) { w.widget->SetEnabled(false); }, false},
      {"object inactive", [](auto& w) { w.widget->gameObject().SetActive(false); }, false},
      {"parent inactive", [](auto& w) { w.panel->SetActive(false); }, false},
  };
  for (const Case& c : cases) {
    WidgetScene<Button> w;
    int clicks = 0;
    w.widget->onClick.AddListener([&] { ++clicks; });
    c.set(w);
    EXPECT_EQ(w.widget->Click(), c.fires) << c.name;
    EXPECT_EQ(clicks, c.fires ? 1 : 0) << c.name;
  }
}

TEST(Button, ListenersRunInOrderFromACopyOfTheList) {
  WidgetScene<Button> w;
  std::vector<std::string> calls;
  Button* b = w.widget;
  b->onClick.AddListener([&] {
    calls.push_back("first");
    // Added while the click is being delivered. The running click works from a copy of the list,
    // so this listener is first heard on the next click.
    b->onClick.AddListener([&] { calls.push_back("added"); });
  });
  b->onClick.AddListener([&] { calls.push_back("second"); });
  EXPECT_TRUE(b->Click());
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  calls.clear();
  // This click adds another "added" listener too, but only the one from the first click is in the
  // copy, so the word is heard once.
  b->Click();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "added"}));
}

TEST(Button, AListenerMayDestroyItsButtonOrReplaceTheScene) {
  {
    WidgetScene<Button> w;
    // A Ref can be tested after its object is gone, where a raw pointer would dangle.
    Ref<GameObject> object = &w.widget->gameObject();
    int later = 0;
    w.widget->onClick.AddListener([&] { w.t.scene().Destroy(object.get()); });
    w.widget->onClick.AddListener([&] { ++later; });
    EXPECT_TRUE(w.widget->Click());
    // The second listener still runs although the first one asked for the button's destruction.
    EXPECT_EQ(later, 1);
    w.t.Frames(1);
    EXPECT_FALSE(object);
  }
  {
    // Opening a scene at once frees the button while its listeners are still running.
    WidgetScene<Button> w;
    w.t.game.scenes().Register("Next", [](Scene& s) { s.CreateObject("Fresh"); });
    int later = 0;
    w.widget->onClick.AddListener([&] { w.t.game.OpenScene("Next"); });
    // It touches only a local counter, since the button that holds it is already gone when it
    // runs.
    w.widget->onClick.AddListener([&] { ++later; });
    EXPECT_TRUE(w.widget->Click());
    EXPECT_EQ(later, 1);
    EXPECT_EQ(w.t.game.activeSceneName(), "Next");
  }
}

TEST(Toggle, NotifiesOnlyOnChange) {
  WidgetScene<Toggle> w;
  Toggle& t = *w.widget;
  std::vector<bool> heard;
  // The toggle starts on, so two calls are heard: SetIsOn(false) and the final click, which turns
  // it off again.
  t.onValueChanged.AddListener([&](bool v) { heard.push_back(v); });
  t.SetIsOn(true);  // already on
  t.SetIsOn(false);
  // Changes the state silently, so the SetIsOn(true) that follows finds nothing to change and
  // stays silent as well.
  t.SetIsOnWithoutNotify(true);
  t.SetIsOn(true);
  EXPECT_TRUE(t.Click());
  EXPECT_EQ(heard, (std::vector<bool>{false, false}));
  EXPECT_FALSE(t.isOn());

  t.interactable = false;
  EXPECT_FALSE(t.Click());
  EXPECT_FALSE(t.isOn());
}

TEST(Slider, ClampsRoundsAndNotifiesOnlyOnChange) {
  struct Step {
    const char* name;
    std::function<void(Slider&)> act;
    float value;
    bool notifies;
  };
  // The steps run in order on one slider, each starting from the value the last one left, so
  // moving or removing a step changes what the next should give. For instance 2.5 is heard as a
  // change to 2 only because the value was 3; rounding up would leave it at 3 and silent.
  const Step steps[] = {
      {"whole range 0..10", [](Slider& s) { s.SetRange(0, 10), s.SetWholeNumbers(true); }, 0,
       false},
      {"rounds", [](Slider& s) { s.SetValue(3.4f); }, 3, true},
      {"same after rounding", [](Slider& s) { s.SetValue(3.2f); }, 3, false},
      {"half to even", [](Slider& s) { s.SetValue(2.5f); }, 2, true},
      {"above the range", [](Slider& s) { s.SetValue(12); }, 10, true},
      {"below the range", [](Slider& s) { s.SetValue(-5); }, 0, true},
      {"NaN ignored", [](Slider& s) { s.SetValue(NAN); }, 0, false},
      {"range moves past the value", [](Slider& s) { s.SetRange(5, 8); }, 5, true},
      {"normalized", [](Slider& s) { s.SetNormalizedValue(1); }, 8, true},
      {"fractions again", [](Slider& s) { s.SetWholeNumbers(false), s.SetValue(6.25f); }, 6.25f,
       true},
      {"silent set", [](Slider& s) { s.SetValueWithoutNotify(7); }, 7, false},
  };
  WidgetScene<Slider> w;
  std::vector<float> heard;
  w.widget->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  for (const Step& s : steps) {
    size_t before = heard.size();
    s.act(*w.widget);
    EXPECT_FLOAT_EQ(w.widget->value(), s.value) << s.name;
    // Stops the test on a wrong count, because back() below needs at least one entry and later
    // steps build on this one.
    ASSERT_EQ(heard.size(), before + (s.notifies ? 1 : 0)) << s.name;
    if (s.notifies) {
      EXPECT_FLOAT_EQ(heard.back(), s.value) << s.name;
    }
  }
}

TEST(Dropdown, KeepsTheValueInsideTheOptions) {
  WidgetScene<Dropdown> w;
  Dropdown& d = *w.widget;
  std::vector<int> heard;
  d.onValueChanged.AddListener([&](int v) { heard.push_back(v); });
  EXPECT_EQ(d.captionText(), "");
  d.SetOptions({"900x506", "1280x720", "1920x1080"});
  d.SetValue(1);
  d.SetValue(1);
  // With three options 7 is clamped to the last index, 2, and the -3 below to 0. The repeated 1 is
  // no change, so the list heard is 1, 2, 0.
  d.SetValue(7);
  EXPECT_EQ(d.captionText(), "1920x1080");
  d.SetValue(-3);
  EXPECT_EQ(heard, (std::vector<int>{1, 2, 0}));

  // Silent, so that a notification from the shorter list below would show up as a fourth entry in
  // heard.
  d.SetValueWithoutNotify(2);
  d.SetOptions({"900x506"});  // a shorter list pulls the value in without a notification
  EXPECT_EQ(d.value(), 0);
  EXPECT_EQ(d.captionText(), "900x506");
  d.ClearOptions();
  EXPECT_EQ(d.value(), 0);
  EXPECT_EQ(d.captionText(), "");
  EXPECT_EQ(heard.size(), 3u);
}

TEST(InputFilter, KeepsWhatEachContentTypeAllows) {
  struct Case {
    ContentType type;
    int limit;
    const char* in;
    const char* want;
  };
  // A limit of 0 means no limit. Characters that do not fit are dropped and reading goes on: in
  // "-1.2.3" the second point goes and the 3 stays. A minus sign counts towards the limit, so
  // "-1234" cut to 3 is "-12". A Name gets single blanks and a capital only at the start of a
  // word, so the n after the apostrophe stays small, as does a leading "ş".
  const Case cases[] = {
      {ContentType::Standard, 0, "Ali Veli", "Ali Veli"},
      {ContentType::Standard, 5, "Haulyard", "Hauly"},
      {ContentType::Standard, 3, "çğüş", "çğü"},  // the limit counts characters, not bytes
      {ContentType::Standard, 0, "a\nb\tc", "abc"},
      {ContentType::Standard, 0, "\xff\xfeok\xc0\xaf", "ok"},  // malformed and overlong bytes
      {ContentType::Standard, 0, "\xe2\x82", ""},              // cut short
      {ContentType::IntegerNumber, 0, "-12a3", "-123"},
      {ContentType::IntegerNumber, 0, "1-2", "12"},
      {ContentType::IntegerNumber, 0, "--5", "-5"},
      {ContentType::IntegerNumber, 3, "-1234", "-12"},
      {ContentType::DecimalNumber, 0, "-1.2.3", "-1.23"},
      {ContentType::Pin, 0, "-12ab34", "1234"},
      {ContentType::Alphanumeric, 0, "ab_12 ç", "ab12"},
      {ContentType::Name, 0, "  ali  veli", "Ali Veli"},
      {ContentType::Name, 0, "mcDONALD o'neil3", "Mcdonald O'neil"},
      {ContentType::Name, 0, "şule", "şule"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FilterInput(c.in, c.type, c.limit), c.want)
        << "type " << static_cast<int>(c.type) << " input \"" << c.in << "\"";
}

TEST(InputField, FiltersNotifiesOnChangeAndReportsTheEndOfEditing) {
  WidgetScene<InputField> w;
  InputField& f = *w.widget;
  std::vector<std::string> changed, ended;
  f.onValueChanged.AddListener([&](const std::string& s) { changed.push_back(s); });
  f.onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });

  f.SetContentType(ContentType::IntegerNumber);
  f.SetText("-25x00");
  f.SetText("-2500");  // the same once filtered
  // A new limit applies to the text already there: "-2500" is cut to "-25", which counts as a
  // change and is heard.
  f.SetCharacterLimit(3);
  EXPECT_EQ(f.text(), "-25");
  EXPECT_EQ(changed, (std::vector<std::string>{"-2500", "-25"}));

  EXPECT_TRUE(f.EndEdit());
  f.gameObject().SetActive(false);
  // An inactive field refuses to end the edit and reports nothing, so ended keeps its single
  // entry.
  EXPECT_FALSE(f.EndEdit());
  EXPECT_EQ(ended, (std::vector<std::string>{"-25"}));

  f.SetContentType(ContentType::Password);
  f.SetTextWithoutNotify("gizli şifre");
  // The limit of 3 set above still holds, so only three characters are kept and masked.
  EXPECT_EQ(f.displayText(), "***");
  EXPECT_EQ(changed.size(), 2u);
}

TEST(PointerEvents, DeliversOnlyWhileEnabledAndActive) {
  WidgetScene<PointerEvents> w;
  PointerEvents& p = *w.widget;
  std::vector<std::string> heard;
  // Makes a listener that writes kind, x position, x delta and pointer id as one string. It
  // captures kind by value because the listener outlives this call, and heard by reference so that
  // all three share one list in order of arrival.
  auto record = [&](const char* kind) {
    return [&heard, kind](const PointerEventData& d) {
      heard.push_back(std::string(kind) + " " + std::to_string(static_cast<int>(d.position.x)) +
                      " " + std::to_string(static_cast<int>(d.delta.x)) + " #" +
                      std::to_string(d.pointerId));
    };
  };
  p.onPointerDown.AddListener(record("down"));
  p.onDrag.AddListener(record("drag"));
  p.onPointerUp.AddListener(record("up"));

  EXPECT_TRUE(p.Press({{100, 50}, {0, 0}, 2}));
  EXPECT_TRUE(p.Drag({{130, 50}, {30, 0}, 2}));
  EXPECT_TRUE(p.Release({{130, 50}, {0, 0}, 2}));
  // Neither refused call below may leave a trace in heard: one is stopped by the disabled
  // component, the other by the inactive parent after the component is enabled again.
  p.SetEnabled(false);
  EXPECT_FALSE(p.Press({{1, 1}, {}, 0}));
  p.SetEnabled(true);
  w.panel->SetActive(false);
  EXPECT_FALSE(p.Drag({{1, 1}, {}, 0}));
  EXPECT_EQ(heard, (std::vector<std::string>{"down 100 0 #2", "drag 130 30 #2", "up 130 0 #2"}));
}

}  // namespace
}  // namespace hy
