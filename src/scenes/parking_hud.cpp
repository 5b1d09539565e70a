#include "scenes/parking_hud.h"

#include "parking/parking_manager.h"
#include "parking/result_screens.h"
#include "parking/vehicle_horn.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/ad_kit.h"
#include "scenes/hold_action.h"
#include "scenes/proximity_hud.h"
#include "scenes/ui_kit.h"
#include "vehicle/camera_manager.h"
#include "vehicle/input_system.h"
#include "vehicle/steering_wheel.h"

namespace hy {

namespace {

HoldAction* MakeHold(Scene& s, Transform& parent, const std::string& name,
                     const std::string& caption, const Place& place, Color color) {
  GameObject* o = MakePanel(s, parent, name, place, color);
  MakeLabel(s, o->transform, name + "Label", caption, {{0.5f, 0.5f}, {}, place.size}, 26,
            TextAnchor::MiddleCenter, palette::kLabel);
  return o->AddComponent<HoldAction>();
}

}  // namespace

ParkingHud BuildParkingHud(Scene& s, ParkingControls& c) {
  ParkingHud hud;
  GameObject* canvas = MakeCanvas(s, "HUD");
  Transform& root = MakeSafeRoot(s, canvas);

  // Top left: hits.
  GameObject* hitsPanel =
      MakePanel(s, root, "HitsPanel", {{0, 1}, {20, -20}, {250, 70}}, palette::kPanel);
  MakeLabel(s, hitsPanel->transform, "HitsCaption", "HITS", {{0, 0.5f}, {14, 0}, {90, 50}}, 26,
            TextAnchor::MiddleLeft);
  hud.hitCount =
      MakeLabel(s, hitsPanel->transform, "CollistionCountText", "0",
                {{0, 0.5f}, {100, 0}, {50, 50}}, 34, TextAnchor::MiddleCenter, palette::kCoin);
  const char* hitNames[] = {"bir", "iki", "uc", "dort"};
  for (int i = 0; i < 4; ++i) {
    GameObject* mark = MakePanel(s, hitsPanel->transform, hitNames[i],
                                 {{0, 0.5f}, {155.0f + i * 22.0f, 0}, {18, 40}},
                                 i < 3 ? Color{1, 0.7f, 0.1f, 1} : Color{0.9f, 0.1f, 0.1f, 1});
    mark->SetActive(false);
    hud.hits[i] = mark;
  }
  hud.levelName = MakeLabel(s, root, "LevelName", "", {{0.5f, 1}, {0, -20}, {700, 44}}, 30);
  BuildProximityBar(s, root);

  // Time limit, under the level name.
  GameObject* clockPanel =
      MakePanel(s, root, "TimeDownMenu", {{0.5f, 1}, {0, -70}, {200, 60}}, palette::kPanel);
  hud.clock = MakeLabel(s, clockPanel->transform, "ClockText", "", {{0.5f, 0.5f}, {}, {190, 56}},
                        36, TextAnchor::MiddleCenter, palette::kCoin);
  clockPanel->SetActive(false);
  hud.clockPanel = clockPanel;

  // The hold countdown, in the middle.
  GameObject* countdown = MakePanel(s, root, "TimerCountMen", {{0.5f, 0.5f}, {0, 120}, {160, 160}},
                                    {0, 0.55f, 0.2f, 0.85f});
  hud.countdown =
      MakeLabel(s, countdown->transform, "CountDownText", "3", {{0.5f, 0.5f}, {}, {150, 150}}, 110);
  countdown->SetActive(false);
  hud.countdownPanel = countdown;

  // Top right: pause, help, camera.
  MakeButton(s, root, "Pause", "II", {{1, 1}, {-20, -20}, {80, 80}},
             ButtonAction(c.pause, [](PauseMen& p) { p.Pause(); }), palette::kButtonQuiet);
  MakeButton(s, root, "ActiveHelper", "?", {{1, 1}, {-110, -20}, {80, 80}},
             ButtonAction(c.results, [](Success& r) { r.ActiveHelper(); }), palette::kButtonQuiet);
  MakeButton(s, root, "NextCam", "CAM", {{1, 1}, {-200, -20}, {80, 80}},
             ButtonAction(c.cameras, [](CameraManager& m) { m.NextCam(); }), palette::kButtonQuiet);

  // The on-screen driving controls.
  GameObject* touch = s.CreateObject("Controller", &root);
  touch->AddComponent<RectTransform>()->Stretch();
  GameObject* wheelPanel = MakePanel(s, touch->transform, "SteeringWheelPanel",
                                     {{0, 0}, {30, 30}, {260, 260}}, Color::clear());
  GameObject* wheelPicture = MakePanel(s, wheelPanel->transform, "SteeringWheel",
                                       {{0.5f, 0.5f}, {}, {240, 240}}, {0.15f, 0.15f, 0.17f, 0.9f});
  wheelPicture->GetComponent<Image>()->sprite = "steering_wheel";
  auto* wheel = wheelPanel->AddComponent<SteeringWheel>();
  wheel->UI_Element = wheelPicture->GetComponent<Image>();
  GameObject* arrows = s.CreateObject("ArrowKeys", &touch->transform);
  arrows->AddComponent<RectTransform>()->Stretch();
  HoldAction* left = MakeHold(s, arrows->transform, "SteerLeft", "<",
                              {{0, 0}, {30, 40}, {120, 120}}, palette::kButtonQuiet);
  left->whileHeld = ButtonAction(c.input, [](InputSystem& i) { i.Steer(false); });
  left->onRelease = ButtonAction(c.input, [](InputSystem& i) { i.SteerRelease(); });
  HoldAction* right = MakeHold(s, arrows->transform, "SteerRight", ">",
                               {{0, 0}, {170, 40}, {120, 120}}, palette::kButtonQuiet);
  right->whileHeld = ButtonAction(c.input, [](InputSystem& i) { i.Steer(true); });
  right->onRelease = ButtonAction(c.input, [](InputSystem& i) { i.SteerRelease(); });
  HoldAction* throttle = MakeHold(s, touch->transform, "Throttle", "GO",
                                  {{1, 0}, {-30, 40}, {130, 170}}, {0.15f, 0.6f, 0.25f, 1});
  throttle->onPress = ButtonAction(c.input, [](InputSystem& i) { i.Throttle(); });
  throttle->onRelease = ButtonAction(c.input, [](InputSystem& i) { i.ThrottleRelease(); });
  HoldAction* brake = MakeHold(s, touch->transform, "Brake", "STOP",
                               {{1, 0}, {-180, 40}, {130, 130}}, {0.75f, 0.15f, 0.12f, 1});
  brake->onPress = ButtonAction(c.input, [](InputSystem& i) { i.Brake(true); });
  brake->onRelease = ButtonAction(c.input, [](InputSystem& i) { i.Brake(false); });
  Button* reverse = MakeButton(
      s, touch->transform, "ToggleReversing", "R", {{1, 0}, {-330, 40}, {110, 110}},
      ButtonAction(c.input, [](InputSystem& i) { i.ToggleReversing(); }), palette::kButtonQuiet);
  reverse->GetComponent<Image>()->sprite = "reverse_off";
  HoldAction* horn = MakeHold(s, touch->transform, "HornOn", "HORN",
                              {{1, 0}, {-180, 190}, {130, 80}}, palette::kButtonQuiet);
  horn->whileHeld = ButtonAction(c.horn, [](VehicleHorn& h) { h.HornOn(); });
  horn->onRelease = ButtonAction(c.horn, [](VehicleHorn& h) { h.HornOff(); });
  c.input->steeringWheel = wheel;
  c.input->sWheel = wheelPanel;
  c.input->arrowKeys = arrows;
  c.input->reverseImage = reverse->GetComponent<Image>();
  hud.touchControls = touch;

  // Overlays above the game: help, results, pause, fade.
  GameObject* overlays = MakeCanvas(s, "Overlays", 10);
  Transform& top = overlays->transform;
  GameObject* help = MakePanel(s, top, "Helper", {{0.5f, 0.5f}, {}, {760, 380}}, palette::kPanel);
  MakeLabel(s, help->transform, "HelpText",
            "Drive into the marked bay and hold it there for four seconds.\n"
            "Up/W: drive   Down/S or Space: brake   Left/Right: steer\n"
            "R: reverse gear   H: horn   C: camera   Esc: pause\n"
            "Every hit costs you. The fourth one ends the level.",
            {{0.5f, 0.5f}, {}, {720, 340}}, 26);
  help->SetActive(false);
  hud.helper = help;

  GameObject* finish = MakeFullPanel(s, top, "FinishMenu", {0, 0, 0, 0.55f});
  GameObject* card = MakePanel(s, finish->transform, "FinishCard", {{0.5f, 0.5f}, {}, {640, 540}},
                               palette::kPanel);
  MakeLabel(s, card->transform, "FinishTitle", "PARKED!", {{0.5f, 1}, {0, -20}, {600, 80}}, 60,
            TextAnchor::MiddleCenter, palette::kButton);
  const char* starNames[] = {"star1", "star2", "star3"};
  for (int i = 0; i < 3; ++i) {
    GameObject* star = s.CreateObject(starNames[i], &card->transform);
    star->AddComponent<RectTransform>()->Stretch();
    for (int k = 0; k <= i; ++k)
      MakePanel(s, star->transform, std::string(starNames[i]) + "_" + std::to_string(k),
                {{0.5f, 1}, {(k - i / 2.0f) * 70.0f, -110}, {56, 56}}, palette::kCoin)
          ->GetComponent<Image>()
          ->sprite = "star";
    star->SetActive(false);
    hud.stars[i] = star;
  }
  MakeLabel(s, card->transform, "RewardCaption", "REWARD", {{0.5f, 1}, {-120, -185}, {200, 40}},
            26);
  hud.finishScore =
      MakeLabel(s, card->transform, "FinishScoreText", "", {{0.5f, 1}, {120, -185}, {200, 40}}, 30,
                TextAnchor::MiddleCenter, palette::kCoin);
  MakeLabel(s, card->transform, "BestCaption", "BEST TIME LEFT",
            {{0.5f, 1}, {-120, -230}, {260, 40}}, 24);
  hud.bestTime =
      MakeLabel(s, card->transform, "bestTime", "", {{0.5f, 1}, {120, -230}, {200, 40}}, 28);
  MakeLabel(s, card->transform, "CurrentCaption", "TIME LEFT", {{0.5f, 1}, {-120, -270}, {260, 40}},
            24);
  hud.currentTime =
      MakeLabel(s, card->transform, "currentTime", "", {{0.5f, 1}, {120, -270}, {200, 40}}, 28);
  MakeButton(s, card->transform, "Continue", "NEXT", {{0.5f, 0}, {-150, 100}, {260, 80}},
             ButtonAction(c.results, [](Success& r) { r.Continue(); }));
  MakeButton(s, card->transform, "Retry", "RETRY", {{0.5f, 0}, {150, 100}, {260, 80}},
             ButtonAction(c.results, [](Success& r) { r.Retry(); }), palette::kButtonQuiet);
  MakeButton(s, card->transform, "GARAJ", "GARAGE", {{0.5f, 0}, {-150, 15}, {260, 70}},
             ButtonAction(c.results, [](Success& r) { r.GARAJ(); }), palette::kButtonQuiet);
  MakeButton(s, card->transform, "giris", "MENU", {{0.5f, 0}, {150, 15}, {260, 70}},
             ButtonAction(c.results, [](Success& r) { r.giris(); }), palette::kButtonQuiet);
  finish->SetActive(false);
  hud.finishMenu = finish;

  GameObject* failed = MakeFullPanel(s, top, "FailedMenu", {0.2f, 0, 0, 0.55f});
  GameObject* failCard = MakePanel(s, failed->transform, "FailedCard",
                                   {{0.5f, 0.5f}, {}, {640, 360}}, palette::kPanel);
  MakeLabel(s, failCard->transform, "FailedTitle", "LEVEL FAILED", {{0.5f, 1}, {0, -30}, {600, 80}},
            54, TextAnchor::MiddleCenter, {0.95f, 0.3f, 0.25f, 1});
  MakeButton(s, failCard->transform, "surever", "+5 MIN", {{0.5f, 0}, {0, 190}, {300, 70}}, [] {
    if (ParkingManager* m = ParkingManager::instance.get()) m->surever();
  });
  MakeButton(s, failCard->transform, "Retry", "RETRY", {{0.5f, 0}, {-150, 100}, {260, 75}},
             ButtonAction(c.results, [](Success& r) { r.Retry(); }));
  MakeButton(s, failCard->transform, "GARAJ", "GARAGE", {{0.5f, 0}, {150, 100}, {260, 75}},
             ButtonAction(c.results, [](Success& r) { r.GARAJ(); }), palette::kButtonQuiet);
  MakeButton(s, failCard->transform, "giris", "MENU", {{0.5f, 0}, {0, 15}, {260, 70}},
             ButtonAction(c.results, [](Success& r) { r.giris(); }), palette::kButtonQuiet);
  failed->SetActive(false);
  hud.failedMenu = failed;

  GameObject* pause = MakeFullPanel(s, top, "PauseMenu", {0, 0, 0, 0.6f});
  GameObject* pauseCard =
      MakePanel(s, pause->transform, "PauseCard", {{0.5f, 0.5f}, {}, {520, 420}}, palette::kPanel);
  MakeLabel(s, pauseCard->transform, "PauseTitle", "PAUSED", {{0.5f, 1}, {0, -30}, {480, 70}}, 52);
  MakeButton(s, pauseCard->transform, "Resume", "RESUME", {{0.5f, 1}, {0, -130}, {320, 80}},
             ButtonAction(c.pause, [](PauseMen& p) { p.Resume(); }));
  // Not "Retry": the finish and failure screens have theirs, and the pause menu opens over them.
  MakeButton(s, pauseCard->transform, "PauseRetry", "RESTART", {{0.5f, 1}, {0, -225}, {320, 75}},
             ButtonAction(c.pause, [](PauseMen& p) { p.Retry(); }), palette::kButtonQuiet);
  MakeButton(s, pauseCard->transform, "Exit", "GARAGE", {{0.5f, 1}, {0, -315}, {320, 75}},
             ButtonAction(c.pause, [](PauseMen& p) { p.Exit(); }), palette::kButtonQuiet);
  pause->SetActive(false);
  hud.pauseMenu = pause;

  hud.loadingText = MakeLabel(s, top, "LoadingText", "", {{0.5f, 0}, {0, 20}, {600, 50}}, 30);
  hud.loadingText->gameObject().SetActive(false);

  GameObject* fade = MakeFullPanel(s, top, "startFade", {0.02f, 0.03f, 0.05f, 0.85f});
  MakeLabel(s, fade->transform, "FadeText", "GET READY", {{0.5f, 0.5f}, {}, {800, 120}}, 64,
            TextAnchor::MiddleCenter, palette::kButton);
  fade->SetActive(false);
  hud.startFade = fade;

  c.pause->PauseMenu = pause;
  c.pause->mobileControlls = touch;
  c.pause->startFade = fade;
  c.pause->LoadingText = hud.loadingText;
  c.results->LoadingTXT = hud.loadingText;
  return hud;
}

}  // namespace hy
