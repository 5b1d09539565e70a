/*
 * Exercises the button routines of the kontrol component: adverts, sky, quality and the bulk
 * unlocks. Each test opens a small scene holding the component and one advert object, calls a
 * routine and looks at the store or the render settings. Advert and save flags reach the disk at
 * once, while sky and quality change only the running game.
 */
#include "menus/kontrol.h"

#include <gtest/gtest.h>

#include "platform/render/render_settings.h"
#include "platform/render/sky_material.h"
#include "support/test_game.h"

namespace hy {
namespace {

// The test game outlives its scenes, so a second Open acts like coming back later with the same
// store. Each Open also points k and adverts at the new scene's objects; earlier pointers must not
// be used after it.
struct KontrolTest : ::testing::Test {
  test::TestGame t;
  kontrol* k = nullptr;
  GameObject* adverts = nullptr;
  void Open() {
    t.Open("Shop", [this](Scene& s) {
      adverts = s.CreateObject("reklamlar");
      // Starts hidden, so finding it active after Open shows that the component switched it on.
      adverts->SetActive(false);
      k = s.CreateObject("kontrol")->AddComponent<kontrol>();
      k->reklamlar = adverts;
      k->bir = DaySky();
      k->iki = DuskSky();
      k->uc = NightSky();
    });
  }
};

// Turning adverts off stores the flag and saves it, but the advert object is only set when the
// component comes up in a scene. That is why the object is still active after noads and hidden
// after the second Open.
TEST_F(KontrolTest, AdvertsShowUntilTurnedOffForGood) {
  Open();
  EXPECT_TRUE(adverts->activeSelf());
  EXPECT_EQ(t.game.log().Count("reklamlar devamediyor"), 1u);
  k->noads();
  EXPECT_EQ(t.prefs.GetInt("ads"), 1);
  EXPECT_FALSE(t.prefs.HasUnsavedChanges());
  EXPECT_TRUE(adverts->activeSelf()) << "the object keeps its state until the next activation";
  Open();
  EXPECT_FALSE(adverts->activeSelf());
  EXPECT_EQ(t.game.log().Count("reklamlar kaldırıldı"), 1u);
  k->kayit();
  EXPECT_EQ(t.prefs.GetInt("kayit"), 1);
  EXPECT_FALSE(t.prefs.HasUnsavedChanges());
}

TEST_F(KontrolTest, SkyAndQualityButtonsLastForTheScene) {
  Open();
  k->skydegis2();
  EXPECT_EQ(t.game.render().skybox, k->iki);
  k->skydegis3();
  EXPECT_EQ(t.game.render().skybox, k->uc);
  k->skydegis();
  EXPECT_EQ(t.game.render().skybox, k->bir);
  // Three distinct looks: gradient, sun and ambient differ between day, dusk and night.
  auto day = DaySky(), dusk = DuskSky(), night = NightSky();
  EXPECT_NE(day->horizon, dusk->horizon);
  EXPECT_NE(day->sunColor, dusk->sunColor);
  EXPECT_GT(day->sunIntensity, dusk->sunIntensity);
  EXPECT_GT(dusk->sunIntensity, night->sunIntensity);
  EXPECT_GT(day->ambient.r + day->ambient.g + day->ambient.b,
            night->ambient.r + night->ambient.g + night->ambient.b);

  k->lows();
  EXPECT_EQ(t.game.render().qualityLevel, 0);
  EXPECT_EQ(t.game.render().antiAliasingLevel, 0);
  k->yuksek();
  EXPECT_EQ(t.game.render().qualityLevel, 2);
  k->orta();
  EXPECT_EQ(t.game.render().qualityLevel, 1);
  // The quality buttons leave no key behind, so the choice is not remembered through the store.
  EXPECT_FALSE(t.prefs.HasKey("Quality"));
}

// Raises the count to 30 and leaves anything higher alone. The largest int is in the table because
// adding to it would overflow; a negative count is lifted to 30 as well.
TEST_F(KontrolTest, UnlockLevelsNeverLowersTheCount) {
  Open();
  struct Case {
    int before, after;
  } cases[] = {{0, 30}, {12, 30}, {30, 30}, {35, 35}, {2147483647, 2147483647}, {-4, 30}};
  for (auto c : cases) {
    t.prefs.SetInt("TruckLevelNum", c.before);
    k->unlocklevels();
    EXPECT_EQ(t.prefs.GetInt("TruckLevelNum"), c.after) << c.before;
  }
}

TEST_F(KontrolTest, AllTrucksOpensTheFirstFiveOnly) {
  Open();
  // Truck 5 is the first one past the range. Its odd value shows that it is neither opened nor
  // reset.
  t.prefs.SetInt("Truck5", 7);
  t.prefs.SetInt("Truck2", 3);
  k->alltruck();
  for (int n = 0; n < 5; ++n)
    EXPECT_EQ(t.prefs.GetInt("Truck" + std::to_string(n)), 3) << n;
  EXPECT_EQ(t.prefs.GetInt("Truck5"), 7);
  EXPECT_FALSE(t.prefs.HasKey("Truck6"));
}

TEST_F(KontrolTest, AllAccessoriesOwnsAndFitsTheLastOfEveryKindOnTruckZero) {
  Open();
  // The plain Ring keys are not part of the gift, so these values on truck 0 have to survive it,
  // as must the key of truck 1.
  t.prefs.SetInt("0Ring3", 5);
  t.prefs.SetInt("0RingID", 2);
  t.prefs.SetInt("1Horn4", 0);
  auto before = t.prefs.Entries();
  k->tummodifyeac();
  auto after = t.prefs.Entries();
  // 55 item keys and 6 selection keys are new; nothing else changed.
  EXPECT_EQ(after.size(), before.size() + 61);
  // The horn has 5 items, 0 to 4, and the other five kinds have 10 each, 0 to 9: 5 + 50 = 55. The
  // filter takes truck 0's keys, drops the selection keys by their "ID" and skips the ring that
  // was there before.
  int owned = 0;
  for (auto& [key, value] : after)
    if (key[0] == '0' && key.find("ID") == std::string::npos && key != "0Ring3") {
      EXPECT_EQ(std::get<int32_t>(value), 3) << key;
      ++owned;
    }
  EXPECT_EQ(owned, 55);
  struct Case {
    const char* key;
    int value;
  } cases[] = {{"0Horn4", 3},        {"0HornID", 4},        {"0Guard9", 3}, {"0GuardID", 9},
               {"0RoofID", 9},       {"0ExhaustID", 9},     {"0Rings9", 3}, {"0RingIDteker", 9},
               {"0Ringsticker9", 3}, {"0RingIDsticker", 9}, {"0Horn5", 0},  {"0Ring3", 5},
               {"0RingID", 2},       {"1Horn4", 0},         {"1HornID", 0}, {"0Guard10", 0}};
  for (auto c : cases)
    EXPECT_EQ(t.prefs.GetInt(c.key), c.value) << c.key;
  // A missing key and a stored 0 both read as 0 in the table above, so absence is checked
  // separately.
  EXPECT_FALSE(t.prefs.HasKey("1HornID"));
  EXPECT_FALSE(t.prefs.HasKey("0Horn5"));
}

}  // namespace
}  // namespace hy
