#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>

namespace hy {
namespace {

// An outside source (a pad's stick, the autopilot) adds to the keys on every axis, clamped to
// [-1, 1], whether the axis is read eased or raw; the driving axes keep theirs apart from the
// others, and each axis only its own.
TEST(Input, OutsideAxesAddToTheKeysOfTheirOwnAxisOnly) {
  struct Case {
    const char* axis;
    Key key;  // held for the whole case; Key::Count for none
    float outside;
    float raw;  // what GetAxisRaw reads; GetAxis reads the same once the easing has settled
  } cases[] = {
      {"Horizontal", Key::Count, 0.4f, 0.4f}, {"Horizontal", Key::D, 0.5f, 1.0f},
      {"Horizontal", Key::A, 0.25f, -0.75f},  {"Vertical", Key::Count, -0.6f, -0.6f},
      {"Vertical", Key::W, -2.0f, -1.0f},     {"Vertical", Key::S, 0.5f, -0.5f},
      {"Throttle", Key::Count, 0.3f, 0.3f},   {"Throttle", Key::W, 1.5f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.axis) + " " + std::to_string(c.outside));
    Input in;
    in.SetExternalAxis(c.axis, c.outside);
    if (c.key != Key::Count) in.PressKey(c.key);
    for (int i = 0; i < 120; ++i)
      in.Sample(1.0f / 60);
    EXPECT_FLOAT_EQ(in.GetAxisRaw(c.axis), c.raw);
    EXPECT_NEAR(in.GetAxis(c.axis), c.raw, 1e-4f);
    // The other driving axis and any other name hear nothing of it.
    for (const char* other : {"Horizontal", "Vertical", "Throttle"}) {
      if (std::string(other) == c.axis) continue;
      Input quiet;
      quiet.SetExternalAxis(c.axis, c.outside);
      quiet.Sample(1.0f / 60);
      EXPECT_EQ(quiet.GetAxisRaw(other), 0.0f) << other;
      EXPECT_EQ(quiet.GetAxis(other), 0.0f) << other;
    }
  }
}

}  // namespace
}  // namespace hy

namespace hy {
namespace {

// A Sample with nothing fed moves only the eased axes. Whatever is fed after a quiet spell must
// be seen in the next frame, and whatever lasts one frame must be gone in the one after.
TEST(Input, WhatIsFedAfterAQuietSpellIsSeenForItsFrame) {
  struct Case {
    const char* what;
    std::function<void(Input&)> feed;
    std::function<bool(const Input&)> seen;  // in the frame after the feed, not in the next
  } cases[] = {
      {"a key", [](Input& in) { in.PressKey(Key::Space); },
       [](const Input& in) { return in.GetKeyDown(Key::Space); }},
      {"a key released", [](Input& in) { in.ReleaseAllKeys(); },
       [](const Input& in) { return in.GetKeyUp(Key::Return); }},
      {"a click", [](Input& in) { in.PressMouse(0); },
       [](const Input& in) { return in.GetMouseButtonDown(0); }},
      {"a mouse motion",
       [](Input& in) {
         in.AddMouseDelta({5, 0});
       },
       [](const Input& in) { return in.GetAxis("Mouse X") != 0; }},
      {"a scroll", [](Input& in) { in.AddScroll(1); },
       [](const Input& in) { return in.GetAxis("Mouse ScrollWheel") != 0; }},
      {"a touch",
       [](Input& in) {
         in.SetTouches({Touch{1, {3, 4}, {}, TouchPhase::Began}});
       },
       [](const Input& in) {
         return in.touchCount() == 1 && in.GetTouch(0).phase == TouchPhase::Began;
       }},
      {"a pad button", [](Input& in) { in.PressPadButton(PadButton::A); },
       [](const Input& in) { return in.GetPadButtonDown(PadButton::A); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Input in;
    in.PressKey(Key::Return);
    for (int i = 0; i < 5; ++i)
      in.Sample(1.0f / 60);
    c.feed(in);
    in.Sample(1.0f / 60);
    EXPECT_TRUE(c.seen(in));
    in.Sample(1.0f / 60);
    EXPECT_FALSE(c.seen(in));
  }
  // A stick pushed hands the screen to the pad; a key after a quiet spell hands it back.
  Input in;
  for (int i = 0; i < 3; ++i)
    in.Sample(1.0f / 60);
  in.SetPadAxis(PadAxis::LeftX, 0.9f);
  in.Sample(1.0f / 60);
  EXPECT_TRUE(in.padInUse());
  for (int i = 0; i < 3; ++i)
    in.Sample(1.0f / 60);
  in.PressKey(Key::A);
  in.Sample(1.0f / 60);
  EXPECT_FALSE(in.padInUse());
}

// Names written in the code take their own path to the driving axes: it must read and feed
// exactly what the path for any other string does.
TEST(Input, AxisNamesInTheCodeReadAsTheSameNamesGivenAsStrings) {
  Input byLiteral, byString;
  for (Input* in : {&byLiteral, &byString})
    in->PressKey(Key::D);
  byLiteral.SetExternalAxis("Horizontal", -0.3f);
  byLiteral.SetExternalAxis("Vertical", 0.6f);
  byLiteral.SetExternalAxis("Throttle", 0.2f);
  byString.SetExternalAxis(std::string("Horizontal"), -0.3f);
  byString.SetExternalAxis(std::string("Vertical"), 0.6f);
  byString.SetExternalAxis(std::string("Throttle"), 0.2f);
  for (int frame = 0; frame < 20; ++frame) {
    for (Input* in : {&byLiteral, &byString})
      in->Sample(1.0f / 60);
    SCOPED_TRACE(frame);
    EXPECT_EQ(byLiteral.GetAxis("Horizontal"), byString.GetAxis(std::string("Horizontal")));
    EXPECT_EQ(byLiteral.GetAxis("Vertical"), byString.GetAxis(std::string("Vertical")));
    EXPECT_EQ(byLiteral.GetAxis("Throttle"), byString.GetAxis(std::string("Throttle")));
    EXPECT_EQ(byLiteral.GetAxis("Mouse X"), 0.0f);
  }
  EXPECT_NE(byLiteral.GetAxis("Horizontal"), byLiteral.GetAxis("Vertical"));
  EXPECT_FLOAT_EQ(byLiteral.GetAxis("Throttle"), 0.2f);
}

}  // namespace
}  // namespace hy

namespace hy {
namespace {

// The eased axes go on moving while nothing is fed (a key held, a key let go), and a frame with
// nothing fed leaves them alone only once they stand at rest with none of their keys held.
TEST(Input, EasedAxesMoveUntilTheyRestAndWakeWithTheirKeys) {
  struct Case {
    Key key;
    const char* axis;
    float sign;
  } cases[] = {{Key::D, "Horizontal", 1},
               {Key::Left, "Horizontal", -1},
               {Key::W, "Vertical", 1},
               {Key::S, "Vertical", -1}};
  const float dt = 1.0f / 60, step = 3 * dt;  // the keys' sensitivity and gravity: 3 a second
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axis + std::string(c.sign > 0 ? " +" : " -"));
    Input in;
    in.PressKey(c.key);
    float expected = 0;
    for (int frame = 0; frame < 10; ++frame) {  // held, with nothing new fed after the press
      in.Sample(dt);
      expected = mathf::MoveTowards(expected, c.sign, step);
      EXPECT_EQ(in.GetAxis(c.axis), expected) << frame;
    }
    in.ReleaseKey(c.key);
    for (int frame = 0; frame < 20; ++frame) {  // let go: back to rest, and at rest it stays
      in.Sample(dt);
      expected = mathf::MoveTowards(expected, 0, step);
      EXPECT_EQ(in.GetAxis(c.axis), expected) << frame;
    }
    EXPECT_EQ(std::bit_cast<uint32_t>(in.GetAxis(c.axis)), 0u);  // +0, as it began
    in.PressKey(c.key);
    in.Sample(dt);
    EXPECT_EQ(in.GetAxis(c.axis), c.sign * step);
  }
}

}  // namespace
}  // namespace hy
