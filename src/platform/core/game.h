#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/game_time.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/input/input.h"

namespace hy {

class PadNavigator;
class PrefStore;
class Scene;
class Services;
struct RenderSettings;

using SceneBuilder = std::function<void(Scene&)>;

// Scene names and the builders that make them.
class SceneRegistry {
 public:
  void Register(const std::string& name, SceneBuilder builder) {
    builders_[name] = std::move(builder);
  }
  bool Has(const std::string& name) const { return builders_.count(name) != 0; }
  const SceneBuilder* Find(const std::string& name) const;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, SceneBuilder> builders_;
};

// Progress of a background scene load.
struct AsyncOperation {
  std::string sceneName;
  float progress = 0;
  bool isDone = false;
};

struct GameOptions {
  uint64_t seed = 1;
  bool devKeys = false;           // the developer keys that wipe the store or add coins
  float autosaveSeconds = 2;      // unsaved writes older than this are committed between frames
  bool touchControls = false;     // on-screen driving controls even where there is a keyboard
  bool autopilot = false;         // driving scenes start with the autopilot at the wheel
  std::filesystem::path dataDir;  // holds the device-storage folders; empty: no device storage
  // No window draws the scenes: components skip work whose only result is a picture (wheel
  // models, follow cameras, skid marks, lamp lenses). Nothing a rule reads depends on it.
  bool headless = false;
};

// The running game: clocks, input, the active scene and the frame loop that drives it.
class Game {
 public:
  Game(PrefStore& prefs, Services& services, GameOptions options = {});
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  GameTime& time() { return time_; }
  Input& input() { return input_; }
  Log& log() { return log_; }
  Random& random() { return random_; }
  PrefStore& prefs() { return *prefs_; }
  Services& services() { return *services_; }
  SceneRegistry& scenes() { return registry_; }
  RenderSettings& render() { return *render_; }
  // How a gamepad runs the interface: the focus it moves, or the driving it does.
  PadNavigator& pad() { return *pad_; }
  const GameOptions& options() const { return options_; }
  GameOptions& options() { return options_; }

  Scene* activeScene() const { return scene_.get(); }
  std::string activeSceneName() const;

  // Replaces the scene at the end of this frame. An unregistered name logs one error and
  // leaves the current scene running; the result says whether the load was accepted.
  bool LoadScene(const std::string& name);
  // Builds the scene in the background and replaces the current one once it is ready.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  // Builds and starts a scene right now, outside any frame (program start, tests).
  bool OpenScene(const std::string& name);

  // One whole frame, with `realSeconds` of real time since the previous one.
  void Frame(float realSeconds);
  // Runs frames at a fixed real step until `frames` have passed or the game quits.
  void RunFrames(int frames, float realSeconds = 1.0f / 60.0f);

  // Application pause and quit: both make the store durable.
  void SetPaused(bool paused);
  void Shutdown();
  bool quitRequested() const;

  // Front-end hook for frame step 6 (drawing). Headless mode leaves it empty.
  std::function<void()> onRender;
  // Called at the end of a frame in which a new scene went live.
  std::function<void(Scene&)> onSceneLoaded;

  // Commits unsaved store writes now; failures are logged, never thrown.
  void Persist();

 private:
  void LoadPending();
  void SwapScene(std::unique_ptr<Scene> next);
  std::unique_ptr<Scene> Build(const std::string& name);

  PrefStore* prefs_;
  Services* services_;
  GameOptions options_;
  GameTime time_;
  Input input_;
  Log log_;
  Random random_;
  SceneRegistry registry_;
  std::unique_ptr<RenderSettings> render_;
  std::unique_ptr<PadNavigator> pad_;
  std::unique_ptr<Scene> scene_;
  std::string pendingScene_;
  std::shared_ptr<AsyncOperation> pendingAsync_;
  std::unique_ptr<Scene> staged_;  // a background load that finished building
  double dirtySince_ = -1;
  bool shutDown_ = false;
  double fixedAccumulator_ = 0;
};

}  // namespace hy
