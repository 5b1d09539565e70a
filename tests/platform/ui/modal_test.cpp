/*
 * Checks which widgets still take a press while modal dialogs are open. Each case builds a fresh
 * scene, shows or hides the two dialogs, then presses widgets under, inside and above them. The
 * bool returned by Click, Press and Release tells whether the widget took the input.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/modal.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/toggle.h"
#include "support/test_game.h"

namespace hy {
namespace {

// A menu on canvas 0, two dialogs on canvas 10 (the second made last), a toast on canvas 20.
struct DialogScene {
  test::TestGame t;
  Button *under = nullptr, *inFirst = nullptr, *inSecond = nullptr, *above = nullptr;
  Toggle* toggle = nullptr;
  PointerEvents* drag = nullptr;
  GameObject *first = nullptr, *second = nullptr;
  DialogScene() {
    t.Open("T", [this](Scene& s) {
      auto canvas = [&](const char* name, int order) {
        GameObject* c = s.CreateObject(name);
        c->AddComponent<Canvas>()->sortingOrder = order;
        return &c->transform;
      };
      Transform* menu = canvas("Menu", 0);
      under = s.CreateObject("Under", menu)->AddComponent<Button>();
      toggle = s.CreateObject("Toggle", menu)->AddComponent<Toggle>();
      drag = s.CreateObject("Drag", menu)->AddComponent<PointerEvents>();
      Transform* dialogs = canvas("Dialogs", 10);
      first = s.CreateObject("First", dialogs);
      first->AddComponent<Modal>();
      inFirst = s.CreateObject("Yes", &first->transform)->AddComponent<Button>();
      second = s.CreateObject("Second", dialogs);
      second->AddComponent<Modal>();
      inSecond = s.CreateObject("Ok", &second->transform)->AddComponent<Button>();
      above = s.CreateObject("Toast", canvas("Toasts", 20))->AddComponent<Button>();
      // Hidden once their buttons are in place, so a case shows only the dialogs it asks for.
      first->SetActive(false);
      second->SetActive(false);
    });
  }
};

TEST(Modal, PressesReachOnlyTheTopDialogAndWhatIsDrawnAboveIt) {
  struct Case {
    const char* name;
    bool first, second, modalEnabled;
    // What the modals let through, whether or not the dialog is shown. With no dialog open inFirst
    // is true, yet its button refuses the click because its parent is inactive, hence the "&&
    // c.first" below.
    bool under, inFirst, inSecond;
  } cases[] = {
      {"no dialog", false, false, true, true, true, true},
      {"one dialog", true, false, true, false, true, true},
      {"the later dialog on top", true, true, true, false, false, true},
      {"a disabled modal", true, false, false, true, true, true},
  };
  for (const Case& c : cases) {
    DialogScene d;
    d.first->SetActive(c.first);
    d.second->SetActive(c.second);
    // Only the first dialog's modal is switched; the second one's stays enabled in every case.
    d.first->GetComponent<Modal>()->SetEnabled(c.modalEnabled);
    // One flag serves the button, the toggle and the drag area, since a modal has to block each
    // kind of widget alike.
    EXPECT_EQ(d.under->Click(), c.under) << c.name;
    EXPECT_EQ(d.toggle->Click(), c.under) << c.name;
    EXPECT_EQ(d.drag->Press({}), c.under) << c.name;
    EXPECT_EQ(d.inFirst->Click(), c.inFirst && c.first) << c.name;
    EXPECT_EQ(d.inSecond->Click(), c.inSecond && c.second) << c.name;
    EXPECT_TRUE(d.above->Click()) << c.name;  // a canvas drawn above the dialogs
    // A pointer that was already down still comes up under a dialog.
    EXPECT_TRUE(d.drag->Release({})) << c.name;
  }
}

}  // namespace
}  // namespace hy
