#include <gtest/gtest.h>

#include <cstdlib>

// Windows in these tests open on SDL's offscreen driver unless a driver is named already (an
// Xvfb run may ask for x11), so they need no display; sound goes to the silent driver.
int main(int argc, char** argv) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
