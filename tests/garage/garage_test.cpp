#include <gtest/gtest.h>

#include <map>

#include "garage/paint_shop.h"
#include "garage/t_shop.h"
#include "garage/vehicle_select.h"
#include "garage_fixture.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game.h"
#include "platform/prefs/memory_pref_store.h"
#include "platform/services/services.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_query.h"
#include "scenes/driving_kit.h"
#include "scenes/garage_data.h"
#include "state/money_format.h"
#include "state/t_money.h"

namespace hy {
namespace {

using test::GarageRun;

int TruckPrice(int t) {
  return ShippedTrucks()[static_cast<size_t>(t)].price;
}

TEST(VehicleSelect, FreshStoreOwnsTruckZeroEvenWhenTheGarageOpensFirst) {
  GarageRun g(/*seed=*/false);
  g.Open();
  EXPECT_EQ(g.Pref("Truck0"), 3);
  EXPECT_EQ(g.Pref("FirstRun"), 3);
  EXPECT_FALSE(g.Shown("Lock"));
  EXPECT_FALSE(g.Shown("BuyCar"));
  EXPECT_EQ(g.Text("VehiclePrice"), "OWNED");
  EXPECT_TRUE(g.Shown("Camera-4-Orbit"));
}

TEST(VehicleSelect, CarouselStopsAtBothEndsAndRebuildsTheTruck) {
  GarageRun g;
  g.Open();
  const int last = static_cast<int>(ShippedTrucks().size()) - 1;
  Ref<GameObject> first(g.scene().FindWithTag("Player"));
  g.Click("PrevCar");
  EXPECT_EQ(g.Pref("TruckID"), 0);
  EXPECT_FALSE(first);  // rebuilt, not kept
  EXPECT_NE(g.scene().FindWithTag("Player"), nullptr);

  g.Click("NextCar");
  // An unowned truck is remembered at once and shows its lock, price and buy button.
  EXPECT_EQ(g.Pref("TruckID"), 1);
  EXPECT_TRUE(g.Shown("Lock"));
  EXPECT_TRUE(g.Shown("BuyCar"));
  EXPECT_EQ(g.Text("VehiclePrice"), FormatBalance(TruckPrice(1)));
  EXPECT_FALSE(FindWidget<Button>(g.scene(), "SelectCar")->interactable);
  g.Click("PrevCar");
  EXPECT_TRUE(FindWidget<Button>(g.scene(), "SelectCar")->interactable);
  g.Click("NextCar");
  for (int i = 0; i < last + 2; ++i)
    g.Click("NextCar");
  EXPECT_EQ(g.Pref("TruckID"), last);
  EXPECT_EQ(g.scene().FindObjectsOfType<T_Rings>().size(), 1u);  // one truck on show
  EXPECT_EQ(g.scene().FindObjectOfType<T_Rings>()->carID, last);
}

TEST(VehicleSelect, BuyingATruckAtThePriceBoundary) {
  struct Case {
    int coins;
    bool bought;
  } cases[] = {{TruckPrice(1) - 1, false}, {TruckPrice(1), true}};
  for (const Case& c : cases) {
    GarageRun g;
    g.Open();
    g.Click("NextCar");
    g.Coins(c.coins);
    g.Click("BuyCar");
    EXPECT_EQ(g.Pref("Truck1") == 3, c.bought) << c.coins;
    EXPECT_EQ(g.Shown("OfferWindow"), !c.bought) << c.coins;
    EXPECT_EQ(g.Pref("Coins"), c.bought ? 0 : c.coins);
    EXPECT_EQ(g.Shown("Lock"), !c.bought);
    EXPECT_EQ(g.Shown("BuyCar"), !c.bought);
    if (c.bought) {
      EXPECT_EQ(g.Text("CoinsText"), "0 $");
      g.Click("SelectCar");  // an owned truck opens the garage menu
      EXPECT_TRUE(g.Shown("GarageMenu"));
    }
  }
}

TEST(VehicleSelect, UnownedTruckCannotBeSelectedOrCustomised) {
  GarageRun g;
  g.Open();
  g.Click("NextCar");
  // SELECT is greyed for a truck not owned, and the action refuses it even when called.
  EXPECT_EQ(ClickByName(g.scene(), "SelectCar"), ClickResult::NotInteractable);
  auto* select = g.scene().FindObjectOfType<VehicleSelect>();
  select->SelectCar();
  g.t.Frames(1);
  EXPECT_FALSE(g.Shown("GarageMenu"));
  select->OpenCustomizeMenu();
  GameObject* target = g.scene().Find("InfoPanel");
  select->GoToCustomize(target);
  EXPECT_FALSE(g.Shown("CustomizeMenu"));
  EXPECT_TRUE(target->activeSelf());
}

TEST(VehicleSelect, StoredTruckOutsideTheCarouselShowsTheNearestAndKeepsTheStore) {
  const int last = static_cast<int>(ShippedTrucks().size()) - 1;
  struct Case {
    int stored;
    int shown;
  } cases[] = {{99, last}, {-3, 0}};
  for (const Case& c : cases) {
    GarageRun g;
    g.t.prefs.SetInt("TruckID", c.stored);
    g.Open();
    ASSERT_NE(g.scene().FindObjectOfType<T_Rings>(), nullptr);
    EXPECT_EQ(g.scene().FindObjectOfType<T_Rings>()->carID, c.shown) << c.stored;
    EXPECT_EQ(g.Text("VehiclePrice"), c.shown == 0 ? "OWNED" : FormatBalance(TruckPrice(c.shown)));
    g.t.Frames(5);
    EXPECT_EQ(g.Pref("TruckID"), c.stored);
    // A step moves from the truck on show, not from the stored value.
    g.Click("PrevCar");
    EXPECT_EQ(g.Pref("TruckID"), std::max(c.shown - 1, 0));
  }
}

// Beside the carousel the information pages show the truck on show, whatever position the
// store holds; the page steps keep their own rule (a forward step stores, a back step does not).
TEST(aracsec, PagesFollowTheCarouselAndTheStepsKeepTheirStore) {
  GarageRun g;
  g.t.prefs.SetInt("TruckBilgi", 3);
  g.Open();
  EXPECT_TRUE(g.Shown("TruckInfo0"));
  EXPECT_FALSE(g.Shown("TruckInfo3"));
  g.Click("NextCar");
  EXPECT_TRUE(g.Shown("TruckInfo1"));
  EXPECT_FALSE(g.Shown("TruckInfo0"));
  EXPECT_EQ(g.Pref("TruckBilgi"), 3);  // following the carousel stores nothing
  auto* pages = g.scene().FindObjectOfType<aracsec>();
  for (int i = 0; i < 5; ++i)
    pages->aracdegisileri();  // stops at 4, and stores 4 again
  g.t.Frames(1);
  EXPECT_TRUE(g.Shown("TruckInfo4"));
  EXPECT_EQ(g.Pref("TruckBilgi"), 4);
  for (int i = 0; i < 6; ++i)
    pages->aracdegisgeri();
  g.t.Frames(1);
  EXPECT_TRUE(g.Shown("TruckInfo0"));
  EXPECT_FALSE(g.Shown("TruckInfo1"));
  EXPECT_EQ(g.Pref("TruckBilgi"), 4);
}

// Without a carousel the pages start at the stored position, the nearest page for one beyond
// them, and the store keeps its value.
TEST(aracsec, StoredPositionOutsideThePagesShowsTheNearest) {
  test::TestGame t;
  t.Open("Pages", [](Scene& s) {
    auto* pages = s.CreateObject("Pages")->AddComponent<aracsec>();
    Ref<GameObject>* slots[] = {&pages->bir, &pages->iki, &pages->uc, &pages->dort, &pages->bes};
    for (int p = 0; p < 5; ++p) {
      GameObject* page = s.CreateObject("Page" + std::to_string(p), &pages->transform());
      page->SetActive(false);
      *slots[p] = page;
    }
  });
  t.prefs.SetInt("TruckBilgi", 9);
  t.game.OpenScene("Pages");
  t.Frames(1);
  EXPECT_NE(t.scene().Find("Page4"), nullptr);
  EXPECT_EQ(t.scene().Find("Page0"), nullptr);
  EXPECT_EQ(t.prefs.GetInt("TruckBilgi"), 9);
}

TEST(MenuCamera, StandsDownWhereTheSceneNameSaysGarage) {
  struct Case {
    const char* scene;
    bool on;
  } cases[] = {{"Garage", false}, {"NightGarage2", false}, {"garaj", true}, {"garage", true}};
  for (const Case& c : cases) {
    test::TestGame t;
    GameObject* cam = nullptr;
    t.Open(c.scene, [&](Scene& s) {
      cam = s.CreateObject("MenuCamera");
      cam->AddComponent<MenuCamera>();
    });
    t.Frames(1);
    EXPECT_EQ(cam->activeSelf(), c.on) << c.scene;
  }
  // The garage itself, under its two names.
  GarageRun garaj;
  garaj.Open("garaj");
  EXPECT_TRUE(garaj.Shown("MenuCamera"));
  GarageRun garage;
  garage.Open("Garage");
  EXPECT_FALSE(garage.Shown("MenuCamera"));
}

// One accessory kind as the customise panel offers it and as the store keeps it.
struct Kind {
  const char* tab;
  const char* button;
  const char* word;  // stem of the lock's name
  const char* owned;
  const char* shown;
  const char* part;  // the geometry of item 3 on the truck
  int price;
};

std::vector<Kind> Kinds() {
  const GarageSpec& g = ShippedGarage();
  return {{"ShowRims", "SelectRing", "Ring", "0Ring3", "0RingID", "Rim3", g.rims[3]},
          {"ShowWheels", "SelectRing", "Teker", "0Rings3", "0RingIDteker", "Tyre3", g.wheels[3]},
          {"ShowStickers", "SelectRing", "Sticker", "0Ringsticker3", "0RingIDsticker", "Sticker3L",
           g.stickers[3]},
          {"ShowHorns", "SelectHorn", "Horn", "0Horn3", "0HornID", "Horn3", g.horns[3]},
          {"ShowGuards", "SelectGuard", "Guard", "0Guard3", "0GuardID", "Guard3", g.guards[3]},
          {"ShowRoofs", "SelectRoof", "Roof", "0Roof3", "0RoofID", "Roof3", g.roofs[3]},
          {"ShowExhausts", "SelectExhaust", "Exhaust", "0Exhaust3", "0ExhaustID", "Exhaust3",
           g.exhausts[3]}};
}

TEST(T_Shop, BuyingAtThePriceWritesOnlyItsOwnKindsKeys) {
  const auto kinds = Kinds();
  for (const Kind& k : kinds) {
    GarageRun g;
    g.Open();
    g.OpenCustomize();
    g.Click(k.tab);
    g.Coins(k.price);
    g.Click(std::string(k.button) + "3");
    EXPECT_TRUE(g.Shown("PurchaseWindow")) << k.tab;
    EXPECT_TRUE(g.Shown(k.part)) << k.tab;  // previewed at once
    g.Click("BuyItem");
    EXPECT_EQ(g.Pref(k.owned), 3) << k.tab;
    EXPECT_EQ(g.Pref(k.shown), 3) << k.tab;
    EXPECT_EQ(g.Pref("Coins"), 0) << k.tab;
    EXPECT_FALSE(g.Shown(std::string(k.word) + "Lock3")) << k.tab;
    EXPECT_TRUE(g.Shown(std::string(k.word) + "Lock4")) << k.tab;
    EXPECT_FALSE(g.Shown("PurchaseWindow")) << k.tab;
    for (const Kind& other : kinds)
      if (other.owned != k.owned) {
        EXPECT_FALSE(g.Has(other.owned)) << k.tab << " wrote " << other.owned;
        EXPECT_FALSE(g.Has(other.shown)) << k.tab << " wrote " << other.shown;
      }
    const std::vector<std::string>& sounds =
        g.scene().FindObjectOfType<T_Money>()->audioSource->oneShotsStarted();
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back(), g.scene().FindObjectOfType<T_Money>()->buyClip->name);
  }
}

TEST(T_Shop, TooFewCoinsRefusesAndTheTruckGoesBackToItsStoredItem) {
  GarageRun g;
  g.Open();
  g.OpenCustomize();
  int price = ShippedGarage().rims[3];
  g.Coins(price - 1);
  g.Click("SelectRing3");
  g.Click("BuyItem");
  EXPECT_FALSE(g.Has("0Ring3"));
  EXPECT_FALSE(g.Has("0RingID"));
  EXPECT_EQ(g.Pref("Coins"), price - 1);
  EXPECT_TRUE(g.Shown("OfferWindow"));
  EXPECT_FALSE(g.Shown("PurchaseWindow"));
  T_Money* wallet = g.scene().FindObjectOfType<T_Money>();
  ASSERT_FALSE(wallet->audioSource->oneShotsStarted().empty());
  EXPECT_EQ(wallet->audioSource->oneShotsStarted().back(), wallet->errorClip->name);
  EXPECT_TRUE(g.Shown("Rim3"));  // the preview stays
  // Placed again, the truck shows the stored rim.
  auto* select = g.scene().FindObjectOfType<VehicleSelect>();
  select->NextCar();
  select->PrevCar();
  g.t.Frames(1);
  EXPECT_TRUE(g.Shown("Rim0"));
  EXPECT_FALSE(g.Shown("Rim3"));
}

TEST(T_Shop, AnOwnedItemIsFittedFreeAndClosesTheWindow) {
  GarageRun g;
  g.Open();
  g.OpenCustomize();
  g.Coins(5000);
  g.Click("SelectRing2");
  g.Click("BuyItem");
  int left = g.Pref("Coins");
  g.Click("SelectRing5");  // not owned: the window opens
  // The window is modal, so the item buttons under it take no press; a selection made all the
  // same (by code) of an item owned from the first run fits it free and closes the window.
  EXPECT_EQ(ClickByName(g.scene(), "SelectRing0"), ClickResult::NotInteractable);
  g.scene().FindObjectOfType<T_RingSelection>()->SelectRing(0);
  g.t.Frames(1);
  EXPECT_EQ(g.Pref("0RingID"), 0);
  EXPECT_EQ(g.Pref("Coins"), left);
  EXPECT_FALSE(g.Shown("PurchaseWindow"));
  EXPECT_TRUE(g.Shown("Rim0"));
  EXPECT_FALSE(g.Shown("Rim5"));
}

TEST(T_Shop, WheelsBelongToOneTruck) {
  GarageRun g;
  g.t.prefs.SetInt("Truck1", 3);
  g.Open();
  g.OpenCustomize();
  g.Click("ShowWheels");
  g.Coins(5000);
  g.Click("SelectRing1");
  g.Click("BuyItem");
  EXPECT_EQ(g.Pref("0Rings1"), 3);
  EXPECT_FALSE(g.Has("1Rings1"));
  g.Click("CloseCustomize");
  g.Click("BackToCarousel");
  g.Click("NextCar");
  g.OpenCustomize();
  g.Click("ShowWheels");
  EXPECT_TRUE(g.Shown("TekerLock1"));
}

TEST(T_Shop, ATyreTintInTheSameFrameAsAPurchaseStaysCharged) {
  const int rim = ShippedGarage().rims[3], truck = TruckPrice(1), tint = tekerboya::kPrice;
  enum Buy { kRim, kTruck };
  struct Case {
    Buy buy;
    int coins;
    bool bought;
    int left;
  } cases[] = {{kRim, tint + rim + 5, true, 5},
               {kRim, rim + 100, false, rim + 100 - tint},  // the tint left too little
               {kTruck, tint + truck + 5, true, 5},
               {kTruck, truck + 100, false, truck + 100 - tint}};
  for (const Case& c : cases) {
    GarageRun g;
    g.Open();
    g.Coins(c.coins);
    auto* tyres = g.scene().FindIncludingInactive("PaintPanel")->GetComponent<tekerboya>();
    if (c.buy == kRim) {
      g.OpenCustomize();
      ASSERT_EQ(ClickByName(g.scene(), "SelectRing3"), ClickResult::Clicked);
      tyres->mavi();  // no frame between the tint and the purchase
      ASSERT_EQ(ClickByName(g.scene(), "BuyItem"), ClickResult::Clicked);
      EXPECT_EQ(g.Pref("0Ring3") == 3, c.bought) << c.coins;
    } else {
      g.Click("NextCar");
      tyres->mavi();
      ASSERT_EQ(ClickByName(g.scene(), "BuyCar"), ClickResult::Clicked);
      EXPECT_EQ(g.Pref("Truck1") == 3, c.bought) << c.coins;
    }
    EXPECT_EQ(g.Pref("Coins"), c.left) << c.buy << " " << c.coins;
    g.t.Frames(1);
    EXPECT_EQ(g.Shown("OfferWindow"), !c.bought) << c.buy << " " << c.coins;
  }
}

TEST(T_Shop, ThePurchaseWindowIsModalClosesWithItsPanelAndBuysOnlyForTheTruckOnShow) {
  GarageRun g;
  g.t.prefs.SetInt("Truck1", 3);
  g.Open();
  g.OpenCustomize();
  g.Coins(100000);
  g.Click("SelectRing3");
  ASSERT_TRUE(g.Shown("PurchaseWindow"));
  for (const char* under : {"CloseCustomize", "ShowWheels", "SelectRing4", "buyFromShop"})
    EXPECT_EQ(ClickByName(g.scene(), under), ClickResult::NotInteractable) << under;
  EXPECT_FALSE(g.scene().Find("DragArea")->GetComponent<PointerEvents>()->Press({}));
  g.Click("ShowWindowFalse");
  g.Click("ShowWheels");  // live again once the window is gone
  g.Click("ShowRims");

  // Closed with its panel, however the panel closes: nothing is left to buy.
  g.Click("SelectRing3");
  g.scene().Find("CustomizeMenu")->SetActive(false);
  g.t.Frames(1);
  EXPECT_FALSE(g.Shown("PurchaseWindow"));
  EXPECT_EQ(ClickByName(g.scene(), "BuyItem"), ClickResult::NotFound);

  // A purchase left pending for a truck no longer on show charges nothing.
  g.scene().FindIncludingInactive("CustomizeMenu")->SetActive(true);
  g.t.Frames(1);
  g.Click("SelectRing3");
  g.scene().FindObjectOfType<VehicleSelect>()->NextCar();
  g.t.Frames(1);
  g.Click("BuyItem");
  EXPECT_EQ(g.Pref("Coins"), 100000);
  EXPECT_FALSE(g.Has("0Ring3"));
  EXPECT_FALSE(g.Has("1Ring3"));
  EXPECT_FALSE(g.Shown("PurchaseWindow"));
  EXPECT_TRUE(g.Shown("RingLock3"));  // the lock of the truck on show stays
}

TEST(T_Shop, ACarouselStepUnderAnOpenPanelChecksTheTruckNowShown) {
  // Truck 0 owns rim 5, truck 1 does not. Ownership read from the truck of the panel's first
  // look-up would fit rim 5 to truck 1 for free.
  GarageRun g;
  g.t.prefs.SetInt("Truck1", 3);
  g.t.prefs.SetInt("0Ring5", 3);
  g.Open();
  g.OpenCustomize();
  g.scene().FindObjectOfType<VehicleSelect>()->NextCar();
  g.Click("SelectRing5");
  EXPECT_TRUE(g.Shown("PurchaseWindow"));
  EXPECT_FALSE(g.Has("1RingID"));
  EXPECT_EQ(g.scene().FindObjectOfType<T_Shop>()->carID, 1);
}

TEST(AccessoryDisplay, StoredItemOutsideItsListShowsTheNearestAndKeepsTheStore) {
  GarageRun g;
  g.t.prefs.SetInt("0RingID", 40);
  g.t.prefs.SetInt("0HornID", -2);
  g.t.prefs.SetInt("0RingIDsticker", 99);
  g.Open();
  EXPECT_TRUE(g.Shown("Rim10"));
  EXPECT_TRUE(g.Shown("Horn0"));
  size_t lastSticker = ShippedGarage().stickers.size() - 1;
  EXPECT_TRUE(g.Shown("Sticker" + std::to_string(lastSticker) + "L"));
  g.t.Frames(3);
  EXPECT_EQ(g.Pref("0RingID"), 40);
  EXPECT_EQ(g.Pref("0HornID"), -2);
}

TEST(AccessoryDisplay, WhatTheGarageFittedIsOnTheTruckInTheLevel) {
  GarageRun g;
  g.Open();
  g.OpenCustomize();
  g.Coins(20000);
  g.Click("SelectRing3");
  g.Click("BuyItem");
  g.Click("ShowGuards");
  g.Click("SelectGuard2");
  g.Click("BuyItem");
  g.Click("ShowHorns");
  g.Click("SelectHorn4");
  // The preview sounds the horn's own clip.
  AudioSource* preview = g.scene().Find("Horn4")->GetComponent<AudioSource>();
  EXPECT_TRUE(preview->isPlaying());
  EXPECT_EQ(preview->clip()->name, "Horn4");
  g.Click("BuyItem");
  g.t.game.LoadScene("Parking");
  g.t.Frames(3);
  ASSERT_EQ(g.t.game.activeSceneName(), "Parking");
  EXPECT_TRUE(g.Shown("Rim3"));
  EXPECT_FALSE(g.Shown("Rim0"));
  EXPECT_TRUE(g.Shown("Guard2"));
  EXPECT_FALSE(g.Shown("Guard0"));
  // The horn item is shown but silent when placed: the horn button sounds it in a level.
  GameObject* horn = g.scene().Find("Horn4");
  ASSERT_NE(horn, nullptr);
  EXPECT_FALSE(horn->GetComponent<AudioSource>()->isPlaying());
}

// A store that keeps what each commit made durable.
class WatchedStore : public MemoryPrefStore {
 public:
  std::vector<std::map<std::string, int>> commits;
  bool Save() override {
    std::map<std::string, int> durable;
    for (const char* key : {"Coins", "Truck1", "0Ring3", "Engine0"})
      durable[key] = GetInt(key);
    commits.push_back(durable);
    return MemoryPrefStore::Save();
  }
};

TEST(PurchaseCommit, NoCommitHoldsTheCoinsOfAPurchaseWithoutWhatTheyBought) {
  WatchedStore store;
  Services services;
  GameOptions options;
  options.autosaveSeconds = 0;  // commit after every frame with a write
  Game game(store, services, options);
  RegisterScenes(game.scenes());
  game.OpenScene("giris");
  game.RunFrames(1);
  const int start = 100000;
  store.SetInt("Coins", start);
  store.commits.clear();  // the first-run seed's own commit comes before any purchase
  game.OpenScene("garaj");
  game.RunFrames(2);
  auto click = [&](const char* name) {
    ASSERT_EQ(ClickByName(*game.activeScene(), name), ClickResult::Clicked) << name;
    game.RunFrames(1);
  };
  click("NextCar");
  click("BuyCar");
  click("PrevCar");
  click("SelectCar");
  click("OpenUpgrade");
  click("EngineUpgrade");
  click("OpenUpgrade");
  click("OpenCustomizeMenu");
  click("SelectRing3");
  click("BuyItem");
  game.RunFrames(2);
  store.commits.push_back({});  // the state in memory at the end, checked like a commit
  for (const char* key : {"Coins", "Truck1", "0Ring3", "Engine0"})
    store.commits.back()[key] = store.GetInt(key);

  const int truck = TruckPrice(1), rim = ShippedGarage().rims[3],
            engine = ShippedGarage().engine[0];
  ASSERT_EQ(store.commits.back()["Truck1"], 3);
  ASSERT_EQ(store.commits.back()["0Ring3"], 3);
  ASSERT_EQ(store.commits.back()["Engine0"], 1);
  ASSERT_GT(store.commits.size(), 4u);
  for (auto& c : store.commits) {
    int spent =
        (c["Truck1"] == 3 ? truck : 0) + (c["0Ring3"] == 3 ? rim : 0) + c["Engine0"] * engine;
    EXPECT_EQ(c["Coins"], start - spent) << "a commit split a purchase";
  }
}

TEST(CoinShop, GrantsCoinsAndLeadsBackToTheGarage) {
  GarageRun g;
  g.Open();
  g.Click("buyFromShop");
  EXPECT_TRUE(g.Shown("Loading"));
  g.t.Frames(3);
  ASSERT_EQ(g.t.game.activeSceneName(), "Shop");
  g.Click("elli");
  g.Click("bir");
  EXPECT_EQ(g.Pref("Coins"), 1400 + 50000 + 500);
  g.t.Frames(1);
  EXPECT_EQ(g.Text("CoinsText"), "51,900 $");
  g.Click("LoadLevelgaraj");
  g.t.Frames(3);
  EXPECT_EQ(g.t.game.activeSceneName(), "garaj");
}

}  // namespace
}  // namespace hy
