/*
 * Plays through the garage's paint, tyre, upgrade, level and statistics panels and checks what
 * each leaves in the preference store, the labels and the visible objects. A test seeds the store,
 * opens the garage and then mostly clicks in the order a player would: select the truck, open a
 * panel, press its button. Some tests fetch a component and call it directly to reach a state the
 * buttons don't offer. Expected colours, prices and level counts come from the shipped garage and
 * level data, so those tests follow a change of that data.
 */
#include <gtest/gtest.h>

#include "garage/level_select.h"
#include "garage/paint_shop.h"
#include "garage/upgrade_system.h"
#include "garage_fixture.h"
#include "parking/level_setup.h"
#include "platform/render/material.h"
#include "platform/ui/slider.h"
#include "scenes/driving_kit.h"
#include "scenes/garage_data.h"
#include "scenes/level_data.h"

namespace hy {
namespace {

using test::GarageRun;

// The body paint of the truck on show.
Color ShownPaint(GarageRun& g) {
  // Reads the material through the first ColorLoader found and follows the pointers unchecked, so
  // the garage has to be open before this is called.
  return g.scene().FindObjectOfType<ColorLoader>()->mat->color;
}

// Pins the price at its edge: 49 coins are refused and stay 49, while 50 coins buy the colour and
// leave 0. Buying also applies the colour, so the truck's stored colour moves from the seeded 1 to
// 2 in the same click.
TEST(ColorPicker, AColourCostsFiftyOnceAndThenIsFreeForEveryTruck) {
  struct Case {
    int coins;
    bool bought;
  } cases[] = {{49, false}, {50, true}};
  for (const Case& c : cases) {
    GarageRun g;
    // The value 3 marks a truck as owned. Without it truck 1 would not be the player's to select
    // and paint.
    g.t.prefs.SetInt("Truck1", 3);
    g.Open();
    g.Click("NextCar");
    g.SelectTruck();
    g.Click("OpenPaint");
    // Set after opening, so this amount replaces the seeded balance and the next click is decided
    // by it alone.
    g.Coins(c.coins);
    g.Click("ucboya");
    EXPECT_EQ(g.Pref("Coins"), c.bought ? 0 : 49);
    EXPECT_EQ(g.Pref("uc"), c.bought ? 1 : 0);
    EXPECT_EQ(g.Pref("TruckColor1"), c.bought ? 2 : 1) << "seeded colour 1 for truck 1";
    EXPECT_EQ(g.Shown("SetColor2"), c.bought);
    EXPECT_EQ(g.Shown("ucboya"), !c.bought);
    // The lock marks count from one while SetColor and the stored colour count from zero, so the
    // colour stored as 2 has the lock numbered 3.
    EXPECT_EQ(g.Shown("ColorLock3"), !c.bought);
    if (!c.bought) continue;
    EXPECT_EQ(ShownPaint(g), ShippedGarage().paint[2]);
    // Truck 0 still has its seeded colour 0: buying writes the colour of the truck on show and no
    // other.
    EXPECT_EQ(g.Pref("TruckColor0"), 0);
    // The flag is global: on truck 0 the colour is already bought and free to use.
    g.Click("ClosePaint");
    g.Click("BackToCarousel");
    g.Click("PrevCar");
    g.SelectTruck();
    g.Click("OpenPaint");
    EXPECT_TRUE(g.Shown("SetColor2"));
    EXPECT_FALSE(g.Shown("ucboya"));
    // The neighbouring colour was not bought and keeps its lock, so the purchase opened one colour
    // and not the whole palette.
    EXPECT_TRUE(g.Shown("ColorLock4"));
    // The wallet holds 0 here, so this click can succeed only if a bought colour is applied
    // without a charge.
    g.Click("SetColor2");
    EXPECT_EQ(g.Pref("TruckColor0"), 2);
    EXPECT_EQ(g.Pref("Coins"), 0);
  }
}

// Calls the two free routes directly. Both store and show the colour for truck 2, taken from the
// stored TruckID, and neither touches the 700 coins or marks a colour as bought.
TEST(ColorPicker, FreePaintWritesOnlyTheTrucksColour) {
  GarageRun g;
  g.t.prefs.SetInt("TruckID", 2);
  g.t.prefs.SetInt("Truck2", 3);
  g.Open();
  g.Coins(700);
  // The panel is never opened in this test, so the search has to include inactive objects.
  auto* picker = g.scene().FindIncludingInactive("PaintPanel")->GetComponent<ColorPicker>();
  picker->SetColor(4);
  EXPECT_EQ(g.Pref("TruckColor2"), 4);
  EXPECT_EQ(ShownPaint(g), ShippedGarage().paint[4]);
  picker->SetColorads(5);
  EXPECT_EQ(g.Pref("TruckColor2"), 5);
  EXPECT_EQ(ShownPaint(g), ShippedGarage().paint[5]);
  EXPECT_EQ(g.Pref("Coins"), 700);
  // Checks that the keys are absent, since a flag written as 0 would read the same as one never
  // written.
  for (const char* flag : {"bir", "iki", "uc", "dort", "bes", "alti", "yedi", "sekiz", "dokuz"})
    EXPECT_FALSE(g.Has(flag)) << flag;
}

// Paints two trucks differently and walks the carousel back and forth. Each move has to load the
// colour stored for the truck that comes on show, not keep the last one applied.
TEST(ColorPicker, EachTruckKeepsItsOwnColourAllNineIncluded) {
  GarageRun g;
  g.t.prefs.SetInt("Truck1", 3);
  g.Open();
  g.Coins(1000);
  const auto& paint = ShippedGarage().paint;
  // Stops the test here if the palette is shorter, because paint[8] is read below.
  ASSERT_EQ(paint.size(), 9u);
  g.SelectTruck();
  g.Click("OpenPaint");
  g.Click("dokuzboya");  // colour 9, stored as 8
  EXPECT_EQ(g.Pref("TruckColor0"), 8);
  EXPECT_EQ(ShownPaint(g), paint[8]);
  g.Click("ClosePaint");
  g.Click("BackToCarousel");
  g.Click("NextCar");
  EXPECT_EQ(ShownPaint(g), paint[1]);  // truck 1's seeded colour
  g.SelectTruck();
  g.Click("OpenPaint");
  g.Click("ucboya");
  EXPECT_EQ(ShownPaint(g), paint[2]);
  g.Click("ClosePaint");
  g.Click("BackToCarousel");
  g.Click("PrevCar");
  EXPECT_EQ(ShownPaint(g), paint[8]);  // truck 1's paint stayed on truck 1, and 8 is applied
  g.Click("NextCar");
  EXPECT_EQ(ShownPaint(g), paint[2]);
}

// The tint costs 300: with 299 coins the click changes neither balance nor colour, with 300 it
// leaves 0. The tint lives in the material only, so opening the garage again brings back the
// earlier colour.
TEST(tekerboya, ATintCostsThreeHundredEachTimeAndIsNotKept) {
  struct Case {
    int coins;
    bool tinted;
  } cases[] = {{299, false}, {300, true}};
  for (const Case& c : cases) {
    GarageRun g;
    g.Open();
    g.SelectTruck();
    g.Click("OpenPaint");
    g.Coins(c.coins);
    // A copy, taken before the click. The reference bound after the click reads the live material,
    // so the two can differ once the tint is applied.
    Color before =
        g.scene().FindIncludingInactive("PaintPanel")->GetComponent<tekerboya>()->teker->color;
    g.Click("mavi");
    const Color& tyre =
        g.scene().FindIncludingInactive("PaintPanel")->GetComponent<tekerboya>()->teker->color;
    EXPECT_EQ(g.Pref("Coins"), c.tinted ? 0 : 299);
    // The outer parentheses are needed: the commas inside the braces would otherwise split the
    // macro's arguments.
    EXPECT_EQ(tyre, (c.tinted ? Color{0, 1, 1, 1} : before));
    if (!c.tinted) continue;
    EXPECT_EQ(g.Text("TintCoinsText"), "0 $");
    EXPECT_EQ(g.Text("CoinsText"), "0 $");
    // A new garage starts with plain tyres again.
    g.Open();
    // The component is looked up again because the second Open builds the scene anew, and pointers
    // into the previous one must not be reused.
    EXPECT_EQ(
        g.scene().FindIncludingInactive("PaintPanel")->GetComponent<tekerboya>()->teker->color,
        before);
  }
}

// The paint panel's own wallet label follows every change of the balance, not only its own
// tints: a colour bought beside it, coins granted elsewhere.
TEST(tekerboya, TheWalletLabelFollowsTheBalanceWhateverChangesIt) {
  GarageRun g;
  g.Open();
  g.SelectTruck();
  g.Coins(1400);
  g.Click("OpenPaint");
  EXPECT_EQ(g.Text("TintCoinsText"), "1,400 $");
  g.Click("ikiboya");
  // A colour costs 50, so 1400 becomes 1350. The assert stops the test if the purchase failed,
  // since the label checks below would then say nothing about the label.
  ASSERT_EQ(g.Pref("Coins"), 1350);
  EXPECT_EQ(g.Text("TintCoinsText"), "1,350 $");
  EXPECT_EQ(g.Text("CoinsText"), "1,350 $");
  // No button is pressed here, so both labels have to react to the balance itself while the panel
  // is open.
  g.Coins(25000);
  EXPECT_EQ(g.Text("TintCoinsText"), "25,000 $");
  EXPECT_EQ(g.Text("CoinsText"), "25,000 $");
}

// Unlike paint, an upgrade needs a balance strictly above its price. With exactly the price the
// click is refused, the coins stay and the offer window opens; with one coin more the level rises
// to 1 and one coin is left.
TEST(UpgradeSystem, AnUpgradeWantsMoreThanItsPrice) {
  const int price = ShippedGarage().engine[0];
  struct Case {
    int coins;
    bool bought;
  } cases[] = {{price, false}, {price + 1, true}};
  for (const Case& c : cases) {
    GarageRun g;
    g.Open();
    g.SelectTruck();
    g.Click("OpenUpgrade");
    // Opening the upgrade panel takes the garage menu off the screen.
    EXPECT_FALSE(g.Shown("GarageMenu"));
    for (const char* level : {"EngineTXT", "SpeedTXT", "BrakeTXT"})
      EXPECT_EQ(g.Text(level), "0 /10");
    EXPECT_EQ(g.Text("EnginePrice"), std::to_string(price) + " $");
    EXPECT_EQ(g.Text("SpeedPrice"), std::to_string(ShippedGarage().speed[0]) + " $");
    g.Coins(c.coins);
    g.Click("EngineUpgrade");
    EXPECT_EQ(g.Pref("Engine0"), c.bought ? 1 : 0) << c.coins;
    EXPECT_EQ(g.Pref("Coins"), c.bought ? 1 : price);
    EXPECT_EQ(g.Shown("OfferWindow"), !c.bought);
    EXPECT_EQ(g.Text("EngineTXT"), c.bought ? "1 /10" : "0 /10");
  }
}

// Ten purchases take the speed track from 0 to its top, where the price label turns into a word.
// Truck 1 is owned from the start so that its own untouched level can be compared afterwards.
TEST(UpgradeSystem, TheTenthLevelCompletesATrackAndLevelsArePerTruck) {
  GarageRun g;
  g.t.prefs.SetInt("Truck1", 3);
  g.Open();
  g.SelectTruck();
  g.Click("OpenUpgrade");
  // Enough for the ten purchases, so that none of them is refused and the count of clicks equals
  // the level reached.
  g.Coins(1000000);
  for (int i = 0; i < 10; ++i)
    g.Click("SpeedUpgrade");
  EXPECT_EQ(g.Text("SpeedTXT"), "10 /10");
  EXPECT_EQ(g.Text("SpeedPrice"), "Completed");
  EXPECT_EQ(g.Pref("Speed0"), 10);
  // Kept to show that an eleventh press is not charged. The prices are shipped data, so the
  // remainder is measured and not written as a number.
  int left = g.Pref("Coins");
  g.Click("SpeedUpgrade");  // does nothing, not even open the offer
  EXPECT_EQ(g.Pref("Coins"), left);
  EXPECT_EQ(g.Pref("Speed0"), 10);
  EXPECT_FALSE(g.Shown("OfferWindow"));

  g.Click("OpenUpgrade");
  g.Click("BackToCarousel");
  g.Click("NextCar");
  g.SelectTruck();
  g.Click("OpenUpgrade");
  EXPECT_EQ(g.Text("SpeedTXT"), "0 /10");
  // Showing level 0 for truck 1 must not create the key; only a purchase writes it.
  EXPECT_FALSE(g.Has("Speed1"));
}

// The stored id 9 lies past the end of the carousel, so the garage shows the last truck instead.
// The shops have to follow the truck on show and not the stored id, both when reading and when
// writing.
TEST(UpgradeSystem, AStoredTruckBeyondTheCarouselUpgradesAndPaintsTheTruckOnShow) {
  const int last = static_cast<int>(ShippedTrucks().size()) - 1;
  const std::string T = std::to_string(last);
  GarageRun g;
  g.t.prefs.SetInt("TruckID", 9);
  g.t.prefs.SetInt("Truck" + T, 3);
  // The two trucks get different engine levels, 2 and 7, so the label tells which key was read.
  g.t.prefs.SetInt("Engine" + T, 2);
  g.t.prefs.SetInt("Engine9", 7);
  g.t.prefs.SetInt("Truck9", 3);
  g.Open();
  g.Coins(1000000);
  // The shops straight from the carousel, before a selection stores the truck on show.
  auto* upgrades = g.scene().FindObjectOfType<UpgradeSystem>();
  // Called directly because pressing the select button first would store the shown truck and hide
  // the difference under test.
  upgrades->OpenUpgrade();
  EXPECT_EQ(g.Text("EngineTXT"), "2 /10");
  g.Click("EngineUpgrade");
  EXPECT_EQ(g.Pref("Engine" + T), 3);
  EXPECT_EQ(g.Pref("Engine9"), 7);
  auto* picker = g.scene().FindIncludingInactive("PaintPanel")->GetComponent<ColorPicker>();
  // The same rule for paint: the colour goes to the shown truck's key, and no key for truck 9
  // appears.
  picker->SetColor(2);
  EXPECT_EQ(g.Pref("TruckColor" + T), 2);
  EXPECT_FALSE(g.Has("TruckColor9"));
  // Ownership is the shown truck's too: an unowned truck on show toggles nothing.
  g.t.prefs.SetInt("Truck" + T, 0);
  // A new object starts active, so finding it still active proves that the toggle was refused.
  GameObject* target = g.scene().CreateObject("Target");
  upgrades->ToggleUpgradeMenu(target);
  EXPECT_TRUE(target->activeSelf());
  EXPECT_EQ(g.Pref("TruckID"), 9);  // the fallback does not rewrite the store
}

// Truck 1 is not owned after the seed. With it on show both the open call and the toggle are
// ignored; back on truck 0, which is owned, the same toggle call switches the object off.
TEST(UpgradeSystem, TheUpgradePanelOpensOnlyForAnOwnedTruck) {
  GarageRun g;
  g.Open();
  g.Click("NextCar");
  auto* upgrades = g.scene().FindObjectOfType<UpgradeSystem>();
  upgrades->OpenUpgrade();
  // Any active object can serve as the target, because the toggle flips the object it is given.
  GameObject* target = g.scene().Find("InfoPanel");
  upgrades->ToggleUpgradeMenu(target);
  EXPECT_FALSE(g.Shown("UpgradePanel"));
  EXPECT_TRUE(target->activeSelf());
  g.Click("PrevCar");
  upgrades->ToggleUpgradeMenu(target);
  EXPECT_FALSE(target->activeSelf());
}

// TruckLevelNum is a count: 2 opens levels 0 and 1 and leaves the lock on level 2. A level without
// a stored time shows zeros.
TEST(LevelSelect, LocksStarsAndBestTimesFromTheStore) {
  GarageRun g;
  g.t.prefs.SetInt("TruckLevelNum", 2);
  g.t.prefs.SetInt("Star0", 3);
  g.t.prefs.SetInt("Star1", 1);
  g.t.prefs.SetInt("Star2", 4);  // not a star count: the marks stay as the scene made them
  g.t.prefs.SetInt("Star3", -1);
  // A best time is split over two float keys, whole minutes in one and seconds with their fraction
  // in the other.
  g.t.prefs.SetFloat("TruckMinutes0", 1);
  g.t.prefs.SetFloat("TruckSeconds0", 5.8f);
  g.t.prefs.SetFloat("TruckMinutes1", 125);
  g.t.prefs.SetFloat("TruckSeconds1", 9.99f);
  g.Open();
  g.SelectTruck();
  g.Click("OpenLevelSelect");
  EXPECT_FALSE(g.Shown("LevelLock0"));
  EXPECT_FALSE(g.Shown("LevelLock1"));
  EXPECT_TRUE(g.Shown("LevelLock2"));
  // The fraction of a second is cut, not rounded: 5.8 shows as 05, and 9.99 below shows as 09.
  EXPECT_EQ(g.Text("BestTime0"), "01:05");
  EXPECT_EQ(g.Text("BestTime1"), "125:09");
  EXPECT_EQ(g.Text("BestTime2"), "00:00");
  // Levels 2 and 3 hold the counts 4 and -1. Neither lights a mark, so their rows expect what the
  // scene starts with: no stars.
  struct Stars {
    int level;
    bool one, two, three;
  } stars[] = {{0, true, true, true},
               {1, true, false, false},
               {2, false, false, false},
               {3, false, false, false}};
  for (const Stars& s : stars) {
    std::string n = std::to_string(s.level);
    EXPECT_EQ(g.Shown("Star1Level" + n), s.one) << n;
    EXPECT_EQ(g.Shown("Star2Level" + n), s.two) << n;
    EXPECT_EQ(g.Shown("Star3Level" + n), s.three) << n;
  }
}

// A press is accepted when the level number is not above the unlocked count. With 1 unlocked,
// pressing 1 stores 1 and pressing 2 stores nothing. The lock marks use another bound and show
// from the count upwards, so level 1 is accepted there while its lock is visible.
TEST(LevelSelect, ChoosingALevelAgainstTheUnlockedCount) {
  struct Case {
    int unlocked;
    int pressed;
    int stored;  // -1: nothing stored
  } cases[] = {{1, 0, 0}, {1, 1, 1}, {1, 2, -1}, {0, 0, 0}, {0, 1, -1}, {30, 11, 11}};
  for (const Case& c : cases) {
    GarageRun g;
    g.t.prefs.SetInt("TruckLevelNum", c.unlocked);
    g.Open();
    g.SelectTruck();
    g.Click("OpenLevelSelect");
    g.Click("SelectLevel" + std::to_string(c.pressed));
    // Looks for the key itself, because a missing key reads as 0 and 0 is also a real level.
    if (c.stored < 0)
      EXPECT_FALSE(g.Has("TruckLevelID")) << c.unlocked << " " << c.pressed;
    else
      EXPECT_EQ(g.Pref("TruckLevelID"), c.stored) << c.unlocked << " " << c.pressed;
    for (int i = 0; i < 12; ++i)
      EXPECT_EQ(g.Shown("LevelLock" + std::to_string(i)), i >= c.unlocked) << i;
  }
}

// SelectLevelNow writes the level the component remembers, and that starts at 0 and is not loaded
// from the store. Called before any choice it therefore replaces the stored 7 with 0. After that
// only accepted presses move it: 3 is taken, 9 is refused with 5 unlocked, so 3 is written.
TEST(LevelSelect, SelectLevelNowStoresTheLastAcceptedLevel) {
  GarageRun g;
  g.t.prefs.SetInt("TruckLevelNum", 5);
  g.t.prefs.SetInt("TruckLevelID", 7);
  g.Open();
  g.SelectTruck();
  g.Click("OpenLevelSelect");
  auto* levels = g.scene().FindObjectOfType<LevelSelect>();
  levels->SelectLevelNow();
  EXPECT_EQ(g.Pref("TruckLevelID"), 0);
  g.Click("SelectLevel3");
  g.Click("SelectLevel9");  // refused
  levels->SelectLevelNow();
  EXPECT_EQ(g.Pref("TruckLevelID"), 3);
}

// Every shipped level has its button, twelve to a page: paging through reaches the last one,
// and the panel opens on the page of the stored level.
TEST(LevelSelect, PagesReachEveryShippedLevel) {
  const int count = static_cast<int>(ShippedLevels().size());
  // The checks below need a second page, with a thirteenth button and a visible next button.
  ASSERT_GT(count, 12);
  // Rounds up, so a partly filled page counts: 13 levels give 2 pages, 24 give 2 and 25 give 3.
  const int pages = (count + 11) / 12;
  GarageRun g;
  // The count has to reach past the last level, or its lock would still show and the check near
  // the end would fail.
  g.t.prefs.SetInt("TruckLevelNum", 30);
  g.Open();
  g.SelectTruck();
  g.Click("OpenLevelSelect");
  EXPECT_EQ(g.Text("LevelPageText"), "1 / " + std::to_string(pages));
  EXPECT_FALSE(g.Shown("LevelPagePrev"));
  EXPECT_TRUE(g.Shown("SelectLevel11"));
  EXPECT_FALSE(g.Shown("SelectLevel12"));
  for (int p = 1; p < pages; ++p)
    g.Click("LevelPageNext");
  // On the last page there is nowhere further to go, so the next button is hidden, just as the
  // previous button is on the first.
  EXPECT_FALSE(g.Shown("LevelPageNext"));
  EXPECT_FALSE(g.Shown("SelectLevel0"));
  g.Click("SelectLevel" + std::to_string(count - 1));
  EXPECT_EQ(g.Pref("TruckLevelID"), count - 1);
  EXPECT_FALSE(g.Shown("LevelLock" + std::to_string(count - 1)));
  g.Click("LevelPagePrev");
  EXPECT_EQ(g.Text("LevelPageText"), std::to_string(pages - 1) + " / " + std::to_string(pages));

  // A second garage with its own store, so the page reached above cannot influence which page
  // opens.
  GarageRun back;
  back.t.prefs.SetInt("TruckLevelNum", 30);
  back.t.prefs.SetInt("TruckLevelID", count - 1);
  back.Open();
  back.SelectTruck();
  back.Click("OpenLevelSelect");
  EXPECT_TRUE(back.Shown("SelectLevel" + std::to_string(count - 1)));
  EXPECT_EQ(back.Text("LevelPageText"), std::to_string(pages) + " / " + std::to_string(pages));
}

TEST(LevelSelect, TheDriveButtonLoadsTheParkingScene) {
  GarageRun g;
  g.Open();
  g.SelectTruck();
  g.Click("OpenLevelSelect");
  g.Click("LoadLevelParking");
  EXPECT_TRUE(g.Shown("Loading"));
  // The loading screen is up right after the click, but the scene change needs frames to run
  // before the active scene can be checked.
  g.t.Frames(3);
  EXPECT_EQ(g.t.game.activeSceneName(), "Parking");
}

// A zero goes in front of values below ten, and 10 itself gets none. Seconds are cut to whole
// numbers, while minutes keep their fraction: 1.5 and 3 give "01.5:03".
TEST(BestTimeText, LeadingZerosFollowTheStoredValues) {
  struct Case {
    float minutes, seconds;
    const char* text;
  } cases[] = {{0, 0, "00:00"},    {1, 5.8f, "01:05"}, {12, 30, "12:30"},    {0, 9.99f, "00:09"},
               {125, 0, "125:00"}, {10, 10, "10:10"},  {2, 59.99f, "02:59"}, {1.5f, 3, "01.5:03"}};
  for (const Case& c : cases)
    EXPECT_EQ(BestTimeText(c.minutes, c.seconds), c.text) << c.minutes << " " << c.seconds;
}

TEST(Statistics, ShowsTheTotalsBalanceAndExperience) {
  GarageRun g;  // seeded: 1400 coins and 1 experience point
  g.Open();
  g.Click("OpenStatistics");
  EXPECT_EQ(g.Text("TotalPassedText"), "0");
  EXPECT_EQ(g.Text("TotalFailedText"), "0");
  EXPECT_EQ(g.Text("PassedLevelsText"), "0");
  EXPECT_EQ(g.Text("TotalCollisionsText"), "0");
  EXPECT_EQ(g.Text("TotalScoresText"), "1,400 $");
  EXPECT_EQ(g.Text("LevelXPText"), "1");

  // The totals are written behind the open panel's back, and the LoadState button then makes it
  // read the store again.
  g.t.prefs.SetInt("TotalPassed", 7);
  g.t.prefs.SetInt("TotalFailed", 2);
  g.t.prefs.SetInt("PassedLevels", 3);
  g.t.prefs.SetInt("TotalCollisions", 11);
  g.t.prefs.SetInt("Coins", 1234567);
  g.t.prefs.SetInt("LevelXP", 999999);
  g.Click("LoadState");
  EXPECT_EQ(g.Text("TotalPassedText"), "7");
  EXPECT_EQ(g.Text("TotalFailedText"), "2");
  EXPECT_EQ(g.Text("PassedLevelsText"), "3");
  EXPECT_EQ(g.Text("TotalCollisionsText"), "11");
  EXPECT_EQ(g.Text("TotalScoresText"), "1,234,567 $");
  // Above the bar's maximum the bar is full and the text shows the maximum.
  const float max = ShippedGarage().experienceBarMax;
  // 999999 is stored, but both the label and the bar stop at the shipped maximum.
  EXPECT_EQ(g.Text("LevelXPText"), FloatText(max));
  EXPECT_FLOAT_EQ(g.scene().FindObjectOfType<Slider>()->value(), max);
}

}  // namespace
}  // namespace hy
