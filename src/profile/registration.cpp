/*
 * Runs the player's form on top of the preference store. Start launches a coroutine that either
 * heads for the garage or hides the skip button, then fills the fields from the store and picks an
 * avatar, built-in or from the device folder. SubmitPlayer checks the fields, stores them and
 * loads the garage. The "StartMenu" flag links visits: LoadLevel sets it, and the next Start reads
 * it.
 */
#include "profile/registration.h"

#include <charconv>

#include "platform/core/game.h"
#include "platform/core/scene.h"
#include "platform/prefs/pref_store.h"
#include "platform/services/services.h"
#include "platform/storage/device_storage.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "profile/picture_fetch.h"
#include "profile/profile_texts.h"
#include "state/store_keys.h"

namespace hy {

std::optional<int> Submit::ParseAge(const std::string& text) {
  int value = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto r = std::from_chars(begin, end, value);
  // from_chars stops at the first character it cannot use, so the end pointer must be checked too:
  // "12a" yields 12 but stops at the "a" and is refused.
  if (text.empty() || r.ec != std::errc() || r.ptr != end) return std::nullopt;
  return value;
}

void Submit::Awake() {
  if (InputField* f = nameInput.get()) f->SetCharacterLimit(kNameCharacters);
}

void Submit::Start() {
  StartCoroutine(Activate());
}

Routine Submit::Activate() {
  PrefStore& p = prefs();
  if (p.GetInt("StartMenu") == keys::kYes)
    LoadLevel(garageSceneName);
  else
    SetFalse(skipButton.get());
  if (InputField* f = nameInput.get()) f->SetText(p.GetString("PlayerName"));
  if (InputField* f = ageInput.get()) f->SetText(std::to_string(p.GetInt("PlayerAge")));
  if (Dropdown* d = truckInput.get()) d->SetValue(p.GetInt("PlayerTruck"));
  int avatar = p.GetInt("AvatarID");
  // Zero leads to the device folder; any other stored value, even a negative one, shows a built-in
  // avatar and fetches nothing.
  if (avatar != 0) {
    ShowBuiltIn(avatar);
    co_await WaitForEndOfFrame();
    co_return;
  }
  DeviceStorage storage(game().options().dataDir);
  if (!storage.DirectoryExists(avatarPath)) storage.CreateDirectory(avatarPath);
  std::vector<std::string> files = storage.GetFiles(avatarPath);
  if (files.empty()) {
    co_await WaitForEndOfFrame();
    co_return;
  }
  co_await FetchPicture(this, files.front(), &fetched_);
  // A fetched picture goes on every avatar image, whereas ShowBuiltIn changes only the first.
  if (fetched_)
    for (auto& element : avatarImage)
      if (Image* img = element.get()) img->texture = fetched_;
  co_await WaitForEndOfFrame();
}

void Submit::SubmitPlayer() {
  const std::string name = nameInput ? nameInput->text() : std::string();
  const std::string ageText = ageInput ? ageInput->text() : std::string();
  std::optional<int> age = ParseAge(ageText);
  // An age that is not a whole number, or does not fit, counts as not filled in.
  if (name.empty() || !age || *age == 0) {
    if (Text* t = statusTXT.get()) {
      t->gameObject().SetActive(true);
      t->text = kIncomplete;
    }
    return;
  }
  PrefStore& p = prefs();
  p.SetString("PlayerName", name);
  p.SetInt("PlayerAge", *age);
  p.SetInt("PlayerTruck", truckInput ? truckInput->value() : 0);
  p.SetInt("StartMenu", keys::kYes);
  LoadLevel(garageSceneName);
}

// The choice enters the store at once, without waiting for SubmitPlayer.
void Submit::SelectAvatar(int index) {
  prefs().SetInt("AvatarID", index);
  ShowBuiltIn(prefs().GetInt("AvatarID"));
}

void Submit::ShowBuiltIn(int index) {
  // A stored index outside the built-in set shows the nearest one; the store keeps its value.
  if (avatars.empty() || avatarImage.empty()) return;
  // With four avatars, 9 gives 3 and -2 gives 0. Negatives are caught before the cast, which would
  // turn them into huge values and pick the last avatar.
  size_t i = index < 0 ? 0 : std::min(static_cast<size_t>(index), avatars.size() - 1);
  if (Image* img = avatarImage.front().get()) img->texture = avatars[i];
}

// Setting the flag here means that leaving by this route counts as done even when no field was
// submitted.
void Submit::LoadLevel(const std::string& name) {
  prefs().SetInt("StartMenu", keys::kYes);
  SetTrue(Loading.get());
  game().LoadSceneAsync(name);
}

void Submit::Exit() {
  game().services().Quit();
}

void Submit::OpenURL(const std::string& val) {
  game().services().OpenURL(val);
}

void Submit::SetTrue(GameObject* target) {
  if (target) target->SetActive(true);
}

void Submit::SetFalse(GameObject* target) {
  if (target) target->SetActive(false);
}

void Submit::ToggleObject(GameObject* target) {
  if (target) target->SetActive(!target->activeSelf());
}

}  // namespace hy
