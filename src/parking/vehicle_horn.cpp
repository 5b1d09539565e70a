#include "parking/vehicle_horn.h"

#include <algorithm>

#include "parking/level_setup.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/prefs/pref_store.h"
#include "state/store_keys.h"

namespace hy {

void VehicleHorn::Start() {
  StartCoroutine(FindHornSource());
}

Routine VehicleHorn::FindHornSource() {
  co_await WaitForEndOfFrame();
  if (GameObject* o = scene().Find("HornSource")) hornSource = o->GetComponent<AudioSource>();
}

void VehicleHorn::HornOn() {
  AudioSource* source = hornSource.get();
  if (!source || source->isPlaying() || horn.empty()) return;
  // The horn fitted to the truck being driven, which a stored truck beyond the garage is not.
  int id = prefs().GetInt(keys::PerTruck(TruckInPlay(*this), "HornID"));
  // A stored horn beyond the list sounds the nearest one; the stored number stays as it is.
  id = std::clamp(id, 0, static_cast<int>(horn.size()) - 1);
  source->SetClip(horn[static_cast<size_t>(id)]);
  source->Play();
}

void VehicleHorn::HornOff() {
  AudioSource* source = hornSource.get();
  if (!source) return;
  source->SetClip(airBrake);
  source->Play();
}

}  // namespace hy
