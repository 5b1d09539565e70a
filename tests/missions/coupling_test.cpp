/*
 * These tests cover the moment something enters the trailer's attach point and what follows from
 * it. One entry can have two independent effects: a hook that joins trailer and truck, and a
 * parking leg that gets enabled. The leg's side also raises the saved "hedefs" flag, which a
 * separate component in the same or the next scene turns into a visible target place and then
 * clears. The last two tests cover the cargo menu, whose panels depend on a saved first-visit
 * flag, and a component that hides its target when the scene opens.
 */
#include <gtest/gtest.h>

#include <functional>

#include "missions/cargo_menu.h"
#include "missions/trailer_coupling.h"
#include "parking/level_setup.h"
#include "platform/core/log.h"
#include "platform/vehicles/rig_fixture.h"

namespace hy {
namespace {

using test::TruckAndTrailer;

// A truck backing into a trailer four metres behind it, with the parking leg waiting.
struct Coupling : TruckAndTrailer {
  geciktirpark* park = nullptr;
  GameObject* konum = nullptr;
  GameObject* demo = nullptr;
  GameObject* place = nullptr;
  GameObject* bay = nullptr;
  void SetUp() override {
    Build(
        1, 2, false,
        [&](Scene& s) {
          GameObject* legs = s.CreateObject("ParkingLeg");
          park = legs->AddComponent<geciktirpark>();
          // Disabled here, and the two places below hidden, so that whatever the tests later find
          // switched on was switched on by the coupling.
          park->SetEnabled(false);
          place = s.CreateObject("ParkPlace");
          place->SetActive(false);
          park->parkyer = place;
          konum = s.CreateObject("Konum");
          demo = s.CreateObject("Demo");
          bay = s.CreateObject("TargetPlace");
          bay->SetActive(false);
          s.CreateObject("System")->AddComponent<sistem>()->hedefyeri = bay;
        },
        4);
    // The attach point sits on the trailer, which exists only once Build has returned, so it is
    // wired here and not in the scene lambda.
    auto* point = trailerObject->transform.Find(trailer_parts::kAttachPoint)
                      ->gameObject()
                      .GetComponent<TrailerAttachPoint>();
    point->konum = konum;
    point->demoobje = demo;
  }
};

TEST_F(Coupling, BackingOntoTheKingpinHooksTheTrailerAndStartsTheParkingLeg) {
  EXPECT_FALSE(trailer->coupled());
  EXPECT_FALSE(park->enabled());
  // Back up until the trailer hooks on; the target place must follow within a frame.
  int framesSinceHook = -1;
  // Fifteen seconds of game time bound the loop, so a trailer that never hooks on fails the
  // assertion below instead of hanging the test.
  double until = t().game.time().timeD + 15;
  while (framesSinceHook < 1 && t().game.time().timeD < until) {
    truck->Move(-0.6f, 0, false);
    t().game.Frame(1.0f / 60.0f);
    // Goes from -1 to 0 in the frame the hook is first seen and to 1 in the next, so the loop runs
    // exactly one frame past the coupling.
    if (trailer->coupled()) ++framesSinceHook;
  }
  ASSERT_TRUE(trailer->coupled());
  EXPECT_LT(KingpinGap(), 0.05f);
  EXPECT_TRUE(park->enabled());
  EXPECT_FALSE(konum->activeSelf());
  EXPECT_FALSE(demo->activeSelf());
  // The target place came through "hedefs" within the frame, and the flag is back to 0, saved.
  EXPECT_TRUE(bay->activeSelf());
  EXPECT_EQ(t().prefs.GetInt("hedefs"), 0);
  // The flag must be written out as well as reset, since a 1 left in the store would show the
  // target place again in a later scene.
  EXPECT_FALSE(t().prefs.HasUnsavedChanges());
  EXPECT_TRUE(t().game.log().Contains("Trailer DEgdii"));
  EXPECT_TRUE(t().game.log().Contains("hedef olustu"));
  // The delayed parking set-up reveals its place two seconds after the coupling.
  EXPECT_FALSE(place->activeSelf());
  // The extra 0.1 s keeps the check clear of the exact frame in which the two-second delay ends.
  t().Seconds(2.1f);
  EXPECT_TRUE(place->activeSelf());
  // The rig pulls away together.
  Cruise(3, 0, 5, [] {});
  EXPECT_TRUE(trailer->coupled());
  EXPECT_LT(KingpinGap(), 0.05f);
}

// The coupling's two halves, by what enters the attach point.
TEST_F(Coupling, WhatEntersDecidesTheLegAndTheHook) {
  // In each row `leg` equals `jointTag`, and `hooked` is true only when both `attachPoint` and
  // `vehicle` are. A new row should keep to this, as the tag plays no part in the hook.
  struct Case {
    const char* name;
    bool jointTag, attachPoint, vehicle;
    bool leg, hooked;
  } cases[] = {
      {"joint with attach point on a vehicle", true, true, true, true, true},
      {"joint without attach point", true, false, true, true, false},
      {"joint with attach point, no vehicle", true, true, false, true, false},
      {"attach point on a vehicle, not tagged", false, true, true, false, true},
      {"plain body", false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets a new game, so a hook, an enabled leg or a saved flag from the row before
    // cannot pass for this row's result. SetUp then points the fixture's fields at the new scene.
    game = std::make_unique<test::TestGame>();
    trailerObject = nullptr;
    SetUp();
    // A probe collider high above the rig, then moved onto the kingpin; on a vehicle of its
    // own (a cart without a coupling collider) when the case wants one.
    Transform* holder = nullptr;
    if (c.vehicle) {
      // Kinematic, so the cart stays in the air at its place instead of falling while the frames
      // run.
      Template cart{"Cart", [](GameObject& o) {
                      o.AddComponent<Rigidbody>()->SetKinematic(true);
                      o.AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
                      o.AddComponent<DrivableVehicle>();
                    }};
      holder = &t().scene().Instantiate(cart, {20, 3, 0}, Quat::identity())->transform;
    }
    Template probeTpl{"Probe", [c](GameObject& probe) {
                        probe.tag = c.jointTag ? "joint" : "Untagged";
                        auto* box = probe.AddComponent<BoxCollider>();
                        box->isTrigger = true;
                        box->size = {0.3f, 0.3f, 0.3f};
                        if (c.attachPoint) probe.AddComponent<TrailerAttachPoint>();
                      }};
    GameObject* probe = t().scene().Instantiate(probeTpl, {0, 8, 0}, Quat::identity(), holder);
    // Sets the world position outright, above the cart and 20 m to the side of the rig, so the
    // probe touches nothing until it is moved.
    if (holder) probe->transform.SetPosition({20, 8, 0});
    t().Frames(3);
    // Proves that the probe had no effect while it was away, so the results below come from the
    // move onto the kingpin.
    ASSERT_FALSE(park->enabled());
    probe->transform.SetPosition(trailer->kingpinPosition());
    t().Frames(3);
    EXPECT_EQ(park->enabled(), c.leg);
    // The target place goes with the leg and not with the hook: a tagged probe without an attach
    // point shows it though nothing couples.
    EXPECT_EQ(bay->activeSelf(), c.leg);
    EXPECT_EQ(trailer->coupled(), c.hooked);
    // Logged in every row, even for the plain body, so this message alone is no proof of a
    // coupling.
    EXPECT_TRUE(t().game.log().Contains("Trailer DEgdii"));
  }
}

TEST(TargetHandOff, APendingCouplingShowsTheTargetPlaceWhenTheNextSceneOpens) {
  test::TestGame t;
  // Set before the scene opens, as a coupling in an earlier scene would leave it.
  t.prefs.SetInt("hedefs", 1);
  GameObject* bay = nullptr;
  t.Open("Level", [&](Scene& s) {
    bay = s.CreateObject("TargetPlace");
    bay->SetActive(false);
    s.CreateObject("System")->AddComponent<sistem>()->hedefyeri = bay;
  });
  t.Frames(1);
  EXPECT_TRUE(bay->activeSelf());
  EXPECT_EQ(t.prefs.GetInt("hedefs"), 0);
  // Nothing pending: nothing shown.
  bay->SetActive(false);
  t.Frames(2);
  EXPECT_FALSE(bay->activeSelf());
}

TEST(TrailerMenu, CargoButtonsAndThePanelsByTheFirstVisit) {
  test::TestGame t;
  GameObject *intro = nullptr, *select = nullptr, *info = nullptr, *shown = nullptr;
  trailersec* buttons = nullptr;
  trailersistem* menu = nullptr;
  // Run once per visit. Each run points the captured variables at the new scene's objects, so the
  // checks after the second Open see the second visit.
  auto build = [&](Scene& s) {
    intro = s.CreateObject("byuk");
    select = s.CreateObject("tselect");
    menu = s.CreateObject("Menu")->AddComponent<trailersistem>();
    menu->byuk = intro;
    menu->tselect = select;
    buttons = s.CreateObject("Cargo")->AddComponent<trailersec>();
    info = s.CreateObject("bilgi");
    shown = s.CreateObject("trailer");
    auto* lt = s.CreateObject("LevelTrailer")->AddComponent<leveltrailer>();
    lt->bilgi = info;
    lt->trailer = shown;
  };
  t.Open("Trailers", build);
  EXPECT_TRUE(intro->activeSelf());
  EXPECT_FALSE(select->activeSelf());
  EXPECT_FALSE(info->activeSelf());
  EXPECT_TRUE(shown->activeSelf());
  menu->next();
  EXPECT_EQ(t.prefs.GetInt("oyun"), 1);
  EXPECT_TRUE(intro->activeSelf());  // the panels switch on the next visit, not now
  const std::function<void(trailersec&)> press[] = {
      [](trailersec& b) { b.kargobir(); }, [](trailersec& b) { b.kargoiki(); },
      [](trailersec& b) { b.kargouc(); }, [](trailersec& b) { b.kargodort(); }};
  for (int i = 0; i < 4; ++i) {
    press[i](*buttons);
    EXPECT_EQ(t.prefs.GetInt("kargo"), i + 1);
  }
  // The loop left 4 in the store. Pressing the third button again puts 3 there, and the last check
  // shows that a new visit keeps the choice.
  press[2](*buttons);
  t.Open("Trailers2", build);
  EXPECT_FALSE(intro->activeSelf());
  EXPECT_TRUE(select->activeSelf());
  EXPECT_TRUE(info->activeSelf());
  EXPECT_FALSE(shown->activeSelf());
  EXPECT_EQ(t.prefs.GetInt("kargo"), 3);
}

TEST(TrailerMenu, KapatHidesItsObjectAtTheStart) {
  test::TestGame t;
  GameObject* h = nullptr;
  t.Open("L", [&](Scene& s) {
    h = s.CreateObject("Hedef");
    s.CreateObject("K")->AddComponent<kapat>()->hedef = h;
  });
  // Checked straight after Open, with no further frame run by the test.
  EXPECT_FALSE(h->activeSelf());
}

}  // namespace
}  // namespace hy
