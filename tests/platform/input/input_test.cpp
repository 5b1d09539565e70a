#include "platform/input/input.h"

#include <gtest/gtest.h>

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
    // The driving axes named without a string feed and read the very same values.
    const std::string name = c.axis;
    if (name == "Horizontal" || name == "Vertical") {
      const Input::DriveAxis axis =
          name == "Horizontal" ? Input::DriveAxis::Horizontal : Input::DriveAxis::Vertical;
      Input fed;
      fed.SetExternalAxis(axis, c.outside);
      if (c.key != Key::Count) fed.PressKey(c.key);
      for (int i = 0; i < 120; ++i) {
        fed.Sample(1.0f / 60);
        EXPECT_EQ(fed.GetAxis(axis), fed.GetAxis(c.axis));
      }
      EXPECT_EQ(fed.GetAxis(axis), in.GetAxis(c.axis));
      EXPECT_EQ(fed.GetAxisRaw(c.axis), c.raw);
    }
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
