#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui_access.h"
#include "platform/core/game_object.h"
#include "platform/render/render_settings.h"
#include "platform/ui/pad_hints.h"
#include "platform/ui/rect_transform.h"
#include "scenes/layout_check.h"
#include "scenes/scenes.h"
#include "support/test_game.h"

namespace hy {
namespace {

// The pad's hints at the foot of the menus, at three screen sizes: they show where a strip at
// the foot is free of widgets, and never cover one (the layout check says so); once a key
// takes the screen back, or while the pad drives, they hide.
TEST(PadHints, ShowAtTheFootOfMenusAndCoverNoWidget) {
  // Where the foot has room: at every size, only on the wider screens (800x600 squeezes the
  // menus down to it), or nowhere (the accessory shop's slots fill the foot; its purchase
  // window, over them, has room).
  enum Room { kEverywhere, kWide, kNowhere };
  struct Screen {
    const char* scene;
    std::vector<const char*> clicks;  // what opens the screen
    Room room;
  } screens[] = {
      {"giris", {}, kEverywhere},
      {"giris", {"OpenSettings"}, kEverywhere},
      {"giris", {"OpenSettings", "OpenEraseConfirm"}, kEverywhere},
      {"garaj", {}, kEverywhere},
      {"garaj", {"SelectCar"}, kEverywhere},
      {"garaj", {"SelectCar", "OpenCustomizeMenu"}, kNowhere},
      {"garaj", {"SelectCar", "OpenCustomizeMenu", "SelectRing3"}, kEverywhere},
      {"garaj", {"SelectCar", "OpenPaint"}, kWide},
      {"garaj", {"SelectCar", "OpenUpgrade"}, kEverywhere},
      {"garaj", {"SelectCar", "OpenLevelSelect"}, kWide},
      {"garaj", {"OpenStatistics"}, kEverywhere},
      {"garaj", {"OpenProfile"}, kEverywhere},
      {"Shop", {}, kWide},
      // The extras are a dialog: the shop's buttons it holds off leave the foot free.
      {"Shop", {"OpenExtras"}, kEverywhere},
      {"Register", {}, kEverywhere},
      {"Trailers", {}, kEverywhere},
  };
  for (const Screen& sc : screens) {
    std::string what = sc.scene;
    for (const char* c : sc.clicks)
      what += std::string(" > ") + c;
    test::TestGame t;
    t.prefs.SetInt("StartMenu", 3);
    RegisterScenes(t.game.scenes());
    ASSERT_TRUE(t.game.OpenScene(sc.scene)) << what;
    t.Frames(2);
    for (const char* c : sc.clicks) {
      ASSERT_EQ(ClickByName(t.scene(), c), ClickResult::Clicked) << what << ": " << c;
      t.Frames(2);
    }
    Input& in = t.game.input();
    in.PressPadButton(PadButton::LeftStick);  // takes the pad up, presses nothing
    t.Frames(1);
    in.ReleasePadButton(PadButton::LeftStick);
    for (Vec2 size : {Vec2{1280, 720}, Vec2{800, 600}, Vec2{1920, 1080}}) {
      t.game.render().SetResolution(static_cast<int>(size.x), static_cast<int>(size.y), false);
      t.Frames(1);
      GameObject* hints = t.scene().Find("PadHints");
      ASSERT_NE(hints, nullptr) << what;
      const PadHints* h = hints->GetComponent<PadHints>();
      std::vector<std::string> covers;
      for (const std::string& f : LayoutFaults(t.scene(), size))
        if (f.find("PadHints") != std::string::npos) covers.push_back(f);
      EXPECT_TRUE(covers.empty()) << what << " at " << size.x << "x" << size.y << ": "
                                  << (covers.empty() ? "" : covers[0]);
      const bool room = sc.room == kEverywhere || (sc.room == kWide && size.x > 800);
      EXPECT_EQ(h->shown(), room) << what << " at " << size.x << "x" << size.y;
      if (h->shown()) {
        Rect r = ScreenRect(*hints, size);
        EXPECT_LT(r.y, size.y * 0.25f) << what << ": at the foot";
      }
    }
    in.PressKey(Key::Down);
    t.Frames(1);
    EXPECT_FALSE(t.scene().Find("PadHints")->GetComponent<PadHints>()->shown())
        << what << ": a key took the screen back";
  }

  // While the pad drives they hide; the pause menu brings them back.
  test::TestGame t;
  RegisterScenes(t.game.scenes());
  ASSERT_TRUE(t.game.OpenScene("Parking"));
  Input& in = t.game.input();
  in.SetPadAxis(PadAxis::TriggerRight, 0.5f);
  t.Seconds(4);
  const PadHints* h = t.scene().Find("PadHints")->GetComponent<PadHints>();
  EXPECT_TRUE(in.padInUse());
  EXPECT_FALSE(h->shown());
  in.SetPadAxis(PadAxis::TriggerRight, 0);
  in.PressPadButton(PadButton::Start);
  t.Frames(3);
  in.ReleasePadButton(PadButton::Start);
  t.Frames(1);
  ASSERT_NE(t.scene().Find("PauseMenu"), nullptr);
  EXPECT_TRUE(h->shown());
}

}  // namespace
}  // namespace hy
