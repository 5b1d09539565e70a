#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/render_settings.h"
#include "vehicle/camera_manager.h"
#include "vehicle/smooth_follow.h"
#include "vehicle/top_view.h"
#include "vehicle/truck_fixture.h"

namespace hy {
namespace {

TEST(CameraManager, NextCamWrapsAroundAndActivateKeepsTheIndex) {
  test::TestGame t;
  CameraManager* cams = nullptr;
  std::vector<Camera*> all;
  t.Open("S", [&](Scene& s) {
    for (const char* n : {"CamA", "CamB", "CamC"})
      all.push_back(s.CreateObject(n)->AddComponent<Camera>());
    cams = s.CreateObject("Cams")->AddComponent<CameraManager>();
    cams->camerasName = {"CamA", "CamB", "CamC", "NoSuchCamera"};
    cams->CameraID = 2;
  });
  t.Frames(1);
  auto enabled = [&] {
    std::vector<bool> e;
    for (Camera* c : all)
      e.push_back(c->enabled());
    return e;
  };
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true}));
  cams->NextCam();  // onto the empty slot: every camera off, no crash
  EXPECT_EQ(cams->CameraID, 3);
  cams->NextCam();
  EXPECT_EQ(cams->CameraID, 0);
  EXPECT_EQ(enabled(), (std::vector<bool>{true, false, false}));
  cams->ActivateCam(1);
  EXPECT_EQ(cams->CameraID, 0);
  EXPECT_EQ(enabled(), (std::vector<bool>{false, true, false}));
  cams->canChangeCamera = false;
  cams->NextCam();
  EXPECT_EQ(cams->CameraID, 0);
}

struct ChaseCamera : test::TruckOnGround {
  SmoothFollow* follow = nullptr;
  void SetUp() override {
    t().prefs.SetInt("Loaded", 3);  // the second load of a driving scene: no reload
    Build(0, [&](Scene& s) {
      GameObject* cam = s.CreateObject("ChaseCamera");
      cam->transform.localPosition = {0, 4, -11};
      cam->AddComponent<Camera>();
      follow = cam->AddComponent<SmoothFollow>();
    });
  }
  float CameraHeading() { return follow->transform().eulerAngles().y; }
};

TEST_F(ChaseCamera, StandsStillInHeadingAtStandstillAndSwingsAfterAMovingTruck) {
  EXPECT_EQ(follow->target.get(), truckObject);
  EXPECT_FLOAT_EQ(follow->distance, follow->nonTrailerDistance);
  EXPECT_EQ(t().prefs.GetInt("Loaded"), 7);
  float before = CameraHeading();
  // Turn the truck on the spot by hand: at standstill the damping is zero.
  body->Teleport(Position(), Quat::Euler(0, 60, 0));
  t().Frames(30);
  EXPECT_NEAR(mathf::DeltaAngle(before, CameraHeading()), 0, 0.5f);
  EXPECT_LT(follow->rotationDamping, 0.01f);

  // At 13.3 m/s and above the damping is the full 3.
  body->SetVelocity(Quat::Euler(0, 60, 0) * Vec3{0, 0, 14});
  t().Frames(1);
  EXPECT_FLOAT_EQ(follow->rotationDamping, 3);
  t().Seconds(2);
  EXPECT_NEAR(mathf::DeltaAngle(truckObject->transform.eulerAngles().y, CameraHeading()), 0, 5);
  // It trails at its distance behind the look point.
  Vec3 flat = truckObject->transform.position() - follow->transform().position();
  flat.y = 0;
  EXPECT_NEAR(flat.magnitude(), follow->distance, 1.5f);
}

TEST_F(ChaseCamera, TrailerModeMovesFurtherBackAndUp) {
  follow->UpdateCameraMode(1);
  EXPECT_FLOAT_EQ(follow->height, 7.25f);
  EXPECT_FLOAT_EQ(follow->distance, 25.71f);
  follow->UpdateCameraMode(0);
  EXPECT_FLOAT_EQ(follow->distance, 10.76f);
  follow->UpdateCameraMode(5);
  EXPECT_FLOAT_EQ(follow->distance, 10.76f);
}

TEST_F(ChaseCamera, FollowingTravelTurnsRoundBehindABackingTruckAndBackAgain) {
  // Reversing at walking pace, as into a bay: the camera looks the way the truck goes.
  follow->followTravel = true;
  float heading = truckObject->transform.eulerAngles().y;
  body->SetVelocity(Vec3{0, 0, -1.5f});
  t().Frames(1);
  EXPECT_TRUE(follow->backing());
  for (int i = 0; i < 150; ++i) {  // 2.5 s, the velocity held as the truck would hold it
    body->SetVelocity(Vec3{0, 0, -1.5f});
    t().Frames(1);
  }
  EXPECT_NEAR(std::fabs(mathf::DeltaAngle(heading, CameraHeading())), 180, 6);
  // The camera stands beyond the truck's nose, the look point behind its tail.
  EXPECT_GT(follow->transform().position().z, Position().z + 5);

  // Driving forward again turns it back behind the truck.
  for (int i = 0; i < 150; ++i) {
    body->SetVelocity(Vec3{0, 0, 1.5f});
    t().Frames(1);
  }
  EXPECT_FALSE(follow->backing());
  EXPECT_NEAR(mathf::DeltaAngle(heading, CameraHeading()), 0, 6);

  // A truck rocking at rest (a few centimetres a second backward) leaves the view alone.
  for (int i = 0; i < 60; ++i) {
    body->SetVelocity(Vec3{0, 0, -0.2f});
    t().Frames(1);
  }
  EXPECT_FALSE(follow->backing());
}

TEST_F(ChaseCamera, WithoutFollowingTravelABackingTruckKeepsTheCameraBehindItsHeading) {
  float heading = truckObject->transform.eulerAngles().y;
  for (int i = 0; i < 150; ++i) {
    body->SetVelocity(Vec3{0, 0, -1.5f});
    t().Frames(1);
  }
  EXPECT_FALSE(follow->backing());
  EXPECT_NEAR(mathf::DeltaAngle(heading, CameraHeading()), 0, 1);
}

TEST_F(ChaseCamera, AShakeTremblesTheViewAndLeavesItWhereItWas) {
  t().Seconds(5);  // settled behind the standing truck
  Vec3 rest = follow->transform().position();
  follow->Shake(0.4f);
  float furthest = 0;
  for (int i = 0; i < 20; ++i) {
    t().Frames(1);
    furthest = std::max(furthest, (follow->transform().position() - rest).magnitude());
  }
  EXPECT_GT(furthest, 0.1f);
  t().Frames(30);
  EXPECT_LT((follow->transform().position() - rest).magnitude(), 0.01f);
}

TEST_F(ChaseCamera, TheTopViewFollowsTheTruckFromAboveWithItsNoseUpTheScreen) {
  GameObject* topObject = nullptr;
  TopView* top = nullptr;
  Reset({});
  Build(0, [&](Scene& s) {
    topObject = s.CreateObject("TopCamera");
    topObject->AddComponent<Camera>();
    top = topObject->AddComponent<TopView>();
  });
  body->Teleport({30, 0.6f, -20}, Quat::Euler(0, 90, 0));  // facing +x
  t().Seconds(3);
  EXPECT_EQ(top->target.get(), truckObject);
  Vec3 at = topObject->transform.position();
  EXPECT_NEAR(at.y - Position().y, top->height, 0.5f);
  EXPECT_NEAR(at.x, Position().x - top->behind, 0.5f);  // a little back along the heading
  EXPECT_NEAR(at.z, Position().z, 0.5f);
  // Looking down, with the screen's up along the truck's forward.
  EXPECT_LT(topObject->transform.forward().y, -0.9f);
  EXPECT_GT(Dot(topObject->transform.up(), truckObject->transform.forward()), 0.9f);
  Camera* cam = topObject->GetComponent<Camera>();
  Vec3 truckOnScreen = cam->WorldToScreenPoint(Position(), {1280, 720});
  EXPECT_NEAR(truckOnScreen.x, 640, 80);
  EXPECT_NEAR(truckOnScreen.y, 360, 200);
}

TEST(ChaseCameraLoad, FirstEntryLoadsTheSceneTwiceAndResolutionIsAPixelHeight) {
  test::TestGame t;
  t.prefs.SetInt("Resolution", 2);  // not a pixel height: the screen is left as it is
  int builds = 0;
  t.Open("Drive", [&](Scene& s) {
    ++builds;
    s.CreateObject("ChaseCamera")->AddComponent<SmoothFollow>();
  });
  t.Frames(3);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(t.prefs.GetInt("Loaded"), 7);
  EXPECT_EQ(t.game.render().resolution.height, 720);
  EXPECT_FALSE(t.game.render().resolution.fullScreen);

  t.prefs.SetInt("Resolution", 1080);
  t.game.LoadScene("Drive");
  t.Frames(3);
  EXPECT_EQ(t.game.render().resolution.width, 1920);
  EXPECT_TRUE(t.game.render().resolution.fullScreen);
}

}  // namespace
}  // namespace hy
