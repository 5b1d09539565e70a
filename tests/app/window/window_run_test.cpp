#include "app/window/window_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/program.h"
#include "app/window/frame_log.h"
#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"
#include "scenes/scenes.h"
#include "support/test_game.h"
#include "x_session.h"

namespace hy {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The game binary, started as a player would start it, with its own environment.
struct Process {
  int code = -1;
  std::string out, err;
};

Process Spawn(const std::vector<std::string>& args, const fs::path& dir,
              const std::map<std::string, std::string>& set, const std::vector<std::string>& unset,
              int timeoutSeconds) {
  std::vector<std::string> envText = test::Environment(set, unset);
  std::vector<char*> envp, argv;
  for (auto& s : envText)
    envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argCopy = args;
  for (auto& a : argCopy)
    argv.push_back(a.data());
  argv.push_back(nullptr);

  fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  Process p;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    p.err = "cannot start " + args[0];
    return p;
  }
  int status = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      p.err = "timed out; ";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  p.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  p.out = Slurp(out);
  p.err += Slurp(err);
  return p;
}

// A PNG as plain numbers: its size, how much its brightness varies, and pixels to look at.
struct Png {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  float Luma(int x, int y) const {
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return (0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2]) / 255.0f;
  }
  const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
  float Spread() const {
    double sum = 0, sq = 0;
    for (int y = 0; y < height; y += 2)
      for (int x = 0; x < width; x += 2) {
        double l = Luma(x, y);
        sum += l;
        sq += l * l;
      }
    double n = (height / 2.0) * (width / 2.0);
    return static_cast<float>(std::sqrt(std::max(0.0, sq / n - (sum / n) * (sum / n))));
  }
  // The mean colour of a band of rows, as fractions from the top.
  std::array<float, 3> Band(float from, float to) const {
    std::array<double, 3> s{};
    int n = 0;
    for (int y = static_cast<int>(from * height); y < static_cast<int>(to * height); ++y)
      for (int x = 0; x < width; x += 4, ++n)
        for (int c = 0; c < 3; ++c)
          s[c] += At(x, y)[c];
    return {static_cast<float>(s[0] / n / 255), static_cast<float>(s[1] / n / 255),
            static_cast<float>(s[2] / n / 255)};
  }
};

Png LoadPng(const fs::path& p) {
  Png png;
  int channels = 0;
  unsigned char* data = stbi_load(p.c_str(), &png.width, &png.height, &channels, 3);
  if (!data) return png;
  png.rgb.assign(data, data + static_cast<size_t>(png.width) * png.height * 3);
  stbi_image_free(data);
  return png;
}

// Where a named object of a scene lies on a 1280×720 screen, from the top-left corner as X
// tools count.
Vec2 TopLeftCentre(const std::string& scene, const std::string& name) {
  test::TestGame t;
  RegisterScenes(t.game.scenes());
  t.game.OpenScene(scene);
  GameObject* o = t.game.activeScene()->FindIncludingInactive(name);
  if (!o) return {-1, -1};
  Vec2 c = ScreenRect(*o, {1280, 720}).center();
  return {c.x, 720 - c.y};
}

bool SceneExists(const std::string& name) {
  SceneRegistry r;
  RegisterScenes(r);
  return r.Has(name);
}

// Each test runs the game binary on a data folder of its own, kept when the test fails.
struct WindowedRun : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("haulyard_window_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir);
  }
  std::vector<std::string> Game(std::vector<std::string> more) {
    std::vector<std::string> args{HAULYARD_BINARY, "--data-dir", (dir / "data").string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
};

const std::vector<std::string> kNoDisplay{"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};

// These X sessions come without a session bus. Given no bus address, libdbus (which SDL's X11
// driver uses) goes looking for one through the X server and leaks what it read on the way; an
// address that answers no one makes it give up at once.
const std::map<std::string, std::string> kNoBus{{"DBUS_SESSION_BUS_ADDRESS", "disabled:"}};

TEST_F(WindowedRun, TheEntryMenuScreenshotShowsTheMenuWithoutAnyXServer) {
  fs::path shot = dir / "menu.png";
  Process p = Spawn(Game({"--frames", "20", "--screenshot", shot.string()}), dir,
                    {{"SDL_VIDEODRIVER", "offscreen"}}, {"DISPLAY", "WAYLAND_DISPLAY"}, 90);
  ASSERT_EQ(p.code, 0) << p.err;
  Png png = LoadPng(shot);
  ASSERT_EQ(png.width, 1280) << p.err;
  ASSERT_EQ(png.height, 720);
  EXPECT_GT(png.Spread(), 0.05f);
  // The PLAY button's orange face, where the menu's layout puts it.
  Vec2 play = TopLeftCentre("giris", "LoadLevelgaraj");
  const uint8_t* face = png.At(static_cast<int>(play.x) - 160, static_cast<int>(play.y));
  EXPECT_GT(face[0], 200);
  EXPECT_GT(face[0], face[2] + 120);
}

TEST_F(WindowedRun, ADrivingSceneUnderXvfbWithAScriptThatDrives) {
  if (!SceneExists("Yard")) GTEST_SKIP() << "no driving scene (Yard) is registered yet";
  if (!test::OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
  fs::path shot = dir / "yard.png", script = dir / "drive.txt";
  std::ofstream(script) << "0.2 key down Up\n1.2 key down Right\n1.8 key up Right\n2.0 key up Up\n";
  Process p = Spawn({"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", HAULYARD_BINARY, "--data-dir",
                     (dir / "data").string(), "--scene", "Yard", "--script", script.string(),
                     "--screenshot", shot.string()},
                    dir, kNoBus, {"SDL_VIDEODRIVER"}, 150);
  ASSERT_EQ(p.code, 0) << p.err;
  Png png = LoadPng(shot);
  ASSERT_EQ(png.width, 1280) << p.err;
  EXPECT_GT(png.Spread(), 0.05f);
  // A world, not a flat screen: sky above, something darker and less blue below.
  auto sky = png.Band(0.0f, 0.15f), ground = png.Band(0.8f, 1.0f);
  EXPECT_GT(sky[2], sky[0] + 0.05f);
  EXPECT_GT(sky[0] + sky[1] + sky[2], ground[0] + ground[1] + ground[2] + 0.15f);
}

TEST_F(WindowedRun, TheTrucksEngineReachesTheSoundDevice) {
  if (!SceneExists("Yard")) GTEST_SKIP() << "no driving scene (Yard) is registered yet";
  // SDL's disk driver stands in for a sound card: it writes what the mixer hands it to a file,
  // 32-bit floats, two channels.
  fs::path raw = dir / "sound.raw";
  // Four seconds, so a machine busy with other work still hands the device a second or more.
  Process p = Spawn(Game({"--scene", "Yard", "--seconds", "4"}), dir,
                    {{"SDL_VIDEODRIVER", "offscreen"},
                     {"SDL_AUDIODRIVER", "disk"},
                     {"SDL_DISKAUDIOFILE", raw.string()}},
                    {}, 90);
  ASSERT_EQ(p.code, 0) << p.err;
  std::ifstream in(raw, std::ios::binary);
  std::vector<float> samples;
  for (float f; in.read(reinterpret_cast<char*>(&f), sizeof f);)
    samples.push_back(f);
  ASSERT_GT(samples.size(), 48000u) << "less than half a second of sound";
  double sq = 0, peak = 0;
  for (float f : samples) {
    sq += f * f;
    peak = std::max(peak, static_cast<double>(std::fabs(f)));
  }
  EXPECT_GT(std::sqrt(sq / samples.size()), 0.01) << "the engine is silent";
  EXPECT_LE(peak, 1.0);
}

TEST_F(WindowedRun, WithoutAnyDisplayItSaysSoAndRunsHeadless) {
  Process p = Spawn(Game({}), dir, {}, kNoDisplay, 150);
  ASSERT_EQ(p.code, 0) << p.err;
  EXPECT_NE(p.err.find("no display"), std::string::npos) << p.err;
  // The autopilot's run of the first level, or the entry menu where there are no levels.
  const char* shown = SceneExists("Parking") ? "autopilot demo, " : "scene giris";
  EXPECT_EQ(p.out.rfind(shown, 0), 0u) << p.out;

  // A display that cannot be reached is no display either: the game does not run on unseen.
  p = Spawn(Game({}), dir, {{"DISPLAY", ":12345"}, *kNoBus.begin()},
            {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, 150);
  ASSERT_EQ(p.code, 0) << p.err;
  EXPECT_NE(p.err.find("cannot open a window on DISPLAY=:12345"), std::string::npos) << p.err;
  EXPECT_EQ(p.out.rfind(shown, 0), 0u) << p.out;

  // A picture needs no display: it is drawn off screen.
  fs::path shot = dir / "anyway.png";
  p = Spawn(Game({"--frames", "3", "--screenshot", shot.string()}), dir, {}, kNoDisplay, 60);
  ASSERT_EQ(p.code, 0) << p.err;
  EXPECT_EQ(LoadPng(shot).width, 1280);
}

TEST(WindowOptions, BadWindowOptionsGetOneClearMessage) {
  struct Case {
    std::vector<std::string> args;
    const char* fragment;
  } cases[] = {
      {{"--screenshot", "shot.jpg", "--frames", "1"}, "must end in .png"},
      {{"--screenshot", "/no/such/folder/shot.png"}, "does not exist"},
      {{"--headless", "--screenshot", "shot.png"}, "leave out --headless"},
      {{"--headless", "--fullscreen"}, "do nothing with --headless"},
      {{"--width", "100"}, "--width"},
      {{"--height", "99999"}, "--height"},
      {{"--quality", "3"}, "--quality"},
      {{"--state-file", "/no/such/folder/state.txt"}, "does not exist"},
      {{"--state-file", "/tmp"}, "is a folder"},
      {{"--headless", "--state-file", "state.txt"}, "do nothing with --headless"},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(RunProgram(c.args, out, err), 2) << c.fragment;
    EXPECT_NE(err.str().find(c.fragment), std::string::npos) << err.str();
  }
}

TEST(TimingReport, SplitsTheFrameAndComparesItWithHeadless) {
  FrameTiming t;
  t.frames = 100;
  t.simulation = 0.05;  // 0.5 ms a frame
  t.scene3d = 0.6;
  t.lists = 0.05, t.shadows = 0.1, t.insets = 0.15;  // the main view is what is left: 3 ms
  t.interface = 0.3;
  t.interfaceBuild = 0.04, t.interfaceSubmit = 0.11;  // the driver's part is what is left
  t.present = 0.05;
  std::string line = TimingReport(t, {1280, 720}, 1);
  // Without the parts timed, the 3D view and the interface are only handed to the driver: one
  // figure, and no split that would pretend otherwise.
  EXPECT_NE(line.find("10.00 ms a frame"), std::string::npos) << line;
  EXPECT_NE(line.find("to the driver 9.00 ms + present 0.50 ms"), std::string::npos) << line;
  EXPECT_EQ(line.find("shadows"), std::string::npos) << line;
  t.parts = true;
  line = TimingReport(t, {1280, 720}, 1);
  EXPECT_NE(line.find("10.00 ms a frame"), std::string::npos) << line;
  EXPECT_NE(line.find("3D 6.00 ms (lists 0.50, shadows 1.00, view 3.00, insets 1.50) + "
                      "interface 3.00 ms (building 0.40, handing over 1.10, the driver 1.50;"),
            std::string::npos)
      << line;
  EXPECT_NE(line.find("simulation 0.500 ms"), std::string::npos) << line;
  EXPECT_NE(line.find("costs 20.0x"), std::string::npos) << line;
  EXPECT_NE(TimingReport({}, {1280, 720}, 1).find("too few"), std::string::npos);
  // The spread, from frame times given out of order: 1 to 100 ms, 84 of them over 1/60 s.
  for (int i = 0; i < 100; ++i)
    t.frameMs.push_back(static_cast<float>((i * 37) % 100 + 1));
  t.cpu = 2.5;
  line = TimingReport(t, {1280, 720}, 1);
  EXPECT_NE(line.find("median 50.00 ms, 95th percentile 95.00 ms, 84 of 100 frames over 16.7 ms; "
                      "processor time 25.0 ms a frame"),
            std::string::npos)
      << line;
  FrameTiming one;
  one.frameMs = {7};
  EXPECT_EQ(one.Percentile(0.5), 7);
  EXPECT_EQ(one.Percentile(0.95), 7);
}

// Each value of a frame's line lands under its own name in the header.
TEST(FrameLog, EachFigureOfAFrameIsInItsNamedColumn) {
  FrameRecord r;
  r.frame = 12, r.ms = 17.25, r.simulationMs = 0.125, r.scene3dMs = 9.5, r.interfaceMs = 2.75;
  r.presentMs = 4.875, r.listsMs = 0.25, r.shadowsMs = 0.5, r.insetsMs = 1.75;
  r.drawCalls = 131, r.insetDrawCalls = 22, r.insetsDrawn = 0, r.insetsBegun = 0;
  r.insetsFinished = 1, r.insetsShown = 0, r.keptShadowsDrawn = true, r.shadowBoxStepped = false;
  r.shadowCasters = 18, r.interfaceRebuilt = true;
  auto split = [](const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    for (std::string f; std::getline(in, f, ',');)
      out.push_back(f);
    return out;
  };
  const std::vector<std::string> names = split(FrameLogHeader()), values = split(FrameLogLine(r));
  ASSERT_EQ(names.size(), values.size()) << FrameLogLine(r);
  std::map<std::string, std::string> row;
  for (size_t i = 0; i < names.size(); ++i)
    row[names[i]] = values[i];
  const std::map<std::string, std::string> expected = {
      {"frame", "12"},
      {"ms", "17.250"},
      {"simulation_ms", "0.125"},
      {"scene3d_ms", "9.500"},
      {"interface_ms", "2.750"},
      {"present_ms", "4.875"},
      {"lists_ms", "0.250"},
      {"shadows_ms", "0.500"},
      {"insets_ms", "1.750"},
      {"draw_calls", "131"},
      {"inset_draw_calls", "22"},
      {"insets_drawn", "0"},
      {"insets_begun", "0"},
      {"insets_finished", "1"},
      {"insets_shown", "0"},
      {"kept_shadows_drawn", "1"},
      {"shadow_box_stepped", "0"},
      {"shadow_casters", "18"},
      {"interface_rebuilt", "1"},
  };
  EXPECT_EQ(row, expected);
}

}  // namespace
}  // namespace hy
