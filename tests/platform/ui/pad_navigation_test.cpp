#include <gtest/gtest.h>

#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/back_button.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/modal.h"
#include "platform/ui/onscreen_keyboard.h"
#include "platform/ui/pad_navigation.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "support/test_game.h"

namespace hy {
namespace {

// A widget of type W named `name`, its rectangle at (x, y) with size (w, h) on a 1280x720
// canvas that does not scale (canvas units are pixels), y up.
template <class W>
W* Place(Scene& s, Transform& parent, const std::string& name, Rect r) {
  GameObject* o = s.CreateObject(name, &parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
  rt->anchoredPosition = {r.x, r.y};
  rt->sizeDelta = {r.width, r.height};
  o->AddComponent<Image>();
  return o->AddComponent<W>();
}

Transform& MakeCanvas(Scene& s, const std::string& name, int order) {
  GameObject* c = s.CreateObject(name);
  c->AddComponent<RectTransform>()->Stretch();
  auto* canvas = c->AddComponent<Canvas>();
  canvas->sortingOrder = order;
  canvas->scaleWithScreen = false;
  return c->transform;
}

std::string NameOf(const Selectable* s) {
  return s ? s->gameObject().name : "(none)";
}

TEST(NearestInDirection, PrefersWidgetsInLineThenTheNearestAside) {
  // A keyboard-like grid: three keys in a row, a wide key below spanning the first two, and a
  // key above and to the right, off the line of the middle one.
  test::TestGame t;
  Scene& s = t.Open("T", [](Scene&) {});
  Transform& c = MakeCanvas(s, "C", 0);
  Place<Button>(s, c, "Left", {100, 300, 80, 80});
  Place<Button>(s, c, "Middle", {190, 300, 80, 80});
  Place<Button>(s, c, "Right", {280, 300, 80, 80});
  Place<Button>(s, c, "Wide", {100, 210, 170, 80});
  Place<Button>(s, c, "High", {400, 500, 80, 80});
  std::vector<FocusTarget> targets = FocusTargets(s, {1280, 720});
  ASSERT_EQ(targets.size(), 5u);
  auto rectOf = [&](const std::string& name) {
    for (const FocusTarget& f : targets)
      if (f.widget->gameObject().name == name) return f.rect;
    return Rect{};
  };
  struct Case {
    const char* from;
    Vec2 push;
    const char* want;
  };
  const Case cases[] = {
      {"Left", {1, 0}, "Middle"},  // the nearest in line, not the furthest
      {"Middle", {1, 0}, "Right"},
      {"Wide", {1, 0}, "Middle"},  // none in line: the nearest aside, not the far one
      {"Right", {0, -1}, "Wide"},  // nothing below in line: the nearest aside
      {"Middle", {0, -1}, "Wide"},
      {"Wide", {0, 1}, "Left"},  // both in line above: the nearer centre first
      {"Right", {0, 1}, "High"},
      {"Left", {-1, 0}, "(none)"},  // nothing that way: the focus stays
      {"High", {0, 1}, "(none)"},
  };
  for (const Case& k : cases)
    EXPECT_EQ(NameOf(NearestInDirection(targets, rectOf(k.from), k.push)), k.want)
        << k.from << " pushed (" << k.push.x << ", " << k.push.y << ")";
}

TEST(FocusTargets, LeaveOutWhatAPlayerCannotReach) {
  test::TestGame t;
  Button *open = nullptr, *locked = nullptr, *hidden = nullptr, *covered = nullptr, *hud = nullptr,
         *inDialog = nullptr, *underDialog = nullptr;
  Scene& s = t.Open("T", [&](Scene& s) {
    Transform& menu = MakeCanvas(s, "Menu", 0);
    open = Place<Button>(s, menu, "Open", {10, 10, 100, 50});
    locked = Place<Button>(s, menu, "Locked", {120, 10, 100, 50});
    locked->interactable = false;
    hidden = Place<Button>(s, menu, "Hidden", {230, 10, 100, 50});
    hidden->gameObject().SetActive(false);
    covered = Place<Button>(s, menu, "Covered", {10, 100, 100, 50});
    // A panel drawn over the middle of "Covered", as an opened screen lies over its menu.
    Place<Image>(s, menu, "Panel", {0, 90, 300, 80});
    GameObject* hudRoot = s.CreateObject("Hud", &menu);
    hudRoot->AddComponent<RectTransform>()->Stretch();
    hudRoot->AddComponent<PadPassesOver>();
    hud = Place<Button>(s, hudRoot->transform, "Pause", {400, 10, 100, 50});
    underDialog = Place<Button>(s, menu, "UnderDialog", {10, 600, 100, 50});
    Transform& dialogs = MakeCanvas(s, "Dialogs", 10);
    GameObject* dialog = s.CreateObject("Dialog", &dialogs);
    dialog->AddComponent<RectTransform>()->Stretch();
    inDialog = Place<Button>(s, dialog->transform, "Yes", {600, 300, 100, 50});
  });
  auto names = [&] {
    std::string out;
    for (const FocusTarget& f : FocusTargets(s, {1280, 720}))
      out += f.widget->gameObject().name + " ";
    return out;
  };
  EXPECT_EQ(names(), "Open UnderDialog Yes ");
  s.Find("Dialog")->AddComponent<Modal>();
  EXPECT_EQ(names(), "Yes ");
  (void)open, (void)hud, (void)covered, (void)underDialog, (void)inDialog;
}

// A menu of two buttons over a slider and a drop-down, and a text field.
struct PadMenu {
  test::TestGame t;
  Button *play = nullptr, *quit = nullptr;
  Slider* volume = nullptr;
  Dropdown* quality = nullptr;
  InputField* name = nullptr;
  int plays = 0, quits = 0;
  PadMenu() {
    t.Open("Menu", [this](Scene& s) {
      Transform& c = MakeCanvas(s, "C", 0);
      // The middle of 1280x720 is (640, 360): "Play" is nearest it, so the focus starts there.
      play = Place<Button>(s, c, "Play", {540, 330, 200, 60});
      play->onClick.AddListener([this] { ++plays; });
      quit = Place<Button>(s, c, "Quit", {540, 250, 200, 60});
      quit->onClick.AddListener([this] { ++quits; });
      volume = Place<Slider>(s, c, "Volume", {540, 170, 200, 60});
      volume->SetRange(0, 1);
      quality = Place<Dropdown>(s, c, "Quality", {540, 90, 200, 60});
      quality->SetOptions({"low", "medium", "high"});
      name = Place<InputField>(s, c, "Name", {540, 10, 200, 60});
      name->SetCharacterLimit(4);
    });
  }
  void Tap(PadButton b) {
    t.game.input().PressPadButton(b);
    t.Frames(1);
    t.game.input().ReleasePadButton(b);
    t.Frames(1);
  }
  std::string focus() { return NameOf(t.game.pad().focused()); }
};

TEST(PadNavigator, MovesPressesAndAdjustsTheFocusedWidget) {
  PadMenu m;
  Input& in = m.t.game.input();
  m.Tap(PadButton::A);  // the first press only shows the focus
  EXPECT_EQ(m.focus(), "Play");
  EXPECT_EQ(m.plays, 0);
  EXPECT_TRUE(m.play->focused);
  EXPECT_TRUE(in.padInUse());
  m.Tap(PadButton::A);
  EXPECT_EQ(m.plays, 1);
  m.Tap(PadButton::DpadDown);
  EXPECT_EQ(m.focus(), "Quit");
  EXPECT_FALSE(m.play->focused);
  // A tap down and up within one slow frame still moves.
  in.PressPadButton(PadButton::DpadUp);
  in.ReleasePadButton(PadButton::DpadUp);
  m.t.Frames(1);
  EXPECT_EQ(m.focus(), "Play");
  m.Tap(PadButton::DpadDown);
  EXPECT_EQ(m.focus(), "Quit");
  m.Tap(PadButton::DpadDown);
  m.Tap(PadButton::DpadRight);  // a slider moves a tenth of its range
  m.Tap(PadButton::DpadRight);
  EXPECT_EQ(m.focus(), "Volume");
  EXPECT_NEAR(m.volume->value(), 0.2f, 1e-5f);
  m.Tap(PadButton::DpadDown);
  m.Tap(PadButton::DpadLeft);  // a drop-down's first entry stays the first
  EXPECT_EQ(m.quality->value(), 0);
  m.Tap(PadButton::A);  // A steps round the list
  m.Tap(PadButton::A);
  m.Tap(PadButton::A);
  EXPECT_EQ(m.quality->value(), 0);
  m.Tap(PadButton::DpadRight);
  EXPECT_EQ(m.quality->value(), 1);

  // The stick pushes too, and a held push repeats after a pause.
  in.SetPadAxis(PadAxis::LeftY, 0.9f);
  m.t.Frames(1);
  EXPECT_EQ(m.focus(), "Volume");
  m.t.Frames(20);  // a third of a second: no repeat yet
  EXPECT_EQ(m.focus(), "Volume");
  m.t.Frames(5);  // past 0.4 s: one step
  EXPECT_EQ(m.focus(), "Quit");
  in.SetPadAxis(PadAxis::LeftY, 0);
  m.t.Frames(1);

  // A key press hands the screen back to the keyboard; the pad's own back key does not.
  in.PressKey(Key::Return);
  m.t.Frames(1);
  EXPECT_FALSE(in.padInUse());
  m.Tap(PadButton::B);
  EXPECT_TRUE(in.padInUse());
}

TEST(PadNavigator, BIsTheBackKeyInMenusAndTheFocusMovesOnWhenItsWidgetGoes) {
  PadMenu m;
  Input& in = m.t.game.input();
  in.PressPadButton(PadButton::B);
  m.t.Frames(2);
  EXPECT_TRUE(in.GetKey(Key::Escape));
  in.ReleasePadButton(PadButton::B);
  m.t.Frames(2);
  EXPECT_FALSE(in.GetKey(Key::Escape));

  EXPECT_EQ(m.focus(), "Play");  // any press of the pad shows the focus
  m.Tap(PadButton::DpadDown);
  EXPECT_EQ(m.focus(), "Quit");
  m.quit->gameObject().SetActive(false);
  m.t.Frames(1);
  EXPECT_EQ(m.focus(), "Play");  // the nearest of those left (Volume is as near: the first wins)
  EXPECT_FALSE(m.quit->focused);
}

TEST(PadNavigator, DrivesPastAPadPassesOverAndLetsGoWhenAMenuOpens) {
  test::TestGame t;
  GameObject* pauseMenu = nullptr;
  t.Open("Drive", [&](Scene& s) {
    Transform& c = MakeCanvas(s, "Hud", 0);
    c.gameObject().AddComponent<PadPassesOver>();
    Place<Button>(s, c, "Pause", {10, 600, 100, 60});
    Transform& o = MakeCanvas(s, "Overlays", 10);
    pauseMenu = s.CreateObject("PauseMenu", &o);
    pauseMenu->AddComponent<RectTransform>()->Stretch();
    Place<Button>(s, pauseMenu->transform, "Resume", {540, 330, 200, 60});
    pauseMenu->SetActive(false);
  });
  Input& in = t.game.input();
  in.SetPadAxis(PadAxis::LeftX, -0.5f);
  in.SetPadAxis(PadAxis::TriggerRight, 0.8f);
  in.SetPadAxis(PadAxis::TriggerLeft, 0.2f);
  in.PressPadButton(PadButton::DpadUp);
  in.PressPadButton(PadButton::X);
  t.Frames(2);
  EXPECT_FALSE(t.game.pad().navigating());
  EXPECT_EQ(t.game.pad().focused(), nullptr);
  EXPECT_FLOAT_EQ(in.GetAxisRaw("Horizontal"), -1.0f + 0.5f);  // the d-pad adds nothing across
  EXPECT_NEAR(in.GetAxisRaw("Vertical"), 1.0f, 1e-5f);         // Up held, plus 0.6 clamped
  EXPECT_TRUE(in.GetKey(Key::Up));
  EXPECT_TRUE(in.GetKey(Key::R));

  pauseMenu->SetActive(true);
  t.Frames(2);
  EXPECT_TRUE(t.game.pad().navigating());
  EXPECT_EQ(NameOf(t.game.pad().focused()), "Resume");
  EXPECT_FALSE(in.GetKey(Key::Up));  // nothing held for driving stays down in a menu
  EXPECT_FALSE(in.GetKey(Key::R));
  EXPECT_FLOAT_EQ(in.GetAxisRaw("Horizontal"), 0);
  EXPECT_FLOAT_EQ(in.GetAxisRaw("Vertical"), 0);
}

TEST(PadNavigator, TypesIntoATextFieldWithTheOnScreenKeyboard) {
  PadMenu m;
  m.t.game.input().SetPadAxis(PadAxis::LeftY, -1);  // straight down to the field
  m.t.Frames(90);
  m.t.game.input().SetPadAxis(PadAxis::LeftY, 0);
  m.t.Frames(1);
  ASSERT_EQ(m.focus(), "Name");
  std::string ended;
  m.name->onEndEdit.AddListener([&](const std::string& t) { ended = t; });
  m.Tap(PadButton::A);
  ASSERT_TRUE(m.t.scene().Find("OnScreenKeyboard"));
  EXPECT_EQ(m.focus(), "KeyQ");
  m.Tap(PadButton::A);          // Q, a capital: the text starts with one
  m.Tap(PadButton::DpadRight);  // w, small
  m.Tap(PadButton::A);
  EXPECT_EQ(m.name->text(), "Qw");
  EXPECT_EQ(m.play->focused, false);
  // The rest of the screen is out of reach while it shows.
  for (const FocusTarget& f : FocusTargets(m.t.scene(), {1280, 720}))
    EXPECT_NE(f.widget->gameObject().name, "Play");
  // DEL takes one character off; the field's limit holds whatever is typed.
  FindKey(*m.t.scene().Find("OnScreenKeyboard"), "KeyDelete")->Click();
  EXPECT_EQ(m.name->text(), "Q");
  for (int i = 0; i < 6; ++i)
    FindKey(*m.t.scene().Find("OnScreenKeyboard"), "Key7")->Click();
  EXPECT_EQ(m.name->text(), "Q777");
  // B closes it and leaves the field, as Return would.
  m.Tap(PadButton::B);
  m.t.Frames(1);
  EXPECT_EQ(m.t.scene().Find("OnScreenKeyboard"), nullptr);
  EXPECT_EQ(ended, "Q777");
  EXPECT_EQ(m.focus(), "Name");
  EXPECT_FALSE(m.t.game.input().GetKey(Key::Escape));  // B was the keyboard's, not the back key
}

// A dialog takes the focus when it opens, keeps it while it shows, and gives it back to the
// widget that had it when it closes, through a dialog opened over a dialog too. The back key
// presses the frontmost way back and only that one.
TEST(PadNavigator, DialogsTakeTheFocusAndGiveItBackAndBackClosesTheFrontOne) {
  PadMenu m;
  GameObject *confirm = nullptr, *offer = nullptr;
  int closedConfirm = 0, closedOffer = 0;
  Scene& s = m.t.scene();
  Transform& dialogs = MakeCanvas(s, "Dialogs", 10);
  auto dialog = [&](const std::string& name, Rect yes, Rect no, int& closed) {
    GameObject* d = s.CreateObject(name, &dialogs);
    d->AddComponent<RectTransform>()->Stretch();
    d->AddComponent<Image>();  // a veil over the whole screen
    d->AddComponent<Modal>();
    Place<Button>(s, d->transform, name + "Yes", yes);
    Button* b = Place<Button>(s, d->transform, name + "No", no);
    b->gameObject().AddComponent<BackButton>();
    b->onClick.AddListener([d, &closed] {
      ++closed;
      d->SetActive(false);
    });
    d->SetActive(false);
    return d;
  };
  confirm = dialog("Confirm", {400, 300, 200, 60}, {700, 300, 200, 60}, closedConfirm);
  offer = dialog("Offer", {400, 500, 200, 60}, {700, 500, 200, 60}, closedOffer);
  Button* quitBack = m.quit;
  quitBack->gameObject().AddComponent<BackButton>();

  m.Tap(PadButton::A);  // shows the focus on Play
  m.Tap(PadButton::DpadDown);
  m.Tap(PadButton::DpadDown);
  ASSERT_EQ(m.focus(), "Volume");
  confirm->SetActive(true);
  m.t.Frames(1);
  EXPECT_EQ(m.focus(), "ConfirmYes") << "the focus goes into the dialog";
  for (PadButton b : {PadButton::DpadDown, PadButton::DpadDown, PadButton::DpadLeft})
    m.Tap(b);
  EXPECT_EQ(m.focus(), "ConfirmYes") << "nothing under the dialog takes it";
  m.Tap(PadButton::DpadRight);
  EXPECT_EQ(m.focus(), "ConfirmNo");
  offer->SetActive(true);
  m.t.Frames(1);
  EXPECT_EQ(m.focus(), "OfferNo");  // the nearest in the new dialog
  m.Tap(PadButton::B);
  m.t.Frames(1);
  EXPECT_EQ(closedOffer, 1);
  EXPECT_EQ(closedConfirm, 0) << "one press of back closes one dialog";
  EXPECT_EQ(m.focus(), "ConfirmNo");
  m.Tap(PadButton::B);
  m.t.Frames(1);
  EXPECT_EQ(closedConfirm, 1);
  EXPECT_EQ(m.quits, 0) << "the back key was the dialog's, not the menu's under it";
  EXPECT_EQ(m.focus(), "Volume") << "back where it was before the first dialog";
  // With no dialog the menu's own way back takes the key, from the keyboard too.
  m.t.game.input().PressKey(Key::Escape);
  m.t.Frames(1);
  m.t.game.input().ReleaseKey(Key::Escape);
  m.t.Frames(1);
  EXPECT_EQ(m.quits, 1);
  EXPECT_FALSE(m.t.game.input().backPressed());
}

TEST(OnScreenKeyboard, DeletesWholeCharacters) {
  EXPECT_EQ(WithoutLastCharacter(""), "");
  EXPECT_EQ(WithoutLastCharacter("ab"), "a");
  EXPECT_EQ(WithoutLastCharacter("a\xC3\xBC"), "a");  // ü is two bytes
}

}  // namespace
}  // namespace hy
