/*
 * Builds a small level around a ParkingManager without the shipped scenes. Open creates the
 * objects, wires them into the manager and leaves m and player pointing at the result. Tests then
 * set the bay checks or drive a truck, and read the outcome back by object name.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "parking/parking_manager.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/text.h"
#include "support/test_game.h"

namespace hy::test {

// A level manager with every screen and label it refers to, and a body tagged "Player",
// but no truck or sensors: the tests set the bay checks themselves.
struct ManagerScene : ::testing::Test {
  // Exists before SetUp runs, so a test can write prefs such as "Coins" before the scene opens.
  std::unique_ptr<TestGame> game = std::make_unique<TestGame>();
  TestGame& t() { return *game; }
  // Leaves m and player pointing into the destroyed game until Open runs again.
  void Reset() { game = std::make_unique<TestGame>(); }
  // Not owned; the component can go away when the level fails, so a test running past that point
  // watches it through a Ref.
  ParkingManager* m = nullptr;
  GameObject* player = nullptr;

  void SetUp() override { Open(); }
  // `extra` adds to the scene; when it builds its own "Player", no stand-in body is made.
  void Open(std::function<void(ParkingManager&)> configure = {},
            std::function<GameObject*(Scene&)> extra = {}) {
    // Both callbacks are copied, so the builder does not depend on Open's parameters staying
    // alive.
    t().Open("Level", [&, configure, extra](Scene& s) {
      s.CreateObject("Ground")->AddComponent<GroundPlane>();
      player = extra ? extra(s) : nullptr;
      if (!player) {
        player = s.CreateObject("Truck");
        player->tag = "Player";
        player->transform.localPosition = {0, 1, 0};
        player->AddComponent<Rigidbody>()->SetMass(5000);
        player->AddComponent<BoxCollider>()->size = {2, 1, 6};
      }
      GameObject* o = s.CreateObject("Manager");
      o->tag = "Manager";
      m = o->AddComponent<ParkingManager>();
      auto object = [&](const char* name, bool active) {
        GameObject* g = s.CreateObject(name);
        g->SetActive(active);
        return g;
      };
      auto label = [&](const char* name) { return s.CreateObject(name)->AddComponent<Text>(); };
      m->FinishMenu = object("FinishMenu", false);
      m->FailedMenu = object("FailedMenu", false);
      m->TimerCountMen = object("TimerCountMen", false);
      m->Controller = object("Controller", true);
      m->TimeDownMenu = object("TimeDownMenu", false);
      m->bir = object("bir", false);
      m->iki = object("iki", false);
      m->uc = object("uc", false);
      m->dort = object("dort", false);
      m->star1 = object("star1", false);
      m->star2 = object("star2", false);
      m->star3 = object("star3", false);
      m->Helper = object("Helper", false);
      m->CountDownText = label("CountDownText");
      m->CollistionCountText = label("CollistionCountText");
      m->FinishScoreText = label("FinishScoreText");
      m->bestTime = label("bestTime");
      m->currentTime = label("currentTime");
      m->_text = label("ClockText");
      auto* bay = s.CreateObject("BayMarking")->AddComponent<MeshRenderer>();
      bay->SetSharedMaterial(std::make_shared<Material>("Bay"));
      m->ParkRenderer = bay;
      // Comes last, so it can replace or clear any reference set above.
      if (configure) configure(*m);
    });
  }
  void Hold(bool on) { m->t0 = m->t1 = m->t2 = m->t3 = m->tFront = m->tBack = on; }
  // Find passes over inactive objects, so false means hidden or absent.
  bool Shown(const char* name) { return t().scene().Find(name) != nullptr; }
  std::string Label(const char* name) {
    GameObject* o = t().scene().FindIncludingInactive(name);
    // A missing object reads the same as a blank label.
    return o ? o->GetComponent<Text>()->text : "";
  }
};

}  // namespace hy::test
