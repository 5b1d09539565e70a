/*
 * Drives the on-screen wheel, the control system and the horn with simulated pointer events, key
 * presses and stored settings, then checks what reaches the wheel, the truck and the audio source.
 * The wheel tests send press, drag and release by hand, so the wheel turns without a frame
 * passing, while the spring back needs game time. The control tests build a level around a real
 * truck, set an input, run frames and read the truck's own inputs. Settings go in before the scene
 * opens, because they decide which controls the level starts with.
 */
#include <gtest/gtest.h>

#include "parking/vehicle_horn.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"
#include "scenes/driving_kit.h"
#include "scenes/ui_kit.h"
#include "support/test_game.h"
#include "vehicle/input_system.h"
#include "vehicle/steering_wheel.h"
#include "vehicle/truck_fixture.h"

namespace hy {
namespace {

// The on-screen wheel, centred on the screen (1280×720, so the centre is 640, 360).
struct WheelTest : ::testing::Test {
  test::TestGame t;
  SteeringWheel* wheel = nullptr;
  PointerEvents* events = nullptr;
  void SetUp() override {
    t.Open("S", [&](Scene& s) {
      GameObject* canvas = MakeCanvas(s, "Canvas");
      GameObject* pic =
          MakePanel(s, canvas->transform, "Wheel", {{0.5f, 0.5f}, {}, {300, 300}}, Color::white());
      wheel = s.CreateObject("WheelControl")->AddComponent<SteeringWheel>();
      wheel->UI_Element = pic->GetComponent<Image>();
    });
    // The wheel starts up during this frame, so the lookup of its pointer events has to come after
    // it.
    t.Frames(1);
    events = wheel->UI_Element->GetComponent<PointerEvents>();
  }
  // A point at `degrees` clockwise from straight up, `radius` pixels from the centre.
  static PointerEventData Pointer(Vec2 p) {
    PointerEventData d;
    d.position = p;
    return d;
  }
  PointerEventData At(float degrees, float radius = 100) const {
    return Pointer(Point(degrees, radius));
  }
  Vec2 Point(float degrees, float radius = 100) const {
    float a = degrees * kDeg2Rad;
    // The angle runs clockwise from up, so sine gives x and cosine gives y: 90° at radius 100 is
    // (740, 360), to the right of the centre.
    return wheel->centerPoint + Vec2{std::sin(a) * radius, std::cos(a) * radius};
  }
};

TEST_F(WheelTest, DraggingTurnsTheWheelAndReleaseSpringsBack) {
  ASSERT_NE(events, nullptr);  // registered on the picture at start-up
  EXPECT_NEAR(wheel->centerPoint.x, 640, 1e-3f);
  EXPECT_NEAR(wheel->centerPoint.y, 360, 1e-3f);

  events->Press(At(0));
  events->Drag(At(90));
  // The value is the turn as a share of the lock: 90° giving 0.45 means a lock of 200°, and 179.9°
  // below gives 0.8995.
  EXPECT_NEAR(wheel->GetClampedValue(), 0.45f, 1e-4f);
  // A quarter turn more, clockwise: the pointer angle runs 90 → 180 on the right side.
  events->Drag(At(135));
  // Stopping just short of 180° keeps the pointer on the right side, about 0.17 px from the
  // vertical.
  events->Drag(At(179.9f));
  EXPECT_NEAR(wheel->GetClampedValue(), 0.9f, 1e-3f);
  EXPECT_TRUE(wheel->wheelBeingHeld);

  events->Release(At(179.9f));
  EXPECT_FALSE(wheel->wheelBeingHeld);
  // Set by hand so that the spring back starts from a known angle. It unwinds 200° a second, so
  // half a second leaves 100°, give or take a frame's 3.3°, and 1.05 s is enough to land on
  // exactly 0.
  wheel->wheelAngle = 200;
  t.Seconds(0.5f);
  EXPECT_NEAR(wheel->wheelAngle, 100, 4);
  t.Seconds(0.55f);
  EXPECT_EQ(wheel->wheelAngle, 0);
  EXPECT_EQ(wheel->UI_Element->transform().localRotation, Quat::Euler(0, 0, 0));
}

TEST_F(WheelTest, NearTheCentreTheWheelHoldsButRemembersTheAngle) {
  events->Press(At(0));
  events->Drag(At(90, 10));  // within 20 px: no turn
  EXPECT_EQ(wheel->wheelAngle, 0);
  // The next drag is measured from this stored angle, so moving out to 100° adds 100 - 90 = 10°.
  EXPECT_NEAR(wheel->wheelPrevAngle, 90, 1e-3f);
  events->Drag(At(100));  // no jump of 100° when the finger moves out again
  EXPECT_NEAR(wheel->wheelAngle, 10, 1e-3f);
}

TEST_F(WheelTest, ClampsAtTheLockEitherWay) {
  // No frame runs between strokes, so the wheel keeps its angle after each release and the strokes
  // add up past the lock.
  for (int turn = 0; turn < 3; ++turn) {  // three strokes of 179° clockwise
    events->Press(At(0));
    events->Drag(At(90));
    events->Drag(At(179));
    events->Release(At(179));
  }
  EXPECT_EQ(wheel->wheelAngle, wheel->maximumSteeringAngle);
  // Each stroke turns back about 179.4°. Going from one lock to the other takes 400°, so two
  // strokes (359°) would fall short and the third reaches the clamp.
  for (int turn = 0; turn < 3; ++turn) {  // and back, on the left side
    events->Press(At(0));
    events->Drag(Pointer(wheel->centerPoint + Vec2{-100, 0}));
    events->Drag(Pointer(wheel->centerPoint + Vec2{-1, -100}));
    events->Release(Pointer(wheel->centerPoint + Vec2{-1, -100}));
  }
  EXPECT_EQ(wheel->wheelAngle, -wheel->maximumSteeringAngle);
}

// The level's controls driving a real truck.
struct ControlsTest : test::TruckOnGround {
  InputSystem* controls = nullptr;
  // Left empty so that the base fixture builds no truck before a test has chosen its options
  // through Open.
  void SetUp() override {}
  void Open(GameOptions options = {}, bool keyboard = true, int controlType = 0) {
    // Reset replaces the whole game, so it must precede the keyboard flag and the stored control
    // type, and both must precede Build, which starts the scene. Build also points the truck at
    // the new scene's object, so a test may call Open again.
    Reset(options);
    t().game.input().SetHasKeyboard(keyboard);
    t().prefs.SetInt("ControlType", controlType);
    Build(0, [&](Scene& s) {
      GameObject* o = s.CreateObject("Controls");
      controls = o->AddComponent<InputSystem>();
      o->AddComponent<VehicleHorn>();
      s.CreateObject("HornSource")->AddComponent<AudioSource>()->playOnAwake = false;
    });
  }
};

TEST_F(ControlsTest, KeyboardDrivesTheTruckForTheWholeRun) {
  Open();
  EXPECT_EQ(controls->controllType, InputType::Keyboard);
  EXPECT_EQ(controls->controller.get(), truck);
  t().game.input().PressKey(Key::Up);
  t().Seconds(6);
  EXPECT_EQ(truck->throttleInput, 1);
  EXPECT_GT(Speed(), 3);
  t().game.input().ReleaseKey(Key::Up);
  t().game.input().PressKey(Key::Right);
  // Steering eases in rather than jumping, so the key is held for a second before the check.
  t().Seconds(1);
  EXPECT_GT(truck->steerInput, 0.9f);
  t().game.input().PressKey(Key::Space);
  t().Frames(1);
  EXPECT_TRUE(truck->handBrake);
  // R chooses reverse: the throttle key then drives backward.
  t().game.input().ReleaseKey(Key::Space);
  t().game.input().PressKey(Key::R);
  t().game.input().PressKey(Key::Up);
  t().Frames(2);
  EXPECT_TRUE(controls->reversing);
  EXPECT_EQ(truck->throttleInput, -1);
}

TEST_F(ControlsTest, TouchDevicesAndTheSwitchGetOnScreenControls) {
  Open({}, /*keyboard=*/false);
  EXPECT_EQ(controls->controllType, InputType::Mobile);
  // This time a keyboard is present, so the touch option alone has to bring up the on-screen
  // controls.
  GameOptions touch;
  touch.touchControls = true;
  Open(touch, /*keyboard=*/true);
  EXPECT_EQ(controls->controllType, InputType::Mobile);
  t().game.input().PressKey(Key::Up);
  t().Seconds(1);
  EXPECT_EQ(truck->throttleInput, 0);  // the keyboard branch is off
  // The button handlers are called directly, and a frame then carries the value to the truck.
  controls->Throttle();
  t().Frames(1);
  EXPECT_EQ(truck->throttleInput, 1);
  controls->ToggleReversing();
  controls->Throttle();
  t().Frames(1);
  EXPECT_EQ(truck->throttleInput, -1);
  controls->ThrottleRelease();
  t().Frames(1);
  EXPECT_EQ(truck->throttleInput, 0);
}

TEST_F(ControlsTest, TiltSteering) {
  Open({}, false, /*tilt=*/3);
  EXPECT_TRUE(controls->accelInput);
  // A sideways tilt of 0.05 settles at a steer of 0.5, ten times the reading.
  t().game.input().SetAcceleration({0.05f, 0, -1});
  t().Seconds(5);
  EXPECT_NEAR(truck->steerInput, 0.5f, 1e-3f);
}

TEST_F(ControlsTest, ArrowButtonsEaseTowardTheirSide) {
  Open({}, false, 1);
  controls->Steer(true);
  float first = controls->steerInput;
  EXPECT_NEAR(first, 1.0f / 6.0f, 0.01f);  // one 1/60 s step at rate 10
  // Each call takes its own easing step: no frame runs in this loop, yet the value climbs from
  // about 0.17 to nearly 1.
  for (int i = 0; i < 120; ++i)
    controls->Steer(true);
  EXPECT_GT(controls->steerInput, 0.99f);
  // Letting go drops the steer to 0 at once, with no easing back.
  controls->SteerRelease();
  EXPECT_EQ(controls->steerInput, 0);
}

}  // namespace
}  // namespace hy

namespace hy {
namespace {

// The level's horn sounds the horn bought for the stored truck.
TEST(LevelHorn, SoundsTheFittedHornAndTheAirBrakeOnRelease) {
  test::TestGame t;
  t.prefs.SetInt("TruckID", 2);
  // The key is the truck's number followed by "HornID", and the value is an index from zero, so 3
  // means the fourth horn and the list needs at least four.
  t.prefs.SetInt("2HornID", 3);
  VehicleHorn* horn = nullptr;
  AudioSource* source = nullptr;
  t.Open("S", [&](Scene& s) {
    source = BuildHornSource(s)->GetComponent<AudioSource>();
    horn = BuildDrivingControls(s, {})->GetComponent<VehicleHorn>();
  });
  t.Frames(1);
  ASSERT_GE(horn->horn.size(), 4u);
  horn->HornOn();
  EXPECT_EQ(source->clip(), horn->horn[3]);
  EXPECT_TRUE(source->isPlaying());
  // Taken right after the start, so a restart by the second press would put the time back to about
  // this value instead of beyond it.
  auto playing = source->time();
  t.Frames(3);
  horn->HornOn();  // held: the sounding horn is not restarted
  EXPECT_GT(source->time(), playing);
  horn->HornOff();
  EXPECT_EQ(source->clip(), horn->airBrake);
  t.prefs.SetInt("2HornID", 40);  // beyond the list: the last horn, the store untouched
  // The air brake shares this source and may still be sounding, so it is stopped to let the next
  // press start from silence.
  source->Stop();
  horn->HornOn();
  EXPECT_EQ(source->clip(), horn->horn.back());
  EXPECT_EQ(t.prefs.GetInt("2HornID"), 40);
}

}  // namespace
}  // namespace hy
