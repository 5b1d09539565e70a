/*
 * Prepares a driving scene from stored choices: level, truck, paint, upgrades, cargo and settings.
 * The loaders work in Awake and clamp or reject stored indexes before using them on a table.
 * PlayedLevel and TruckInPlay then report what was really shown or placed, and fall back to the
 * raw stored number while no loader has an answer, so ask them after the loaders have run. The two
 * delayed reveals start in Start and wait two seconds.
 */
#include "parking/level_setup.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/core/game.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "state/counters.h"
#include "state/store_keys.h"
#include "vehicle/vehicle_controller.h"

namespace hy {

void LevelLoader::Awake() {
  for (auto& l : Levels)
    if (GameObject* o = l.get()) o->SetActive(false);
  if (Levels.empty()) return;
  // With 5 levels a stored 12 shows level 4 and a stored -1 shows level 0.
  size_t shown = NearestIndex(prefs().GetInt(keys::kTruckLevelID), Levels.size());
  shown_ = static_cast<int>(shown);
  if (GameObject* o = Levels[shown].get()) o->SetActive(true);
}

LevelInPlay PlayedLevel(const Component& from) {
  if (const LevelLoader* loader = from.scene().FindObjectOfType<LevelLoader>())
    if (loader->shown() >= 0) return {loader->shown(), static_cast<int>(loader->Levels.size())};
  return {from.prefs().GetInt(keys::kTruckLevelID), 0};
}

int StepLevel(int played, int by, int count) {
  // With 10 levels, a step of 1 from 9 gives 10 and is cut back to 9; a step of -1 from 0 is
  // raised to 0. A count of 0 leaves the upper end open.
  int to = std::max(0, SaturatingAdd(played, by));
  return count > 0 ? std::min(to, count - 1) : to;
}

void VehicleLoader::Awake() {
  if (Spawnyerler.empty() || Vehicle.empty()) return;
  // Drawn before the player check, so the random sequence advances even when the scene already has
  // a truck.
  int index = game().random().Range(0, static_cast<int>(Spawnyerler.size()));
  if (scene().FindWithTag("Player")) return;
  GameObject* spawn = Spawnyerler[static_cast<size_t>(index)].get();
  if (!spawn) return;
  size_t truck = NearestIndex(prefs().GetInt(keys::kTruckID), Vehicle.size());
  // Set before Instantiate, so TruckInPlay already names this truck if a component of the new
  // object asks while waking.
  placed_ = static_cast<int>(truck);
  scene().Instantiate(Vehicle[truck], spawn->transform.position(), spawn->transform.rotation());
}

int TruckInPlay(const Component& from) {
  for (const VehicleLoader* loader : from.scene().FindObjectsOfType<VehicleLoader>())
    if (loader->placed() >= 0) return loader->placed();
  return from.prefs().GetInt(keys::kTruckID);
}

void ColorLoader::Awake() {
  // Every colour the paint shop sells (its table has nine); a stored number outside the table
  // leaves the template's colour.
  int v = prefs().GetInt("TruckColor" + CarID);
  if (v >= 0 && static_cast<size_t>(v) < Colors.size() && mat)
    mat->color = Colors[static_cast<size_t>(v)];
}

void UpgradeLoader::Awake() {
  const std::string& name = scene().name();
  // Scenes with either word in their name keep the controller's own values.
  if (name.find("Garage") != std::string::npos || name.find("Menu") != std::string::npos) return;
  truck = GetComponent<VehicleController2017>();
  VehicleController2017* t = truck.get();
  if (!t) return;
  std::string T = std::to_string(carID >= 0 ? carID : TruckInPlay(*this));
  // An empty table leaves the matching controller value alone; otherwise the stored level picks an
  // entry, limited to the table's ends.
  if (!enginePower.empty())
    t->enginePower = enginePower[NearestIndex(prefs().GetInt("Engine" + T), enginePower.size())];
  if (!maxSpeed.empty())
    t->maxSpeed = maxSpeed[NearestIndex(prefs().GetInt("Speed" + T), maxSpeed.size())];
  if (!brakeUpgrade.empty())
    t->brakePower = brakeUpgrade[NearestIndex(prefs().GetInt("Brake" + T), brakeUpgrade.size())];
}

void geciktirpark::Start() {
  StartCoroutine(Reveal());
}

Routine geciktirpark::Reveal() {
  int index =
      Spawnyerler.empty() ? 0 : game().random().Range(0, static_cast<int>(Spawnyerler.size()));
  co_await WaitForSeconds(2);
  if (GameObject* place = parkyer.get()) place->SetActive(true);
  // The parking place is shown even without spawn points; only moving the vehicle needs one.
  if (Spawnyerler.empty()) co_return;
  GameObject* spot = Spawnyerler[static_cast<size_t>(index)].get();
  GameObject* vehicle = Vehicle.get();
  if (spot && vehicle) {
    vehicle->transform.SetPosition(spot->transform.position());
    vehicle->transform.SetRotation(spot->transform.rotation());
  }
}

void gecikme::Start() {
  StartCoroutine(Reveal());
}

Routine gecikme::Reveal() {
  co_await WaitForSeconds(2);
  Ref<GameObject>* cargo[] = {&bir, &iki, &uc, &dort};
  int choice = prefs().GetInt("kargo");
  // Choices 1 to 4 map to entries 0 to 3; other values show no cargo.
  if (choice >= 1 && choice <= 4)
    if (GameObject* o = cargo[choice - 1]->get()) o->SetActive(true);
}

void SettingsLoader::Awake() {
  if (AudioSource* ambient = AmbiantSound.get()) {
    if (prefs().GetInt("AmbientSound") == keys::kYes)
      ambient->Play();
    else
      ambient->Stop();
  }
  // A camera wired in the scene wins; the tag is searched only when none is set.
  if (!mainCamera)
    if (GameObject* o = scene().FindWithTag("MainCamera")) mainCamera = o->GetComponent<Camera>();
  if (Camera* cam = mainCamera.get()) {
    cam->sunShafts = prefs().GetInt("Shaft") == keys::kYes;
    cam->bloom = prefs().GetInt("amplifyColor") == keys::kYes;
  }
}

}  // namespace hy
