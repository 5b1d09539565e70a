/*
 * Tests the settings panel and the smaller menu components that share its header. The panel shows
 * the stored values when its scene opens, and its routines write a change back and have it applied
 * to the camera, the sound or the render settings. Switches store 3 for on, and their routines
 * wait for the end of the frame, so tests run a frame before checking. The remaining tests cover
 * quality at start, the wipe, the mirror, the clock, the control scheme and the phone menu.
 */
#include "menus/settings.h"

#include <gtest/gtest.h>

#include "menus/main_utility.h"
#include "parking/level_setup.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "platform/render/camera.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "support/test_game.h"

namespace hy {
namespace {

// A driving scene's settings: the panel, the settings applier with its camera and ambience.
struct SettingsTest : ::testing::Test {
  // Shared by all openings within a test, so a reopened panel shows what was stored before it.
  test::TestGame t;
  Settings* panel = nullptr;
  Camera* camera = nullptr;
  AudioSource* ambience = nullptr;
  // Has to be set before Open. When false the scene gets no applier and ambience stays null, so it
  // must not be used.
  bool withApplier = true;

  void Open() {
    t.Open("Parking", [this](Scene& s) {
      GameObject* cam = s.CreateObject("ChaseCamera");
      // The applier is never handed the camera; the tag is what marks this one as the scene's main
      // camera.
      cam->tag = "MainCamera";
      camera = cam->AddComponent<Camera>();
      if (withApplier) {
        GameObject* o = s.CreateObject("SettingsLoader");
        ambience = o->AddComponent<AudioSource>();
        ambience->SetClip(synth::Ambience());
        // Silent from the start, so that sound heard later can only come from the setting.
        ambience->playOnAwake = false;
        ambience->loop = true;
        o->AddComponent<SettingsLoader>()->AmbiantSound = ambience;
      }
      panel = s.CreateObject("Settings")->AddComponent<Settings>();
      auto toggle = [&](const char* name) { return s.CreateObject(name)->AddComponent<Toggle>(); };
      panel->AmbientSound = toggle("AmbientSound");
      panel->Shaft = toggle("Shaft");
      panel->amplifyColor = toggle("amplifyColor");
      auto* q = s.CreateObject("qualityDrop")->AddComponent<Dropdown>();
      q->SetOptions({"Low", "Medium", "High"});
      auto* r = s.CreateObject("resolutionDrop")->AddComponent<Dropdown>();
      // The store keeps the height and not the position in this list, so 1080 selects entry 2.
      r->SetOptions({"900x506", "1280x720", "1920x1080"});
      panel->qualityDrop = q;
      panel->resolutionDrop = r;
    });
  }
};

TEST_F(SettingsTest, TheSwitchesAndListsShowTheStore) {
  Open();
  EXPECT_FALSE(panel->AmbientSound->isOn());
  EXPECT_FALSE(panel->Shaft->isOn());
  EXPECT_FALSE(panel->amplifyColor->isOn());
  // Nothing chosen yet: the list shows the level the game runs at and stores nothing.
  EXPECT_EQ(panel->qualityDrop->value(), t.game.render().qualityLevel);
  EXPECT_EQ(panel->qualityDrop->value(), 1);
  EXPECT_FALSE(t.prefs.HasKey("Quality"));
  EXPECT_EQ(panel->resolutionDrop->value(), 0);

  // After the first-run seed only the ambient sound is on.
  t.Open("seed", [](Scene& s) { s.CreateObject("u")->AddComponent<MainUtility>(); });
  // The seed scene has written AmbientSound as 3, and reopening makes the panel read it.
  Open();
  EXPECT_TRUE(panel->AmbientSound->isOn());
  EXPECT_FALSE(panel->Shaft->isOn());

  t.prefs.SetInt("Shaft", 3);
  t.prefs.SetInt("amplifyColor", 1);  // only 3 is on
  t.prefs.SetInt("Quality", 2);
  t.prefs.SetInt("Resolution", 1080);
  Open();
  EXPECT_TRUE(panel->Shaft->isOn());
  EXPECT_FALSE(panel->amplifyColor->isOn());
  EXPECT_EQ(panel->qualityDrop->value(), 2);
  EXPECT_EQ(panel->resolutionDrop->value(), 2);
  // Out-of-range stored values show a valid entry and stay stored.
  t.prefs.SetInt("Quality", 99);
  t.prefs.SetInt("Resolution", 123);
  Open();
  // Quality is limited to the nearest entry, so 99 shows as 2. No entry has the height 123, so the
  // resolution list falls back to its first.
  EXPECT_EQ(panel->qualityDrop->value(), 2);
  EXPECT_EQ(panel->resolutionDrop->value(), 0);
  EXPECT_EQ(t.prefs.GetInt("Quality"), 99);
}

// A routine called in the middle of a frame reads its switch only when the frame ends. Store,
// camera and sound are therefore unchanged right after the call and updated after one frame.
TEST_F(SettingsTest, SwitchRoutinesStoreAndApplyAtTheEndOfTheFrame) {
  Open();
  t.Frames(1);
  // The switch's listener runs as the toggle flips, before its state settles.
  panel->amplifyColor->SetIsOn(true);
  panel->Set_AmplifyColor();
  EXPECT_EQ(t.prefs.GetInt("amplifyColor"), 0) << "nothing happens before the end of the frame";
  EXPECT_FALSE(camera->bloom);
  t.Frames(1);
  EXPECT_EQ(t.prefs.GetInt("amplifyColor"), 3);
  EXPECT_TRUE(camera->bloom);
  EXPECT_FALSE(camera->sunShafts);

  // Two switches change in opposite directions in one frame. Both waiting routines have to finish,
  // each with its own key and its own camera effect.
  panel->Shaft->SetIsOn(true);
  panel->Set_Shaft();
  panel->amplifyColor->SetIsOn(false);
  panel->Set_AmplifyColor();
  t.Frames(1);
  EXPECT_EQ(t.prefs.GetInt("Shaft"), 3);
  EXPECT_EQ(t.prefs.GetInt("amplifyColor"), 0);
  EXPECT_TRUE(camera->sunShafts);
  EXPECT_FALSE(camera->bloom);

  panel->AmbientSound->SetIsOn(true);
  panel->Set_AmbientSound();
  t.Frames(1);
  EXPECT_EQ(t.prefs.GetInt("AmbientSound"), 3);
  EXPECT_TRUE(ambience->isPlaying());
  panel->AmbientSound->SetIsOn(false);
  panel->Set_AmbientSound();
  t.Frames(1);
  EXPECT_EQ(t.prefs.GetInt("AmbientSound"), 0);
  EXPECT_FALSE(ambience->isPlaying());
}

// Storing does not depend on the applier. Without one the values still reach the store, the camera
// keeps its state and the missing object causes no failure.
TEST_F(SettingsTest, WithoutASettingsApplierTheSwitchesOnlyStore) {
  withApplier = false;
  Open();
  panel->amplifyColor->SetIsOn(true);
  panel->Set_AmplifyColor();
  panel->AmbientSound->SetIsOn(true);
  panel->Set_AmbientSound();
  t.Frames(1);
  EXPECT_EQ(t.prefs.GetInt("amplifyColor"), 3);
  EXPECT_EQ(t.prefs.GetInt("AmbientSound"), 3);
  EXPECT_FALSE(camera->bloom);
}

// Compares two ways to change quality. The list stores the level but leaves anti-aliasing as it
// was, while the ayar buttons change both and store nothing.
TEST_F(SettingsTest, QualityFromTheListIsStoredAndSkipsTheCostlyChanges) {
  Open();
  // Starts from high with the costly changes applied, so anti-aliasing is 2. After the list picks
  // level 1 it has to be still 2, which shows that they were skipped.
  t.game.render().SetQualityLevel(2, true);
  panel->qualityDrop->SetValue(1);
  panel->SetQualityLevel();
  EXPECT_EQ(t.prefs.GetInt("Quality"), 1);
  EXPECT_EQ(t.game.render().qualityLevel, 1);
  EXPECT_EQ(t.game.render().antiAliasingLevel, 2);

  // The medium button switches with the costly changes and stores nothing.
  t.prefs.DeleteAll();
  // Back to the same starting point, so that anti-aliasing falling from 2 to 1 is the button's
  // doing. The wipe before it removes the Quality key stored by the list.
  t.game.render().SetQualityLevel(2, true);
  auto* a = t.scene().CreateObject("ayar")->AddComponent<ayar>();
  a->med();
  EXPECT_EQ(t.game.render().qualityLevel, 1);
  EXPECT_EQ(t.game.render().antiAliasingLevel, 1);
  EXPECT_FALSE(t.prefs.HasKey("Quality"));
  a->low();
  EXPECT_EQ(t.game.render().qualityLevel, 0);
  a->yuksek();
  EXPECT_EQ(t.game.render().qualityLevel, 2);

  // "Resolution" holds the chosen entry's height.
  for (int i : {2, 0, 1}) {
    // The order 2, 0, 1 makes each choice differ from the one before, so a value left over from
    // the last round cannot pass.
    panel->resolutionDrop->SetValue(i);
    panel->SetResolution();
    EXPECT_EQ(t.prefs.GetInt("Resolution"), Settings::Resolutions()[i].height);
  }
}

// Values outside the list are limited when applied: 99 runs as 2 and -5 as 0. With nothing stored
// the game stays at its own level 1. In no case is the store rewritten.
TEST(SettingsQuality, TheStoredChoiceIsSwitchedOnAtStartAndNothingStoredKeepsTheEngines) {
  struct Case {
    bool stored;
    int value, expected;
  };
  for (Case c : {Case{false, 0, 1}, Case{true, 0, 0}, Case{true, 2, 2}, Case{true, 99, 2},
                 Case{true, -5, 0}}) {
    test::TestGame t;
    if (c.stored) t.prefs.SetInt("Quality", c.value);
    Settings::ApplyStoredQuality(t.game);
    EXPECT_EQ(t.game.render().qualityLevel, c.expected) << c.stored << " " << c.value;
    EXPECT_EQ(t.prefs.HasKey("Quality"), c.stored);
    if (c.stored) {
      EXPECT_EQ(t.prefs.GetInt("Quality"), c.value) << "the stored choice is kept";
    }
  }
}

TEST(Ayar, DeleteLeavesEveryKeyAtItsDefaultAndMusicFollowsTheSlider) {
  test::TestGame t;
  ayar* a = nullptr;
  AudioSource* music = nullptr;
  t.Open("giris", [&](Scene& s) {
    a = s.CreateObject("ayar")->AddComponent<ayar>();
    music = s.CreateObject("Music")->AddComponent<AudioSource>();
    a->muzik = music;
    s.CreateObject("u")->AddComponent<MainUtility>();
  });
  t.prefs.SetString("PlayerName", "Ana");
  t.prefs.SetFloat("f", 2.5f);
  t.prefs.SetInt("Truck4", 3);
  // The seed alone writes 50 accessory keys and more besides, so this makes sure there is
  // something to wipe.
  ASSERT_GT(t.prefs.Entries().size(), 50u);
  // Saved first, so that unsaved changes found after the wipe can only come from the wipe.
  t.prefs.Save();
  a->delete_();
  EXPECT_TRUE(t.prefs.Entries().empty());
  for (const char* key : {"Coins", "FirstRun", "AmbientSound", "Truck0", "Truck4", "0Ring0"})
    EXPECT_EQ(t.prefs.GetInt(key), 0) << key;
  EXPECT_EQ(t.prefs.GetString("PlayerName"), "");
  EXPECT_EQ(t.prefs.GetFloat("f"), 0.0f);
  EXPECT_TRUE(t.prefs.HasUnsavedChanges()) << "erase-all leaves the disk to the next commit";

  EXPECT_FLOAT_EQ(a->musicvolume, 1);
  a->setvolume(0.25f);
  // The new volume reaches the audio source during a frame, not inside the call.
  t.Frames(1);
  EXPECT_FLOAT_EQ(music->volume, 0.25f);
}

// The component finds the object tagged "dikiz" only after a delay: not yet at 1 second, done by 1
// + 3.1 = 4.1 seconds. Until then the buttons have nothing to act on and leave the mirror alone.
TEST(Dikiz, TheMirrorButtonsWaitForTheLookUp) {
  test::TestGame t;
  dikiz* d = nullptr;
  GameObject* mirror = nullptr;
  t.Open("Parking", [&](Scene& s) {
    mirror = s.CreateObject("MirrorCamera");
    mirror->tag = "dikiz";
    d = s.CreateObject("dikiz")->AddComponent<dikiz>();
  });
  t.Seconds(1);
  mirror->SetActive(true);
  d->kapat();
  EXPECT_TRUE(mirror->activeSelf()) << "before the look-up the buttons do nothing";
  t.Seconds(3.1f);
  ASSERT_EQ(d->respawns.get(), mirror);
  d->kapat();
  EXPECT_FALSE(mirror->activeSelf());
  d->ac();
  EXPECT_TRUE(mirror->activeSelf());

  // What the scene set is kept: the look-up replaces nothing.
  GameObject* other = nullptr;
  t.Open("Parking2", [&](Scene& s) {
    // A tagged object the look-up could find, there to show that it does not displace the one
    // already set.
    s.CreateObject("tagged")->tag = "dikiz";
    other = s.CreateObject("SetInScene");
    d = s.CreateObject("dikiz")->AddComponent<dikiz>();
    d->respawns = other;
  });
  // Longer than the 4.1 seconds above, so a look-up would have happened by now.
  t.Seconds(5);
  EXPECT_EQ(d->respawns.get(), other);
}

// The parent is hidden when the scene's name contains "Garage" anywhere, with upper and lower case
// told apart: "MyGarage2" hides it, "garage" and "garaj" show it.
TEST(GarageSettings, HidesTheCameraParentOnlyInTheSceneNamedAfterIt) {
  test::TestGame t;
  struct Case {
    const char* scene;
    bool shown;
  } cases[] = {{"garaj", true}, {"Garage", false}, {"MyGarage2", false}, {"garage", true}};
  for (auto c : cases) {
    GameObject* parent = nullptr;
    t.Open(c.scene, [&](Scene& s) {
      parent = s.CreateObject("CameraParent");
      // Starts in the opposite state, so the component has to set it in both directions and not
      // just leave it.
      parent->SetActive(!c.shown);
      s.CreateObject("GarageSettings")->AddComponent<GarageSettings>()->cameraParent = parent;
    });
    EXPECT_EQ(parent->activeSelf(), c.shown) << c.scene;
  }
}

TEST(PhoneTime, ShowsTheDeviceClockWithoutLeadingZeros) {
  struct Case {
    int h, m;
    const char* text;
  } cases[] = {{14, 7, "14 : 7"}, {9, 5, "9 : 5"}, {0, 0, "0 : 0"}, {23, 59, "23 : 59"}};
  for (auto c : cases)
    EXPECT_EQ(PhoneTime::ClockText(c.h, c.m), c.text);

  test::TestGame t;
  PhoneTime* phone = nullptr;
  t.Open("Yard", [&](Scene& s) {
    phone = s.CreateObject("PhoneTime")->AddComponent<PhoneTime>();
    phone->timeTXT = s.CreateObject("timeTXT")->AddComponent<Text>();
    phone->dateTXT = s.CreateObject("dateTXT")->AddComponent<Text>();
    // A fixed clock takes the place of the device's, so the expected text does not depend on when
    // the test runs.
    phone->deviceClock = [] {
      std::tm local{};
      // tm_year counts from 1900 and tm_mon from 0, so month 11 is December.
      local.tm_year = 2026 - 1900;
      local.tm_mon = 11;
      local.tm_mday = 23;
      local.tm_hour = 14;
      local.tm_min = 7;
      // Leaves daylight saving to mktime. The fields are local time, so the clock reads 14 : 7 in
      // whatever time zone the test runs.
      local.tm_isdst = -1;
      return std::chrono::system_clock::from_time_t(std::mktime(&local));
    };
  });
  t.Frames(1);
  EXPECT_EQ(phone->timeTXT->text, "14 : 7");
  // The date text carries a time part that stays at midnight, although the clock stands at 14:07.
  EXPECT_EQ(phone->dateTXT->text, "23/12/2026 00:00:00");
}

// Each choice goes to two keys, and both have to agree for each of the three schemes.
TEST(ControllSelection, StoresTheSchemeForTheDrivingControlsToo) {
  test::TestGame t;
  auto* c = t.Open("s", [](Scene& s) {
               s.CreateObject("c")->AddComponent<ControllSelection>();
             }).FindObjectOfType<ControllSelection>();
  for (int id : {ControllSelection::kTilt, ControllSelection::kArrows, ControllSelection::kWheel}) {
    c->SelectControl(id);
    EXPECT_EQ(t.prefs.GetInt("Controll"), id);
    EXPECT_EQ(t.prefs.GetInt("ControlType"), id);
  }
  EXPECT_TRUE(t.prefs.HasKey("ControlType"));
}

TEST(PhoneMenu, LoadsScenesWithoutAnOverlayAndFlipsObjects) {
  test::TestGame t;
  // An empty scene is enough: the load only needs a registered name to switch to.
  t.game.scenes().Register("garaj", [](Scene&) {});
  GameObject* menu = nullptr;
  auto* p = t.Open("Yard", [&](Scene& s) {
               menu = s.CreateObject("PhoneMenuPanel");
               s.CreateObject("p")->AddComponent<PhoneMenu>();
             }).FindObjectOfType<PhoneMenu>();
  p->ToggleObject(menu);
  EXPECT_FALSE(menu->activeSelf());
  p->SetTrue(menu);
  EXPECT_TRUE(menu->activeSelf());
  p->SetFalse(menu);
  EXPECT_FALSE(menu->activeSelf());
  p->LoadLevel("garaj");
  // The switch to the new scene takes effect with the next frame, not inside LoadLevel.
  t.Frames(1);
  EXPECT_EQ(t.game.activeSceneName(), "garaj");
}

}  // namespace
}  // namespace hy
