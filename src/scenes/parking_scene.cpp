#include "scenes/parking_scene.h"

#include "parking/level_setup.h"
#include "parking/result_screens.h"
#include "parking/vehicle_horn.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "platform/core/game.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "scenes/ad_kit.h"
#include "scenes/driving_kit.h"
#include "scenes/menu_panels.h"
#include "scenes/parking_level.h"
#include "scenes/parking_lot.h"
#include "scenes/ui_kit.h"
#include "state/store_keys.h"
#include "state/t_money.h"
#include "vehicle/autopilot.h"
#include "vehicle/camera_manager.h"
#include "vehicle/input_system.h"

namespace hy {

void BuildParking(Scene& scene) {
  const auto& levels = ShippedLevels();
  const auto& trucks = ShippedTrucks();
  PrefStore& prefs = scene.game().prefs();
  // Shown and driven: the stored level and truck, or the nearest that exists.
  size_t shown = NearestIndex(prefs.GetInt(keys::kTruckLevelID), levels.size());
  const TruckSpec& truck = trucks[NearestIndex(prefs.GetInt(keys::kTruckID), trucks.size())];

  // The loader comes first: its activation of the level wakes the level's manager and truck
  // before anything else of the scene starts.
  auto* loader = scene.CreateObject("LevelLoader")->AddComponent<LevelLoader>();

  // Each level brings its own lot; the grass runs on past its walls.
  BuildOutdoors(scene, {0, 0}, false);  // the lot lays its asphalt and the grass round it
  GameObject* chase = BuildChaseCamera(scene, levels[shown].spawns.front().position());
  (void)chase;
  BuildTopCamera(scene, levels[shown].spawns.front().position());
  BuildHornSource(scene);

  GameObject* controlsObject = BuildDrivingControls(scene, {"ChaseCamera", "TopCamera"});
  ParkingControls controls = AttachParkingControls(*controlsObject);
  ParkingHud hud = BuildParkingHud(scene, controls, {"CHASE VIEW", "TOP VIEW"});
  // Interstitials only at the breaks: the finish and failure screens' ways on, and the pause
  // menu's way back to the garage; never while the truck can be driven.
  Adverts adverts = MakeAdverts(scene);
  for (const Ref<GameObject>& screen : {hud.finishMenu, hud.failedMenu})
    if (GameObject* o = screen.get())
      for (Button* b : o->GetComponentsInChildren<Button>(true))
        if (b->gameObject().name != "surever") AddAdBreak(b, adverts.breaks);
  if (GameObject* pause = hud.pauseMenu.get())
    for (Button* b : pause->GetComponentsInChildren<Button>(true))
      if (b->gameObject().name == "Exit") AddAdBreak(b, adverts.breaks);
  if (Text* name = hud.levelName.get())
    name->text = "LEVEL " + std::to_string(shown + 1) + "  " + levels[shown].name;
  if (Text* objective = hud.objective.get())
    objective->text = ObjectiveLine(levels[shown], static_cast<int>(shown));

  // The wallet pays the fees of the obstacles.
  GameObject* walletObject = scene.CreateObject("Wallet");
  walletObject->AddComponent<AudioSource>()->playOnAwake = false;
  walletObject->AddComponent<T_Money>();

  GameObject* settingsObject = scene.CreateObject("SettingsLoader");
  auto* ambience = settingsObject->AddComponent<AudioSource>();
  ambience->SetClip(synth::Ambience());
  ambience->loop = true;
  ambience->playOnAwake = false;
  ambience->volume = 0.4f;
  settingsObject->AddComponent<SettingsLoader>()->AmbiantSound = ambience;

  // Settings from the pause menu, the phone-style menu and the mirror.
  if (GameObject* pause = hud.pauseMenu.get()) {
    // The button first, so the panel it opens lies over it; it takes the last row of the pause
    // card, under GARAGE.
    Button* open = MakeButton(scene, pause->transform, "OpenSettings", "SETTINGS",
                              {{0.5f, 0.5f}, {0, -190}, {320, 70}}, nullptr, palette::kButtonQuiet);
    GameObject* settings = BuildSettingsPanel(scene, pause->transform, ambience);
    open->onClick.AddListener([p = Ref<GameObject>(settings)] {
      if (GameObject* o = p.get()) o->SetActive(true);
    });
  }
  GameObject* phone = MakeCanvas(scene, "PhoneCanvas", 5);
  // Below the advert banner with the rest of the HUD, in the gap the HUD leaves under its hits.
  Transform& phoneRoot = MakeSafeRoot(scene, phone);
  BuildPhoneMenu(scene, phoneRoot, phoneRoot);

  auto* pilot = scene.CreateObject("Autopilot")->AddComponent<Autopilot>();
  for (const PathLeg& leg : levels[shown].path)
    pilot->route.push_back({leg.reverse, leg.points, leg.speedMph});

  for (size_t i = 0; i < levels.size(); ++i)
    loader->Levels.push_back(BuildParkingLevel(scene, levels[i], static_cast<int>(i), truck, hud));
  // Only the level on show is ever woken in this scene (the next one comes with a reload), so
  // only it gets its lot built.
  BuildParkingLot(scene, loader->Levels[shown]->transform, levels[shown], static_cast<int>(shown));
}

}  // namespace hy
