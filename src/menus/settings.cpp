/*
 * Applies and stores the player's settings, and runs the small mirror, garage, controls and
 * phone-menu components. In Settings, enabling the panel fills its controls from the store; a
 * changed switch waits for the end of the frame, writes its key, and then acts on the camera or
 * ambient sound held by the scene's SettingsLoader. A quality choice goes to the store and the
 * renderer together, while a resolution choice is only stored here. The quality buttons of ayar
 * change the renderer without storing, so ApplyStoredQuality does not bring their level back.
 */
#include "menus/settings.h"

#include <ctime>

#include "parking/level_setup.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game.h"
#include "platform/core/scene.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/camera.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "state/store_keys.h"

namespace hy {

namespace {
// A reference that is not set counts as off, so the save routines store 0 for it.
bool IsOn(const Ref<Toggle>& t) {
  return t && t->isOn();
}
}  // namespace

const std::vector<ScreenResolution>& Settings::Resolutions() {
  static const std::vector<ScreenResolution> list = {{900, 506}, {1280, 720}, {1920, 1080}};
  return list;
}

int Settings::ResolutionIndexOf(int height) {
  const auto& list = Resolutions();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].height == height) return static_cast<int>(i);
  return 0;
}

// Each opening of the panel shows the store afresh, whatever the quality buttons did since.
void Settings::OnEnable() {
  PrefStore& p = prefs();
  // Set as a player would: the change notifications run, as the scene's listeners expect.
  if (Toggle* t = AmbientSound.get()) t->SetIsOn(p.GetInt("AmbientSound") == keys::kYes);
  if (Toggle* t = Shaft.get()) t->SetIsOn(p.GetInt("Shaft") == keys::kYes);
  if (Toggle* t = amplifyColor.get()) t->SetIsOn(p.GetInt("amplifyColor") == keys::kYes);
  if (Dropdown* d = qualityDrop.get()) {
    // Nothing chosen yet: the list shows the level the game runs at, and opening the panel
    // stores nothing.
    if (p.HasKey("Quality"))
      d->SetValue(p.GetInt("Quality"));
    else
      d->SetValueWithoutNotify(game().render().qualityLevel);
  }
  // The store holds a height, not an index: 1080 selects entry 2, and a height missing from the
  // list selects entry 0.
  if (Dropdown* d = resolutionDrop.get()) d->SetValue(ResolutionIndexOf(p.GetInt("Resolution")));
}

// Static and handed the game, so it needs no settings panel in the scene.
void Settings::ApplyStoredQuality(Game& game) {
  if (game.prefs().HasKey("Quality"))
    game.render().SetQualityLevel(game.prefs().GetInt("Quality"), true);
}

// Searched for on each call. A scene without a SettingsLoader gives null, and the callers then
// keep the stored choice without applying it.
SettingsLoader* Settings::Applier() const {
  return scene().FindObjectOfType<SettingsLoader>();
}

void Settings::Set_AmbientSound() {
  StartCoroutine(SaveAmbientSound());
}
void Settings::Set_Shaft() {
  StartCoroutine(SaveSwitch("Shaft", Shaft));
}
void Settings::Set_AmplifyColor() {
  StartCoroutine(SaveSwitch("amplifyColor", amplifyColor));
}

// The toggle's own listener runs before its new state settles; the end of the frame is after.
Routine Settings::SaveAmbientSound() {
  co_await WaitForEndOfFrame();
  // Read once after the wait, so the stored value and the sound's play or stop below agree.
  bool on = IsOn(AmbientSound);
  prefs().SetInt("AmbientSound", on ? keys::kYes : 0);
  if (SettingsLoader* applier = Applier())
    if (AudioSource* s = applier->AmbiantSound.get()) {
      if (on)
        s->Play();
      else
        s->Stop();
    }
}

// The parameters have to last across the wait: key is a bare pointer, which the string literals
// passed by the callers satisfy, and toggle is taken by value so the coroutine holds its own copy.
Routine Settings::SaveSwitch(const char* key, Ref<Toggle> toggle) {
  co_await WaitForEndOfFrame();
  prefs().SetInt(key, IsOn(toggle) ? keys::kYes : 0);
  UpdateSettings();
}

// Reads both effects back from the store rather than from the toggles, so SaveSwitch must write
// its key before calling this.
void Settings::UpdateSettings() {
  SettingsLoader* applier = Applier();
  Camera* cam = applier ? applier->mainCamera.get() : nullptr;
  if (!cam) return;
  cam->sunShafts = prefs().GetInt("Shaft") == keys::kYes;
  cam->bloom = prefs().GetInt("amplifyColor") == keys::kYes;
}

void Settings::SetQualityLevel() {
  int index = qualityDrop ? qualityDrop->value() : 0;
  prefs().SetInt("Quality", index);
  game().render().SetQualityLevel(index, false);
}

void Settings::SetResolution() {
  int index = resolutionDrop ? resolutionDrop->value() : 0;
  const auto& list = Resolutions();
  // The cast turns a negative index into a huge number, so -1 fails the bounds test just as 3
  // does; either falls back to entry 0 and stores 506.
  prefs().SetInt("Resolution", list[static_cast<size_t>(index) < list.size() ? index : 0].height);
}

void ayar::yuksek() {
  game().render().SetQualityLevel(2, true);
}
void ayar::med() {
  game().render().SetQualityLevel(1, true);
}
void ayar::low() {
  game().render().SetQualityLevel(0, true);
}

void ayar::delete_() {
  prefs().DeleteAll();
}

// Both sources are set on each frame, so a volume given to either of them elsewhere lasts only
// until the next Update.
void ayar::Update() {
  if (AudioSource* s = muzik.get()) s->volume = musicvolume;
  if (AudioSource* s = muzik2.get()) s->volume = musicvolume;
}

void dikiz::Awake() {
  guncelle();
}

void dikiz::guncelle() {
  StartCoroutine(LookUp());
}

Routine dikiz::LookUp() {
  co_await WaitForSeconds(kLookUpDelay);
  // A reference already held is kept, so calling guncelle again searches only while there is none.
  // Until one is found, ac and kapat do nothing.
  if (!respawns) respawns = scene().FindWithTag("dikiz");
}

void dikiz::ac() {
  if (GameObject* o = respawns.get()) o->SetActive(true);
}

void dikiz::kapat() {
  if (GameObject* o = respawns.get()) o->SetActive(false);
}

// The same id goes under both keys; changing only one would leave them disagreeing about the
// chosen controls.
void ControllSelection::SelectControl(int id) {
  prefs().SetInt("Controll", id);
  prefs().SetInt("ControlType", id);
}

void ControllSelection::SetFalse(GameObject* target) {
  if (target) target->SetActive(false);
}

void GarageSettings::Awake() {
  // A substring match that respects case: with "Garage", a scene named "Garage2" hides the parent
  // and one named "garage" shows it.
  if (GameObject* o = cameraParent.get())
    o->SetActive(scene().name().find(garageSceneName) == std::string::npos);
}

void PhoneMenu::SetTrue(GameObject* target) {
  if (target) target->SetActive(true);
}
void PhoneMenu::SetFalse(GameObject* target) {
  if (target) target->SetActive(false);
}
void PhoneMenu::ToggleObject(GameObject* target) {
  if (target) target->SetActive(!target->activeSelf());
}
void PhoneMenu::LoadLevel(const std::string& name) {
  game().LoadScene(name);
}

std::string PhoneTime::ClockText(int hour, int minute) {
  return std::to_string(hour) + " : " + std::to_string(minute);
}

void PhoneTime::Update() {
  std::time_t now = std::chrono::system_clock::to_time_t(deviceClock());
  std::tm local{};
  localtime_r(&now, &local);
  if (Text* t = timeTXT.get()) t->text = ClockText(local.tm_hour, local.tm_min);
  if (Text* t = dateTXT.get()) {
    char buf[32];
    // Only day, month and year come from the clock; the zeros are literal text and stay the same
    // at any hour. A four-digit year gives 19 characters, which fits the buffer with its
    // terminator.
    std::strftime(buf, sizeof buf, "%d/%m/%Y 00:00:00", &local);
    t->text = buf;
  }
}

}  // namespace hy
