/*
 * Turns the command line into a tool run or a game run. RunProgram looks at the first word for a
 * tool (levels, trucks or prefs) and answers it there; other command lines go through the option
 * parser into a GameArgs. CheckWindowArgs then refuses options that do not fit together, and
 * RunGame reads the script, opens the store, builds the services and the Game, plays the run and
 * closes the store last. Bad input found before the store is opened gives exit code 2, so such a
 * mistake leaves the saved game alone.
 */
#include "app/program.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/data_dir.h"
#include "app/headless_run.h"
#include "app/levels_check.h"
#include "app/prefs_command.h"
#include "app/script.h"
#include "app/trucks_table.h"
#include "app/window/window_run.h"
#include "app/window/window_services.h"
#include "menus/settings.h"
#include "platform/core/game.h"
#include "platform/prefs/sqlite_pref_store.h"
#include "platform/services/services.h"
#include "scenes/data_file.h"
#include "scenes/scenes.h"
#include "scenes/settings_data.h"

namespace hy {

namespace {

// Pulls "--data-dir DIR" (or "--data-dir=DIR") out of a tool subcommand's arguments.
bool TakeDataDir(std::vector<std::string>& args, std::filesystem::path& dir, std::ostream& err) {
  // Takes the first match and stops. A second --data-dir stays in `args`, where RunPrefsCommand
  // reads it itself and lets it override this one.
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--data-dir") {
      if (i + 1 >= args.size()) {
        err << "haulyard: --data-dir needs a folder\n";
        return false;
      }
      dir = args[i + 1];
      // Both words go, the option and its folder: "list --data-dir X" leaves "list". The end of
      // the range is exclusive, hence the 2.
      args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
      return true;
    }
    if (args[i].rfind("--data-dir=", 0) == 0) {
      // 11 is the length of "--data-dir=", so what follows the equals sign is the folder.
      dir = args[i].substr(11);
      args.erase(args.begin() + static_cast<long>(i));
      return true;
    }
  }
  // Without the option, `dir` keeps the default the caller put in it.
  return true;
}

// A count of seconds as people write one: decimal, finite and not negative. The number
// converters would also take "nan", "inf" and hex, and a run of "nan" seconds never ends.
CLI::Validator PlainSeconds() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        double v = 0;
        auto r =
            std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
        // The whole text must be used up: "5s" stops at the s and is refused, while "1e3" passes
        // as 1000. An empty result string tells CLI11 that the value is accepted.
        if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() ||
            !std::isfinite(v) || v < 0)
          return "'" + text + "' is not a number of seconds (0 or more, like 2 or 0.5)";
        return "";
      },
      "SECONDS");
}

// The options of a game run, with the values that hold when an option is not given. A negative
// `frames` or `seconds` means no limit, which RunControl tests with >= 0; the parser's checks keep
// a user from passing a negative one. An empty `dataDir` stands for the default folder, an empty
// `script` for none.
struct GameArgs {
  std::string dataDir;
  std::string scene = "giris";
  bool headless = false;
  int frames = -1;
  double seconds = -1;
  std::string script;
  uint64_t seed = 1;
  bool dumpUi = false;
  bool devKeys = false;
  bool autopilot = false;
  bool touchControls = false;
  WindowOptions window;
};

// Window options make no sense headless, and a screenshot is only ever a PNG in a folder that
// exists; say so before anything runs.
std::string CheckWindowArgs(const GameArgs& a, bool windowOptionGiven) {
  // Tested ahead of the other window options because its message names a way to draw without a
  // display.
  if (a.headless && !a.window.screenshot.empty())
    return "--screenshot draws the window; leave out --headless (SDL_VIDEODRIVER=offscreen draws "
           "without any display)";
  if (a.headless && windowOptionGiven)
    return "--fullscreen, --width, --height, --quality, --timing, --timing-parts and --state-file "
           "set up the "
           "window; they do nothing with --headless";
  const std::string& shot = a.window.screenshot;
  if (!shot.empty()) {
    std::filesystem::path p(shot);
    std::string ext = p.extension().string();
    // Lower-casing makes "shot.PNG" pass as well. The cast to unsigned char is needed because
    // tolower is undefined for negative char values.
    for (char& c : ext)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext != ".png") return "--screenshot: '" + shot + "' must end in .png";
    std::filesystem::path dir = p.parent_path();
    std::error_code ec;
    // A bare file name has an empty parent, which means the current folder and needs no test. With
    // the error_code form a path that cannot be looked up reads as not a folder instead of
    // throwing.
    if (!dir.empty() && !std::filesystem::is_directory(dir, ec))
      return "--screenshot: the folder '" + dir.string() + "' does not exist";
  }
  const std::string& state = a.window.stateFile;
  if (!state.empty()) {
    std::filesystem::path dir = std::filesystem::path(state).parent_path();
    std::error_code ec;
    if (!dir.empty() && !std::filesystem::is_directory(dir, ec))
      return "--state-file: the folder '" + dir.string() + "' does not exist";
    // A file that does not exist yet is fine here; only an existing folder in its place is
    // refused.
    if (std::filesystem::is_directory(state, ec))
      return "--state-file: '" + state + "' is a folder; give a file";
  }
  return "";
}

// Plays one game from checked options and returns the exit code. The script is parsed before the
// store is opened, so a bad script cannot touch the save.
int RunGame(const GameArgs& a, std::ostream& out, std::ostream& err) {
  ScriptActions actions = BaseScriptActions();
  RunOptions run;
  run.scene = a.scene;
  run.frames = a.frames;
  run.seconds = a.seconds;
  run.dumpUi = a.dumpUi;
  if (!a.script.empty()) {
    // A folder opens as a stream that reads nothing, which would pass for an empty script.
    std::error_code ec;
    if (std::filesystem::is_directory(a.script, ec)) {
      err << "haulyard: script '" << a.script << "' is a folder; give a script file\n";
      return 2;
    }
    std::ifstream in(a.script);
    if (!in) {
      err << "haulyard: cannot read script '" << a.script << "'\n";
      return 2;
    }
    std::string problem;
    run.script = ParseScript(in, actions, problem);
    // Reading stops the same way at the end of the file and at a read error, so a script cut short
    // by an error would look complete. bad() tells the two apart; a parse error is left to the
    // next test, which has the message for it.
    if (run.script && in.bad()) {
      err << "haulyard: cannot read script '" << a.script << "'\n";
      return 2;
    }
    if (!run.script) {
      err << "haulyard: " << a.script << ": " << problem << '\n';
      return 2;
    }
  }

  std::filesystem::path dataDir =
      a.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(a.dataDir);
  auto opened = SqlitePrefStore::Open(dataDir);
  // Messages are shown whether or not the store opened, so they come before the test for a
  // refusal.
  for (auto& m : opened.messages)
    err << "haulyard: " << m << '\n';
  if (!opened.store) {
    err << "haulyard: " << opened.error << '\n';
    return 1;
  }

  ServiceSettings serviceSettings;
  try {
    serviceSettings = ShippedServiceSettings();
  } catch (const DataError& e) {
    err << "haulyard: " << e.what() << '\n';
    return 1;
  }
  // The kind of services made here must match the branch on `a.headless` below: the static_cast to
  // WindowServices is valid only because both follow the same flag.
  std::unique_ptr<Services> services;
  if (a.headless)
    services = std::make_unique<Services>(serviceSettings);
  else
    services = std::make_unique<WindowServices>(serviceSettings);
  GameOptions options;
  options.seed = a.seed;
  options.devKeys = a.devKeys;
  options.autopilot = a.autopilot;
  options.touchControls = a.touchControls;
  options.headless = a.headless;
  options.dataDir = dataDir;
  // Makes RunControl end the run at the level's finish or failure screen. A frame or seconds limit
  // still applies and can end it sooner.
  if (a.autopilot) run.untilLevelEnds = true;
  // Left unset because both outcomes below assign it: the run returns a code, or a DataError makes
  // it 1. The inner block ends the Game's life before the store is closed, so the Game never works
  // on a closed store.
  int code;
  {
    Game game(*opened.store, *services, options);
    game.log().SetEcho(&err);
    // Scenes must be registered before the run starts, since RunControl opens the first one by
    // name and fails on a name it cannot find.
    RegisterScenes(game.scenes());
    Settings::ApplyStoredQuality(game);
    try {
      if (a.headless)
        code = RunHeadless(game, run, actions, out, err);
      else
        code = RunWindowed(game, static_cast<WindowServices&>(*services), run, a.window, actions,
                           out, err);
    } catch (const DataError& e) {
      err << "haulyard: " << e.what() << '\n';
      code = 1;
    }
  }
  // Reached after a DataError too, so progress made before the failure is still closed properly. A
  // failed save turns success into 1 but keeps a non-zero code the run already gave.
  if (!opened.store->Close()) {
    err << "haulyard: could not save the game: " << opened.store->LastError() << '\n';
    if (code == 0) code = 1;
  } else if (!opened.store->BackupNote().empty()) {
    err << "haulyard: " << opened.store->BackupNote() << '\n';
  }
  return code;
}

}  // namespace

// The tools are recognised only as the first word, before the option parser sees anything, so
// "--headless prefs" is not a prefs command. `args` is a copy because the prefs branch removes
// words from it.
int RunProgram(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
  std::vector<std::string> args = argsIn;
  if (!args.empty() && args[0] == "levels") {
    if (args.size() >= 2 && args[1] == "check") {
      std::optional<int> truck;
      // "levels check --truck 2" is four words. Three words, or another option, fall through to
      // the usage message; two words leave `truck` empty, which means every truck.
      if (args.size() == 4 && args[2] == "--truck") {
        try {
          truck = std::stoi(args[3]);
        } catch (...) {
          err << "haulyard: --truck needs a truck number\n";
          return 2;
        }
      } else if (args.size() != 2) {
        err << "haulyard: usage: haulyard levels check [--truck N]\n";
        return 2;
      }
      return RunLevelsCheck(out, err, truck);
    }
    err << "haulyard: usage: haulyard levels check [--truck N]\n";
    return 2;
  }
  if (!args.empty() && args[0] == "trucks") {
    if (args.size() == 2 && args[1] == "table") return RunTrucksTable(out, err);
    err << "haulyard: usage: haulyard trucks table\n";
    return 2;
  }
  if (!args.empty() && args[0] == "prefs") {
    // RunPrefsCommand expects the words after "prefs", so the tool's name is dropped first.
    args.erase(args.begin());
    std::filesystem::path dir = DefaultDataDir();
    if (!TakeDataDir(args, dir, err)) return 2;
    return RunPrefsCommand(args, dir, out, err);
  }

  CLI::App app{"Haulyard: drive your truck into the bay and hold it there."};
  app.name("haulyard");
  // The options below write straight into these fields; a field whose option is absent keeps its
  // default.
  GameArgs a;
  app.add_option("--data-dir", a.dataDir,
                 "Folder of the saved game (default: the user's data folder)");
  app.add_option("--scene", a.scene, "Scene to open (default: giris, the entry menu)");
  app.add_flag("--headless", a.headless, "Run the frame loop without a window");
  auto* frames =
      app.add_option("--frames", a.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
  // PlainSeconds checks the text before it is converted. Giving --frames as well is a parse error,
  // so a run has at most one of the two limits.
  app.add_option("--seconds", a.seconds, "Stop after S seconds of play")
      ->check(PlainSeconds())
      ->excludes(frames);
  app.add_option("--script", a.script, "Play a script of timed actions and expectations");
  app.add_option("--seed", a.seed, "Seed of the game's random generator");
  app.add_flag("--dump-ui", a.dumpUi, "Print the visible interface at the end of the run");
  app.add_flag("--dev-keys", a.devKeys,
               "Enable the developer keys (H wipes the save, E adds coins)");
  app.add_flag("--autopilot", a.autopilot,
               "Let the autopilot drive the level; the run ends at the finish or failure screen");
  app.add_flag("--touch-controls", a.touchControls, "Use the on-screen driving controls");
  app.add_option("--screenshot", a.window.screenshot,
                 "Write the last frame of the run to FILE.png (windowed; works with "
                 "SDL_VIDEODRIVER=offscreen)");
  auto* width = app.add_option("--width", a.window.width, "Window width in pixels (320-7680)")
                    ->check(CLI::Range(320, 7680));
  auto* height = app.add_option("--height", a.window.height, "Window height in pixels (240-4320)")
                     ->check(CLI::Range(240, 4320));
  auto* full = app.add_flag("--fullscreen", a.window.fullScreen, "Fill the screen");
  auto* timing = app.add_flag("--timing", a.window.timing,
                              "Report the windowed frame's time and where it goes, at the end");
  auto* timingParts = app.add_flag(
      "--timing-parts", a.window.timingParts,
      "As --timing, with the 3D view's parts and the interface each timed to glFinish (the "
      "waits make the frame slower)");
  auto* quality =
      app.add_option("--quality", a.window.quality,
                     "Graphics quality: 0 low, 1 medium (sun shadows), 2 high (soft shadows, "
                     "smooth edges)")
          ->check(CLI::Range(0, 2));
  auto* stateFile = app.add_option(
      "--state-file", a.window.stateFile,
      "Keep FILE up to date with the scene, the visible widgets and where they are drawn, and the "
      "truck (windowed; for tools that drive the game from outside)");
  app.footer(
      "Tools:\n  haulyard prefs list | get KEY | set KEY int|float|text VALUE | delete-all "
      "[--data-dir DIR]\n  haulyard levels check [--truck N]   the autopilot drives every level\n"
      "  haulyard trucks table               every truck and upgrade driven: top speed, 0-20 mph, "
      "braking");

  // CLI11's parse of a vector takes the words from the back, so they must be passed last to first:
  // "--seed 5" goes in as "5", "--seed".
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    err << "haulyard: " << e.what() << "\n";
    return 2;
  }
  // --timing-parts includes the plain report, so code that looks only at `timing` sees it switched
  // on.
  a.window.timing = a.window.timing || a.window.timingParts;
  // Counts how often each option was written rather than comparing values, so a --width equal to
  // the default still counts as given. --screenshot is left out because CheckWindowArgs treats it
  // separately.
  bool windowOption = width->count() + height->count() + full->count() + timing->count() +
                          timingParts->count() + quality->count() + stateFile->count() >
                      0;
  if (std::string problem = CheckWindowArgs(a, windowOption); !problem.empty()) {
    err << "haulyard: " << problem << '\n';
    return 2;
  }
  return RunGame(a, out, err);
}

}  // namespace hy
