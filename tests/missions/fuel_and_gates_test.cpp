/*
 * These tests drive a truck through roadside triggers and check what each does to the coins, the
 * tank and the menus. A pump learns of the truck when it drives into the pump's volume and forgets
 * it when it leaves, and purchases act on that remembered vehicle. Coins live in the saved "Coins"
 * value, which the tests set just before a purchase or a pass and read back afterwards. The last
 * tests cover a reset button that moves the truck to a spawn point and a gate that opens a menu.
 */
#include <gtest/gtest.h>

#include "missions/fuel_station.h"
#include "missions/road_gates.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "platform/ui/text.h"
#include "platform/vehicles/rig_fixture.h"
#include "state/t_money.h"

namespace hy {
namespace {

using test::TruckAndTrailer;

AudioSource* Sound(Scene& s, const char* name) {
  auto* a = s.CreateObject(name)->AddComponent<AudioSource>();
  a->SetClip(synth::UiClick());
  // Off, so that a playing source means the code under test started it.
  a->playOnAwake = false;
  return a;
}

// A truck alone, with both pumps 30 m apart ahead of it (their volumes empty until the truck
// drives in), the wallet, a toll sensor and the reset point.
struct Road : TruckAndTrailer {
  FuelStation* station = nullptr;
  fueloyun* pump = nullptr;
  GameObject* menu = nullptr;
  T_Money* wallet = nullptr;
  AudioSource *cash = nullptr, *error = nullptr, *toll = nullptr;
  Text* label = nullptr;
  void SetUp() override {
    Build(0, -1, false, [&](Scene& s) {
      wallet = s.CreateObject("Wallet")->AddComponent<T_Money>();
      cash = Sound(s, "Cash");
      error = Sound(s, "Error");
      toll = Sound(s, "TollBeep");
      menu = s.CreateObject("FuelMenu");
      menu->SetActive(false);
      label = s.CreateObject("Label")->AddComponent<Text>();
      // The box is 10 m long and centred on `z`: the station's covers 25 to 35 and the second
      // pump's 65 to 75, so a standing truck's centre is never inside both.
      auto pumpAt = [&](FuelPump* p, float z) {
        p->transform().localPosition = {0, 1, z};
        auto* box = p->gameObject().AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {6, 3, 10};
        p->cash = cash;
        p->errorSound = error;
        p->optionLabels = {label};
      };
      station = s.CreateObject("Station")->AddComponent<FuelStation>();
      station->fuelmenu = menu;
      pumpAt(station, 30);
      pump = s.CreateObject("Pump")->AddComponent<fueloyun>();
      pumpAt(pump, 70);
    });
  }
  // Drives up to `z` and stops there.
  void StopAt(float z) {
    // A limit in game time, so a truck that gets stuck ends the loop and the caller's next
    // assertion fails.
    double until = t().game.time().timeD + 60;
    while (Position().z < z - 4 && t().game.time().timeD < until) {
      // Full throttle only below a speed of 4, then a trickle, so that the truck is slow enough to
      // come to rest inside the volume. For a pump at 30 the driving ends at 26, just past the
      // near edge at 25.
      truck->Move(Speed() < 4 ? 1.0f : 0.1f, 0, false);
      t().game.Frame(1.0f / 60.0f);
    }
    truck->Move(0, 0, true);
    t().Seconds(3);
  }
};

TEST_F(Road, FuelPurchasesByTheTablesAtBothPumps) {
  // The options cost 100, 200 and 400. Rows sit on both sides of a price, such as 399 and 400, and
  // the last has coins to spare, to show that only the price is taken. The two pumps differ in the
  // middle option alone: 100 litres against 50.
  struct Case {
    int coins;
    int option;  // 0 bir, 1 iki, 2 uc
    int coinsAfter;
    float stationLitres, pumpLitres;
  } cases[] = {
      {99, 0, 99, 0, 0},   {100, 0, 0, 20, 20},   {100, 1, 100, 0, 0},   {200, 1, 0, 100, 50},
      {399, 2, 399, 0, 0}, {400, 2, 0, 100, 100}, {400, 0, 300, 20, 20},
  };
  void (FuelPump::*buy[])() = {&FuelPump::bir, &FuelPump::iki, &FuelPump::uc};
  vehicle->fuelCapacity = 500;  // the tables, not the tank, are under test here
  StopAt(30);
  ASSERT_EQ(station->targetVehicle.get(), vehicle);
  EXPECT_TRUE(menu->activeSelf());
  auto check = [&](FuelPump* at, bool isStation) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(isStation ? "station " : "pump ") + std::to_string(c.coins) +
                   " option " + std::to_string(c.option));
      t().prefs.SetInt("Coins", c.coins);
      // A known level before each purchase, so the litres bought can be read off as the fuel less
      // 1.
      vehicle->fuel = 1;
      // Silences the previous row's sound, which could otherwise still be playing and pass for
      // this row's.
      cash->Stop();
      (at->*buy[c.option])();
      float litres = isStation ? c.stationLitres : c.pumpLitres;
      EXPECT_EQ(t().prefs.GetInt("Coins"), c.coinsAfter);
      EXPECT_FLOAT_EQ(vehicle->fuel, 1 + litres);
      EXPECT_EQ(cash->isPlaying(), c.coinsAfter != c.coins);
      // Too few coins is a silent refusal. The error sound belongs to the case of no truck at the
      // pump, tested below.
      EXPECT_FALSE(error->isPlaying());
    }
  };
  check(station, true);
  // On to the second pump: leaving the station clears it and closes its menu.
  StopAt(70);
  EXPECT_EQ(station->targetVehicle.get(), nullptr);
  EXPECT_FALSE(menu->activeSelf());
  ASSERT_EQ(pump->targetVehicle.get(), vehicle);
  check(pump, false);
}

TEST_F(Road, APurchaseWithNoTruckAtThePumpTakesNothingAndSoundsTheRefusal) {
  for (FuelPump* at : {static_cast<FuelPump*>(station), static_cast<FuelPump*>(pump)}) {
    ASSERT_EQ(at->targetVehicle.get(), nullptr);
    // More than the dearest option costs, so the refusal can only be due to the missing truck.
    t().prefs.SetInt("Coins", 1000);
    float before = vehicle->fuel;
    at->uc();
    EXPECT_EQ(t().prefs.GetInt("Coins"), 1000);
    EXPECT_EQ(vehicle->fuel, before);
    EXPECT_FALSE(cash->isPlaying());
    EXPECT_TRUE(error->isPlaying());
    // Both pumps share this source, so it is stopped before the second pump has to start it
    // itself.
    error->Stop();
  }
  t().Frames(1);
  EXPECT_NE(label->text.find("no truck"), std::string::npos) << label->text;
}

TEST_F(Road, AnEmptyTankRestartsOnAPurchaseAndTheMenuShowsWhatReallyFits) {
  StopAt(30);
  // Almost empty instead of empty, so the engine dies by burning the last drop under throttle, as
  // it would on the road.
  vehicle->fuel = 0.001f;
  truck->Move(1, 0, false);
  t().Seconds(2);
  ASSERT_FALSE(vehicle->engineRunning());
  t().prefs.SetInt("Coins", 100);
  station->bir();
  EXPECT_TRUE(vehicle->engineRunning());
  EXPECT_EQ(t().prefs.GetInt("Coins"), 0);
  // Nearly full: the big option shows the litres that fit, not the litres on the sign.
  vehicle->fuel = vehicle->fuelCapacity - 12;
  t().Frames(1);
  // A label shows the smaller of the option's litres and the room in the tank. With room for 12,
  // both 100 and 20 become 12; with room for 100, the station's middle option shows its full 100
  // and the pump's its 50.
  EXPECT_EQ(station->Label(2), "400 $  +12 L");
  EXPECT_EQ(station->Label(0), "100 $  +12 L");
  vehicle->fuel = vehicle->fuelCapacity - 100;
  EXPECT_EQ(station->Label(1), "200 $  +100 L");
  // Set by hand, because the truck is standing at the station and never entered this pump.
  pump->targetVehicle = vehicle;
  EXPECT_EQ(pump->Label(1), "200 $  +50 L");
  vehicle->fuel = 0;
  station->uc();  // 0 coins: nothing
  EXPECT_EQ(vehicle->fuel, 0);
}

TEST_F(Road, TheTollChargesOncePerPassOfTheTruck) {
  struct Case {
    // A pass costs 150. The first two rows sit on either side of that price, and 450 would pay for
    // three passes, so 300 left shows a single charge.
    int coins, after;
  } cases[] = {{149, 149}, {150, 0}, {450, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    // Replaces the scene SetUp built. The station, pump and menu fields still refer to the old one
    // and must not be used in this test.
    game = std::make_unique<test::TestGame>();
    sensorhgs* sensor = nullptr;
    Build(0, -1, false, [&](Scene& s) {
      wallet = s.CreateObject("Wallet")->AddComponent<T_Money>();
      toll = Sound(s, "TollBeep");
      GameObject* o = s.CreateObject("Toll");
      o->transform.localPosition = {0, 1.5f, 25};
      auto* box = o->AddComponent<BoxCollider>();
      box->isTrigger = true;
      box->size = {8, 3, 1};
      sensor = o->AddComponent<sensorhgs>();
      sensor->para = wallet;
      sensor->ses = toll;
      // Something else in the sensor does not pay.
      GameObject* cone = s.CreateObject("Cone");
      // The sensor reaches 4 m to each side, so a cone at 3.5 stands inside it for the whole
      // drive, and being kinematic it stays there.
      cone->transform.localPosition = {3.5f, 1.5f, 25};
      cone->AddComponent<Rigidbody>()->SetKinematic(true);
      cone->AddComponent<BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
    });
    t().prefs.SetInt("Coins", c.coins);
    bool beeped = false;
    // The beep can be over before the drive ends, so it is looked for in each frame and
    // remembered.
    Cruise(5, 0, 10, [&] { beeped = beeped || toll->isPlaying(); });
    ASSERT_GT(Position().z, 35);  // through the sensor
    EXPECT_EQ(t().prefs.GetInt("Coins"), c.after);
    EXPECT_TRUE(beeped);  // the sensor sounds also when it cannot charge
  }
}

TEST_F(TruckAndTrailer, TheResetButtonPutsTheTruckAtTheSpawnPointAtRestFacingItsWay) {
  Teleporter* tp = nullptr;
  Build(0, -1, false, [&](Scene& s) {
    GameObject* spawn = s.CreateObject("Spawn");
    spawn->transform.localPosition = {-20, 0.8f, 5};
    spawn->transform.localRotation = Quat::Euler(0, -90, 0);
    tp = s.CreateObject("Reset")->AddComponent<Teleporter>();
    tp->spawnPoint = spawn;
  });
  EXPECT_EQ(tp->carController.get(), vehicle);
  // Leaves the truck moving and turning, so the zero velocities below are the button's doing.
  Cruise(6, 0.4f, 6, [] {});
  tp->deneme();
  // Compared exactly, which works because no frame runs between the press and the check.
  EXPECT_EQ(Position(), (Vec3{-20, 0.8f, 5}));
  EXPECT_EQ(truckObject->GetComponent<Rigidbody>()->velocity(), Vec3{});
  EXPECT_EQ(truckObject->GetComponent<Rigidbody>()->angularVelocity(), Vec3{});
  // DeltaAngle compares around the circle, so a heading given as 270 counts as -90.
  EXPECT_NEAR(mathf::DeltaAngle(HeadingOf(truckObject->transform), -90), 0, 0.01f);
  // With no spawn point set the button does nothing.
  tp->spawnPoint.reset();
  tp->deneme();
  EXPECT_EQ(Position(), (Vec3{-20, 0.8f, 5}));
}

TEST_F(TruckAndTrailer, TheCompanyGateOpensItsMenuForThePlayerOnly) {
  GameObject* company = nullptr;
  Build(0, -1, false, [&](Scene& s) {
    company = s.CreateObject("CompanyMenu");
    company->SetActive(false);
    GameObject* gate = s.CreateObject("Gate");
    gate->transform.localPosition = {0, 1, 20};
    auto* box = gate->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {6, 3, 2};
    gate->AddComponent<sirketsistem>()->sirketalmenu = company;
    GameObject* crate = s.CreateObject("Crate");
    // The gate's volume ends at a height of 2.5 and the crate's underside starts at 2.75, so the
    // crate enters by falling and is not inside from the outset.
    crate->transform.localPosition = {0, 3, 20};
    crate->AddComponent<Rigidbody>();
    crate->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
  });
  t().Seconds(1);
  EXPECT_FALSE(company->activeSelf());  // the crate fell through it
  Cruise(4, 0, 8, [] {});
  ASSERT_GT(Position().z, 20);
  EXPECT_TRUE(company->activeSelf());
  // The gate is only 2 m deep, so this second drive takes the truck on from it with the menu still
  // open.
  Cruise(4, 0, 4, [] {});
  EXPECT_TRUE(company->activeSelf());  // stays open
}

}  // namespace
}  // namespace hy
