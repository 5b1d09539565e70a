#include "parking/result_screens.h"

#include <algorithm>

#include "parking/level_setup.h"
#include "parking/parking_manager.h"
#include "platform/core/game.h"
#include "platform/core/scene.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/render_settings.h"
#include "platform/ui/text.h"
#include "state/counters.h"
#include "state/store_keys.h"
#include "vehicle/input_system.h"

namespace hy {

void Success::Start() {
  StartCoroutine(FindManager());
}

Routine Success::FindManager() {
  co_await WaitForEndOfFrame();
  if (GameObject* o = scene().FindWithTag("Manager")) manager = o->GetComponent<ParkingManager>();
}

void Success::ShiftLevels(int by) {
  PrefStore& p = prefs();
  LevelInPlay level = PlayedLevel(*this);
  int to = StepLevel(level.index, by, level.count);
  p.SetInt(keys::kTruckLevelID, to);
  // The unlocked count moves with the level, but not where the level cannot (NEXT on the last
  // level replays it), never past the levels that exist, and never closes level 0.
  if (to != level.index) {
    int64_t num = p.GetInt(keys::kTruckLevelNum);
    int64_t wanted = num + by;
    if (by > 0 && level.count > 0) wanted = std::min(wanted, std::max<int64_t>(num, level.count));
    if (by < 0) wanted = std::max(wanted, std::min<int64_t>(num, 1));
    AddToStored(p, keys::kTruckLevelNum, wanted - num);
  }
  game().LoadScene(scene().name());
  Log("levelsuan" + std::to_string(p.GetInt(keys::kTruckLevelNum)));
}

void Success::Continue() {
  ShiftLevels(1);
}
void Success::Continueson() {
  ShiftLevels(-10);
}

void Success::Retry() {
  if (Text* t = LoadingTXT.get()) t->text = "Loading...";
  game().LoadScene(scene().name());
}

void Success::GARAJ() {
  game().LoadScene("garaj");
}
void Success::giris() {
  game().LoadScene("giris");
}
void Success::Exit() {
  game().LoadScene("giris");
}

void Success::ActiveHelper() {
  if (ParkingManager* m = manager.get())
    if (GameObject* help = m->Helper.get()) help->SetActive(!help->activeSelf());
}

void Success::highs() {
  game().render().SetQualityLevel(2);
}
void Success::med() {
  game().render().SetQualityLevel(1);
}
void Success::low() {
  game().render().SetQualityLevel(0);
}

bool PauseMen::KeyboardControls() const {
  auto* inputs = GetComponent<InputSystem>();
  // The controls choose their type from the device; before they have, the device decides.
  InputType type = inputs ? inputs->controllType : InputSystem::ChooseControlType(game());
  return type == InputType::Keyboard;
}

void PauseMen::Awake() {
  // The control type is settled by the device at once, so the touch controls can be hidden
  // before the first frame is drawn.
  if (InputSystem::ChooseControlType(game()) == InputType::Keyboard)
    if (GameObject* touch = mobileControlls.get()) touch->SetActive(false);
  if (GameObject* fade = startFade.get()) fade->SetActive(true);
}

void PauseMen::Start() {
  StartCoroutine(StartFade());
}

Routine PauseMen::StartFade() {
  game().time().timeScale = 1;
  co_await WaitForSeconds(fadeTime);
  EndFade();
}

void PauseMen::EndFade() {
  if (GameObject* fade = startFade.get()) fade->SetActive(false);
  started = true;
}

bool PauseMen::ControlTouched() const {
  // The autopilot drives with the player's keys, but it is not the player getting ready.
  if (game().options().autopilot) return false;
  const Input& in = input();
  for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right, Key::W, Key::A, Key::S, Key::D,
                Key::Space, Key::R, Key::H, Key::C})
    if (in.GetKeyDown(k)) return true;
  // The stick and triggers arrive as axes.
  if (in.GetAxisRaw("Vertical") != 0 || in.GetAxisRaw("Horizontal") != 0) return true;
  if (in.GetMouseButtonDown(0)) return true;
  for (const Touch& t : in.touches())
    if (t.phase == TouchPhase::Began) return true;
  return false;
}

void PauseMen::Update() {
  // Escape is no driving control: pausing still waits for the fade to end.
  if (!started && endFadeOnControl && ControlTouched()) {
    EndFade();
    return;
  }
  if (input().GetKeyDown(Key::Escape) && started) Pause();
}

void PauseMen::Pause() {
  if (!started) return;
  if (GameObject* menu = PauseMenu.get()) menu->SetActive(true);
  game().time().timeScale = 0;
}

void PauseMen::Resume() {
  if (!KeyboardControls())
    if (GameObject* touch = mobileControlls.get()) touch->SetActive(true);
  if (GameObject* menu = PauseMenu.get()) menu->SetActive(false);
  game().time().timeScale = 1;
}

void PauseMen::Retry() {
  if (Text* t = LoadingText.get()) t->text = "Please Wait...";
  if (GameObject* menu = PauseMenu.get()) menu->SetActive(false);
  game().time().timeScale = 1;
  game().LoadScene(scene().name());
}

void PauseMen::Exit() {
  if (Text* t = LoadingText.get()) {
    t->gameObject().SetActive(true);
    t->text = "Please Wait...";
  }
  game().time().timeScale = 1;
  game().LoadScene(garageName);
}

void PauseMen::SetTrue(GameObject* target) {
  if (target) target->SetActive(true);
}
void PauseMen::SetFalse(GameObject* target) {
  if (target) target->SetActive(false);
}

}  // namespace hy
