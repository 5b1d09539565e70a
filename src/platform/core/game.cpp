#include "platform/core/game.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/render_settings.h"
#include "platform/services/services.h"
#include "platform/ui/back_button.h"
#include "platform/ui/pad_navigation.h"

namespace hy {

const SceneBuilder* SceneRegistry::Find(const std::string& name) const {
  auto it = builders_.find(name);
  return it == builders_.end() ? nullptr : &it->second;
}

std::vector<std::string> SceneRegistry::names() const {
  std::vector<std::string> out;
  for (auto& [name, builder] : builders_)
    out.push_back(name);
  return out;
}

Game::Game(PrefStore& prefs, Services& services, GameOptions options)
    : prefs_(&prefs),
      services_(&services),
      options_(options),
      random_(options.seed),
      render_(std::make_unique<RenderSettings>()),
      pad_(std::make_unique<PadNavigator>()) {
  services_->Attach(this);
}

Game::~Game() {
  Shutdown();
  services_->Attach(nullptr);
}

std::string Game::activeSceneName() const {
  return scene_ ? scene_->name() : std::string();
}

bool Game::LoadScene(const std::string& name) {
  if (!registry_.Has(name)) {
    log_.Error("cannot load scene '" + name +
               "': no scene of that name is registered; staying in '" + activeSceneName() + "'");
    return false;
  }
  pendingScene_ = name;
  return true;
}

std::shared_ptr<AsyncOperation> Game::LoadSceneAsync(const std::string& name) {
  if (!LoadScene(name)) return nullptr;
  pendingScene_.clear();
  pendingAsync_ = std::make_shared<AsyncOperation>();
  pendingAsync_->sceneName = name;
  staged_.reset();
  return pendingAsync_;
}

bool Game::OpenScene(const std::string& name) {
  if (!registry_.Has(name)) {
    log_.Error("cannot open scene '" + name + "': no scene of that name is registered");
    return false;
  }
  SwapScene(Build(name));
  return true;
}

std::unique_ptr<Scene> Game::Build(const std::string& name) {
  auto scene = std::make_unique<Scene>(*this, name);
  (*registry_.Find(name))(*scene);
  return scene;
}

void Game::SwapScene(std::unique_ptr<Scene> next) {
  // A scene load is one of the store's save points.
  Persist();
  scene_.reset();  // the old scene's OnDisable and OnDestroy run before the new scene wakes
  scene_ = std::move(next);
  fixedAccumulator_ = 0;
  scene_->GoLive();
  if (onSceneLoaded) onSceneLoaded(*scene_);
}

void Game::Frame(float realSeconds) {
  if (shutDown_) return;
  realSeconds = std::max(0.0f, realSeconds);
  time_.unscaledDeltaTime = realSeconds;
  time_.unscaledTime += realSeconds;
  float frameDelta = std::min(realSeconds, time_.maximumDeltaTime) * time_.timeScale;
  time_.deltaTime = frameDelta;
  time_.timeD += frameDelta;
  time_.time = static_cast<float>(time_.timeD);
  ++time_.frameCount;

  // 1. Input.
  input_.Sample(realSeconds);
  if (!scene_) return;
  // A pad runs the menus or drives; until one has been used there is nothing to do.
  if (input_.padSeen()) pad_->Step(*this);
  // The back key backs out of the frontmost panel that has a way back.
  if (input_.backPressed()) PressBackButton(*scene_, render_->resolution.size());

  // 2. Fixed steps.
  fixedAccumulator_ += frameDelta;
  const double step = time_.fixedDeltaTime;
  while (step > 0 && fixedAccumulator_ >= step - 1e-9) {
    fixedAccumulator_ -= step;
    time_.fixedTime += step;
    time_.inFixedStep = true;
    time_.deltaTime = time_.fixedDeltaTime;
    scene_->RunFixedUpdate();
    scene_->StepSystems(time_.fixedDeltaTime);
    time_.inFixedStep = false;
  }
  time_.deltaTime = frameDelta;

  // 3. Start, then Update.
  scene_->RunUpdate();
  // 4. Routines waiting for the next frame, for game seconds, for a condition or a load.
  scene_->routines().ResumeFrameWaits();
  // The outside services' timers and screens: their notifications arrive here.
  services_->Frame();
  // 5.
  scene_->RunLateUpdate();
  // 6. Drawing.
  if (onRender) onRender();
  // 7.
  scene_->routines().ResumeEndOfFrame();
  // 8. Destruction, then a pending scene load.
  scene_->FlushDestroyed();

  if (!pendingScene_.empty() || pendingAsync_) [[unlikely]]
    LoadPending();

  // The store's own persistence: unsaved writes are committed a short while later, always
  // between frames, so the writes of one game action land together.
  if (prefs_->HasUnsavedChanges()) {
    if (dirtySince_ < 0)
      dirtySince_ = time_.unscaledTime;
    else if (time_.unscaledTime - dirtySince_ >= options_.autosaveSeconds)
      Persist();
  } else {
    dirtySince_ = -1;
  }
}

// Out of the frame's way: most frames load nothing.
[[gnu::noinline]] void Game::LoadPending() {
  if (!pendingScene_.empty()) {
    std::string name = std::exchange(pendingScene_, {});
    pendingAsync_.reset();
    staged_.reset();
    SwapScene(Build(name));
  } else if (pendingAsync_) {
    if (!staged_) {
      staged_ = Build(pendingAsync_->sceneName);
      pendingAsync_->progress = 0.9f;
    } else {
      auto op = std::exchange(pendingAsync_, nullptr);
      SwapScene(std::move(staged_));
      op->progress = 1.0f;
      op->isDone = true;
    }
  }
}

void Game::RunFrames(int frames, float realSeconds) {
  for (int i = 0; i < frames && !quitRequested(); ++i)
    Frame(realSeconds);
}

void Game::Persist() {
  dirtySince_ = -1;
  if (!prefs_->HasUnsavedChanges()) return;
  if (!prefs_->Save())
    log_.Error("could not save the game (" + prefs_->LastError() + "); will try again");
}

void Game::SetPaused(bool paused) {
  if (scene_) scene_->BroadcastPause(paused);
  if (paused) Persist();
}

void Game::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  if (scene_) scene_->BroadcastQuit();
  Persist();
  staged_.reset();
  scene_.reset();
  Persist();
}

bool Game::quitRequested() const {
  return services_->quitRequested();
}

}  // namespace hy
