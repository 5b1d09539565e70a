// The real game in a real X window, played with nothing but xdotool's mouse and keyboard: the
// clicks land where the game says it draws its buttons, the keys arrive as key events of the X
// server, and every step is checked against what the game then shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "x_session.h"

namespace hy::test {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// These X sessions come without a session bus; an address that answers no one keeps libdbus
// (which SDL's X11 driver uses) from hunting for one and leaking what it read on the way.
const std::map<std::string, std::string> kNoBus{{"DBUS_SESSION_BUS_ADDRESS", "disabled:"}};

// Runs the game binary as a tool (prefs) and returns its output.
std::string Tool(const std::vector<std::string>& args, const fs::path& dir) {
  Child c;
  std::string error;
  std::vector<std::string> all{HAULYARD_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  if (!c.Start(all, dir / "tool.out", dir / "tool.err", {}, {}, error)) return error;
  c.Wait(120);
  return Slurp(dir / "tool.out") + Slurp(dir / "tool.err");
}

float Wrap(float degrees) {
  while (degrees > 180)
    degrees -= 360;
  while (degrees <= -180)
    degrees += 360;
  return degrees;
}

// Keys held down, so each change is one X event.
struct Keys {
  XPlayer& player;
  std::set<std::string> down;
  bool Hold(const std::string& key, bool on) {
    if (on == (down.count(key) > 0)) return true;
    if (on)
      down.insert(key);
    else
      down.erase(key);
    return on ? player.KeyDown(key) : player.KeyUp(key);
  }
  void ReleaseAll() {
    for (std::string k : std::set<std::string>(down))
      Hold(k, false);
  }
};

struct RealXEvents : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("haulyard_x_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir);
  }
};

// From the entry menu (RATE, PLAY) through the garage and the level select into the first
// level, driven with W, the arrows, C and Escape, parked with the keys alone, and out again
// through the quit menu; then the store is read back.
TEST_F(RealXEvents, KeyboardAndMouseSentToTheWindowReachTheGame) {
  if (!OnPath("Xvfb") || !OnPath("xdotool"))
    GTEST_SKIP() << "needs Xvfb and xdotool (tools/deps.sh installs them)";
  const fs::path data = dir / "data", state = dir / "state.txt", urls = dir / "urls.txt";
  // A registered player: PLAY goes straight to the garage.
  Tool({"prefs", "set", "StartMenu", "int", "3", "--data-dir", data.string()}, dir);

  // Where the time goes, for a run that is slow on a loaded machine.
  const auto began = std::chrono::steady_clock::now();
  auto step = [&](const char* what) {
    std::fprintf(stderr, "[x events] %s after %.1f s\n", what,
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
  };
  XServer x;
  std::string error;
  ASSERT_TRUE(x.Start(dir, 1280, 720, error)) << error;
  Child game;
  std::map<std::string, std::string> env = kNoBus;
  env["DISPLAY"] = x.display();
  env["HAULYARD_URL_LOG"] = urls.string();
  ASSERT_TRUE(game.Start({HAULYARD_BINARY, "--data-dir", data.string(), "--width", "1280",
                          "--height", "720", "--quality", "0", "--state-file", state.string()},
                         dir / "game.out", dir / "game.err", env,
                         {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"}, error))
      << error;
  XPlayer player(x.display(), state);
  ASSERT_TRUE(player.FindWindow(90)) << player.lastError() << Slurp(dir / "game.err");
  step("window up");
  GameState s;
  auto in = [](std::string scene) {
    return [scene](const GameState& st) { return st.scene == scene; };
  };
  std::string seen;

  // The entry menu: RATE opens the store page (logged instead of opened), PLAY the garage.
  ASSERT_TRUE(player.WaitFor(in("giris"), 90, &s)) << Describe(s) << Slurp(dir / "game.err");
  ASSERT_TRUE(player.Click(
      "rate", [&](const GameState&) { return !Slurp(urls).empty(); }, seen))
      << seen;
  EXPECT_NE(Slurp(urls).find("/store/apps/details?id=com.brindlecast.haulyard"), std::string::npos);
  ASSERT_TRUE(player.Click(
      "LoadLevelgaraj",
      [](const GameState& st) { return st.scene == "garaj" || st.scene == "Garage"; }, seen))
      << seen;

  step("garage");
  // The garage: the carousel's SELECT opens the garage menu, whose LEVELS opens the level select.
  auto shows = [](std::string name) {
    return [name](const GameState& st) { return st.Shows(name); };
  };
  ASSERT_TRUE(player.Click("SelectCar", shows("OpenLevelSelect"), seen)) << seen;
  ASSERT_TRUE(player.Click("OpenLevelSelect", shows("SelectLevel0"), seen)) << seen;
  ASSERT_TRUE(player.Press("SelectLevel0", seen)) << seen;
  ASSERT_TRUE(player.Click("LoadLevelParking", in("Parking"), seen)) << seen;
  ASSERT_TRUE(player.WaitFor(
      [](const GameState& st) { return st.truck && st.bay && st.level && st.Shows("SpeedText"); },
      90, &s))
      << Describe(s);
  EXPECT_NE(s.TextOf("LevelName").find("First Bay"), std::string::npos) << Describe(s);

  step("level 1");
  Keys keys{player, {}};
  auto moving = [](float mph) {
    return [mph](const GameState& st) { return st.truck && st.truck->mph > mph; };
  };
  auto standing = [](const GameState& st) { return st.truck && st.truck->mph < 0.3f; };
  // W drives (and ends GET READY at once); S brakes to a stop.
  ASSERT_TRUE(keys.Hold("w", true));
  ASSERT_TRUE(player.WaitFor(moving(2), 60, &s)) << Describe(s);
  // Once in about six runs under the sanitizers a snapshot showed the fade up at 2 mph (never
  // seen headless, cause not found): the fade must be gone within the next snapshots, well
  // inside its own three seconds.
  EXPECT_TRUE(player.WaitFor([](const GameState& st) { return !st.Shows("startFade"); }, 2, &s))
      << "GET READY still shows while the truck drives: " << Describe(s);
  EXPECT_NE(s.TextOf("SpeedText"), "0");
  ASSERT_TRUE(keys.Hold("w", false) && keys.Hold("s", true));
  ASSERT_TRUE(player.WaitFor(standing, 60, &s)) << Describe(s);
  ASSERT_TRUE(keys.Hold("s", false));
  // The arrows: Up drives as W does, Down brakes, Right and Left turn the wheel.
  ASSERT_TRUE(keys.Hold("Up", true));
  ASSERT_TRUE(player.WaitFor(moving(1), 60, &s)) << Describe(s);
  ASSERT_TRUE(keys.Hold("Up", false) && keys.Hold("Down", true));
  ASSERT_TRUE(player.WaitFor(standing, 60, &s)) << Describe(s);
  ASSERT_TRUE(keys.Hold("Down", false));
  for (auto [key, sign] : {std::pair{"Right", 1.0f}, std::pair{"Left", -1.0f}}) {
    ASSERT_TRUE(keys.Hold(key, true));
    EXPECT_TRUE(player.WaitFor(
        [sign](const GameState& st) { return st.truck && st.truck->steer * sign > 0.3f; }, 60, &s))
        << key << ": " << Describe(s);
    ASSERT_TRUE(keys.Hold(key, false));
    EXPECT_TRUE(player.WaitFor(
        [](const GameState& st) { return st.truck && std::fabs(st.truck->steer) < 0.05f; }, 60, &s))
        << key << " released: " << Describe(s);
  }
  // C steps through the cameras, each named on screen, and round to the first again.
  const std::string firstView = s.TextOf("ViewName");
  EXPECT_FALSE(firstView.empty()) << Describe(s);
  ASSERT_TRUE(player.Tap("c"));
  EXPECT_TRUE(player.WaitFor(
      [&](const GameState& st) { return st.TextOf("ViewName") != firstView; }, 60, &s))
      << Describe(s);
  for (int i = 0; i < 4 && s.TextOf("ViewName") != firstView; ++i) {
    std::string was = s.TextOf("ViewName");
    ASSERT_TRUE(player.Tap("c"));
    player.WaitFor([&](const GameState& st) { return st.TextOf("ViewName") != was; }, 30, &s);
  }
  EXPECT_EQ(s.TextOf("ViewName"), firstView);
  // Escape pauses; RESUME, clicked, plays on.
  ASSERT_TRUE(player.Tap("Escape"));
  ASSERT_TRUE(player.WaitFor(shows("Resume"), 60, &s)) << Describe(s);
  EXPECT_TRUE(s.Shows("PauseMenu"));
  ASSERT_TRUE(player.Click(
      "Resume", [](const GameState& st) { return !st.Shows("PauseMenu"); }, seen))
      << seen;

  step("drove, steered, changed views, paused");
  // Into the bay with the keys alone: throttle and brake by the distance left along the bay,
  // the arrows to hold the bay's heading and line, R to back up after an overshoot; then the
  // brake held until the level is won.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(150);
  bool parked = false;
  while (std::chrono::steady_clock::now() < deadline) {
    if (!player.NextFrame()) break;
    s = player.Read();
    if (!s.valid || !s.truck || !s.bay || !s.level) continue;
    if (s.level->finished || s.level->failed) break;
    const GameState::Truck& t = *s.truck;
    const float h = s.bay->heading * 3.14159265f / 180;
    const float dx = s.bay->x - t.x, dz = s.bay->z - t.z;
    const float along = dx * std::sin(h) + dz * std::cos(h);
    const float side = dx * std::cos(h) - dz * std::sin(h);  // + : the bay's centre is right
    if (s.level->checks == 6) parked = true;
    if (parked || std::fabs(along) < 0.3f) {
      ASSERT_TRUE(keys.Hold("w", false) && keys.Hold("s", true));
      continue;
    }
    const bool back = along < 0;
    if (t.reverse != back) {
      // Stop, then choose the way with R.
      keys.Hold("w", false);
      keys.Hold("s", true);
      if (t.mph < 0.3f) {
        keys.Hold("s", false);
        ASSERT_TRUE(player.Tap("r"));
        player.WaitFor([&](const GameState& st) { return st.truck && st.truck->reverse == back; },
                       10);
      }
      continue;
    }
    const float target = std::clamp(std::fabs(along) * 0.9f, 1.5f, 6.0f);
    keys.Hold("w", t.mph < target);
    keys.Hold("s", t.mph > target + 1.5f);
    // Forward, aim at a point a few metres down the bay's centre line; an overshoot is backed
    // out straight.
    float aim = std::atan2(side, std::max(std::fabs(along), 4.0f)) * 180 / 3.14159265f;
    float turn = Wrap(s.bay->heading + aim - t.heading);
    keys.Hold("Right", !back && turn > 1.5f && t.mph > 0.3f);
    keys.Hold("Left", !back && turn < -1.5f && t.mph > 0.3f);
  }
  s = player.Read();
  keys.ReleaseAll();
  ASSERT_TRUE(s.level && s.level->finished) << Describe(s) << Slurp(dir / "game.err");
  EXPECT_EQ(s.level->hits, 0);
  ASSERT_TRUE(player.WaitFor(shows("FinishMenu"), 30, &s)) << Describe(s);
  step("parked");

  // Back to the entry menu (a house advert may come up at this break and is closed), then
  // Escape and YES quit.
  ASSERT_TRUE(player.Click("giris", in("giris"), seen)) << seen;
  ASSERT_TRUE(player.WaitFor(in("giris"), 60, &s)) << Describe(s);
  ASSERT_TRUE(player.NextFrame());
  ASSERT_TRUE(player.Tap("Escape"));
  ASSERT_TRUE(player.WaitFor(shows("Exit"), 60, &s)) << Describe(s);
  step("quit menu");
  ASSERT_TRUE(player.Click(
      "Exit", [&](const GameState&) { return !game.running(); }, seen))
      << seen;
  EXPECT_EQ(game.Wait(60), 0) << Slurp(dir / "game.err");
  // The level's reward for no hits, on the 1,400 coins a new player starts with.
  EXPECT_NE(Tool({"prefs", "get", "Coins", "--data-dir", data.string()}, dir).find("1430"),
            std::string::npos);
}

}  // namespace
}  // namespace hy::test
