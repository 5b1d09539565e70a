#include "app/program.h"

#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/data_dir.h"
#include "app/headless_run.h"
#include "app/prefs_command.h"
#include "app/script.h"
#include "platform/core/game.h"
#include "platform/prefs/sqlite_pref_store.h"
#include "platform/services/services.h"
#include "scenes/scenes.h"

namespace hy {

namespace {

// Pulls "--data-dir DIR" (or "--data-dir=DIR") out of a tool subcommand's arguments.
bool TakeDataDir(std::vector<std::string>& args, std::filesystem::path& dir, std::ostream& err) {
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--data-dir") {
      if (i + 1 >= args.size()) {
        err << "haulyard: --data-dir needs a folder\n";
        return false;
      }
      dir = args[i + 1];
      args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
      return true;
    }
    if (args[i].rfind("--data-dir=", 0) == 0) {
      dir = args[i].substr(11);
      args.erase(args.begin() + static_cast<long>(i));
      return true;
    }
  }
  return true;
}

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
};

int RunGame(const GameArgs& a, std::ostream& out, std::ostream& err) {
  ScriptActions actions = BaseScriptActions();
  RunOptions run;
  run.scene = a.scene;
  run.frames = a.frames;
  run.seconds = a.seconds;
  run.dumpUi = a.dumpUi;
  if (!a.script.empty()) {
    std::ifstream in(a.script);
    if (!in) {
      err << "haulyard: cannot read script '" << a.script << "'\n";
      return 2;
    }
    std::string problem;
    run.script = ParseScript(in, actions, problem);
    if (!run.script) {
      err << "haulyard: " << a.script << ": " << problem << '\n';
      return 2;
    }
  }
  if (!a.headless) {
    // There is no window yet: show what the entry menu holds instead.
    err << "haulyard: this build has no window yet; running headless and listing the screen\n";
    run.dumpUi = true;
  }

  std::filesystem::path dataDir =
      a.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(a.dataDir);
  auto opened = SqlitePrefStore::Open(dataDir);
  for (auto& m : opened.messages)
    err << "haulyard: " << m << '\n';
  if (!opened.store) {
    err << "haulyard: " << opened.error << '\n';
    return 1;
  }

  Services services;
  GameOptions options;
  options.seed = a.seed;
  options.devKeys = a.devKeys;
  int code;
  {
    Game game(*opened.store, services, options);
    game.log().SetEcho(&err);
    RegisterScenes(game.scenes());
    code = RunHeadless(game, run, actions, out, err);
  }
  if (!opened.store->Close()) {
    err << "haulyard: could not save the game: " << opened.store->LastError() << '\n';
    if (code == 0) code = 1;
  }
  return code;
}

}  // namespace

int RunProgram(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
  std::vector<std::string> args = argsIn;
  if (!args.empty() && args[0] == "prefs") {
    args.erase(args.begin());
    std::filesystem::path dir = DefaultDataDir();
    if (!TakeDataDir(args, dir, err)) return 2;
    return RunPrefsCommand(args, dir, out, err);
  }

  CLI::App app{"Haulyard: drive your truck into the bay and hold it there."};
  app.name("haulyard");
  GameArgs a;
  app.add_option("--data-dir", a.dataDir,
                 "Folder of the saved game (default: the user's data folder)");
  app.add_option("--scene", a.scene, "Scene to open (default: giris, the entry menu)");
  app.add_flag("--headless", a.headless, "Run the frame loop without a window");
  auto* frames =
      app.add_option("--frames", a.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
  app.add_option("--seconds", a.seconds, "Stop after S seconds of play")
      ->check(CLI::NonNegativeNumber)
      ->excludes(frames);
  app.add_option("--script", a.script, "Play a script of timed actions and expectations");
  app.add_option("--seed", a.seed, "Seed of the game's random generator");
  app.add_flag("--dump-ui", a.dumpUi, "Print the visible interface at the end of the run");
  app.add_flag("--dev-keys", a.devKeys,
               "Enable the developer keys (H wipes the save, E adds coins)");
  app.footer(
      "Tools:\n  haulyard prefs list | get KEY | set KEY int|float|text VALUE | delete-all "
      "[--data-dir DIR]");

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
  return RunGame(a, out, err);
}

}  // namespace hy
