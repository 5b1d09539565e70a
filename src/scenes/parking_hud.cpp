/*
 * Builds the whole interface of a parking scene and wires it to the components that drive it.
 * AttachParkingControls comes first, on an object that already carries the input, horn and camera
 * components; BuildParkingHud then creates the widgets, binds the buttons to those components and
 * gives them the widgets they work on. The ParkingHud it returns is the shared list of parts, from
 * which ReportToHud passes the manager its share. Screens that appear later are built here too,
 * but hidden, so showing one is a matter of activating its object.
 */
#include "scenes/parking_hud.h"

#include "scenes/mirror_inset.h"

#include "parking/parking_manager.h"
#include "parking/result_screens.h"
#include "parking/vehicle_horn.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/pad_navigation.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/ad_kit.h"
#include "scenes/bay_readout_view.h"
#include "scenes/hold_action.h"
#include "scenes/level_data.h"
#include "scenes/mirror_inset.h"
#include "scenes/parking_hud_view.h"
#include "scenes/proximity_hud.h"
#include "scenes/ui_kit.h"
#include "vehicle/camera_manager.h"
#include "vehicle/input_system.h"
#include "vehicle/steering_wheel.h"

namespace hy {

namespace {

// The callbacks come back unset: the caller chooses between onPress, whileHeld and onRelease. The
// label takes the panel's own size, so the caption is centred over the whole button.
HoldAction* MakeHold(Scene& s, Transform& parent, const std::string& name,
                     const std::string& caption, const Place& place, Color color) {
  GameObject* o = MakePanel(s, parent, name, place, color);
  MakeLabel(s, o->transform, name + "Label", caption, {{0.5f, 0.5f}, {}, place.size}, 26,
            TextAnchor::MiddleCenter, palette::kLabel);
  return o->AddComponent<HoldAction>();
}

}  // namespace

// `index` counts from 0 and bays from 1. Index 0 with a time limit and a last leg in reverse gives
// "Back into bay P1 and hold it 4 s before time is up"; a level without a path gets the "Park in"
// wording.
std::string ObjectiveLine(const LevelSpec& level, int index) {
  // The last leg of the level's path says how the truck ends up in the bay.
  bool backIn = !level.path.empty() && level.path.back().reverse;
  std::string line = std::string(backIn ? "Back into bay P" : "Park in bay P") +
                     std::to_string(index + 1) + " and hold it 4 s";
  // Tests whether a limit is present, not its value, as timeLimitMinutes is an optional.
  if (level.timeLimitMinutes) line += " before time is up";
  return line;
}

// Hands over the parts the manager works on itself. The hit indicators, stars, clock and best-time
// labels are not among them and have to reach their users another way.
void ReportToHud(ParkingManager& m, const ParkingHud& hud) {
  m.FinishMenu = hud.finishMenu;
  m.FailedMenu = hud.failedMenu;
  m.TimerCountMen = hud.countdownPanel;
  m.CountDownText = hud.countdown;
  m.CollistionCountText = hud.hitCount;
  m.FinishScoreText = hud.finishScore;
  m.Controller = hud.touchControls;
  m.Helper = hud.helper;
}

// The first three are looked up and the last two added, so a second call on the same object would
// add a second PauseMen and Success. The InputSystem must be there beforehand: BuildParkingHud
// writes through controls.input without a check.
ParkingControls AttachParkingControls(GameObject& controlsObject) {
  ParkingControls controls;
  controls.input = controlsObject.GetComponent<InputSystem>();
  controls.horn = controlsObject.GetComponent<VehicleHorn>();
  controls.cameras = controlsObject.GetComponent<CameraManager>();
  controls.pause = controlsObject.AddComponent<PauseMen>();
  controls.pause->garageName = "garaj";
  controls.results = controlsObject.AddComponent<Success>();
  return controls;
}

// Creation order is drawing order: what is made later lies over what was made earlier. `c` must
// come from AttachParkingControls, since its input, pause and results are written to here; their
// widget references are set at the end of the sections that build those widgets.
ParkingHud BuildParkingHud(Scene& s, ParkingControls& c,
                           const std::vector<std::string>& viewNames) {
  ParkingHud hud;
  GameObject* canvas = MakeCanvas(s, "HUD");
  // The pad drives past the HUD's buttons; Start pauses and Y changes the camera.
  canvas->AddComponent<PadPassesOver>();
  // The HUD's widgets go under this safe root, not under the canvas itself, so they keep clear of
  // the strip an advert banner covers.
  Transform& root = MakeSafeRoot(s, canvas);

  // Drawn first, under everything else of the HUD: the red flash of a hit.
  GameObject* flash = MakeFullPanel(s, root, "HitFlash", {0.9f, 0.08f, 0.05f, 0});
  // Starts both hidden and with an alpha of 0; the view gets its Image below to bring it up on a
  // hit.
  flash->SetActive(false);

  // Top left, one under the other: the hit row, room for the phone menu's button (the scene adds
  // it at 100 under the top), the speedometer with the gear, the reverse badge.
  std::vector<Place> leftColumn = Stack({{0, 1}, {20, -20}}, 270, {64, 70, 96, 44}, 10);
  GameObject* hitsPanel = MakePanel(s, root, "HitsPanel", leftColumn[0], palette::kPanel);
  MakeLabel(s, hitsPanel->transform, "HitsCaption", "HITS", {{0, 0.5f}, {12, 0}, {70, 50}}, 24,
            TextAnchor::MiddleLeft);
  hud.hitCount =
      MakeLabel(s, hitsPanel->transform, "CollistionCountText", "0", {{0, 0.5f}, {82, 0}, {36, 50}},
                30, TextAnchor::MiddleCenter, palette::kCoin);
  // Four empty slots, and over them the manager's four indicators, each filling its count.
  std::vector<Place> pips = Row({{1, 0.5f}, {-12, 0}}, 4, {28, 40}, 8);
  // The empty slots are made before the indicators because both use the same places: made
  // afterwards, they would cover the filled ones.
  for (int i = 0; i < 4; ++i)
    MakePanel(s, hitsPanel->transform, "HitSlot" + std::to_string(i), pips[static_cast<size_t>(i)],
              {0.05f, 0.06f, 0.09f, 0.9f});
  const char* hitNames[] = {"bir", "iki", "uc", "dort"};
  const Color fills[] = {
      {1, 0.78f, 0.15f, 1}, {1, 0.6f, 0.1f, 1}, {1, 0.38f, 0.08f, 1}, {0.92f, 0.1f, 0.08f, 1}};
  // Indicator i holds i + 1 pips in one colour, so a single active indicator shows the whole
  // count. The third, "uc", fills slots 0 to 2 in the third colour, with the fourth slot left
  // empty behind it.
  for (int i = 0; i < 4; ++i) {
    GameObject* mark = s.CreateObject(hitNames[i], &hitsPanel->transform);
    // Stretched over the hits panel, so the pips' places, worked out for the panel, hold inside
    // the indicator too.
    mark->AddComponent<RectTransform>()->Stretch();
    for (int k = 0; k <= i; ++k)
      MakePanel(s, mark->transform, std::string(hitNames[i]) + "_" + std::to_string(k),
                pips[static_cast<size_t>(k)], fills[i]);
    mark->SetActive(false);
    hud.hits[i] = mark;
  }
  BuildProximityBar(s, root);

  // Slot 1 of the column is skipped for the phone menu's button, so this panel starts 20 + 64 + 10
  // + 70 + 10 = 174 under the top.
  GameObject* speedPanel = MakePanel(s, root, "SpeedPanel", leftColumn[2], palette::kPanel);
  // Right-aligned in the span from 10 to 130, so the last digit stays beside the unit at 136
  // whether the speed has one digit or two.
  Text* speed = MakeLabel(s, speedPanel->transform, "SpeedText", "0",
                          {{0, 0.5f}, {10, 4}, {120, 80}}, 64, TextAnchor::MiddleRight);
  speed->bold = true;
  MakeLabel(s, speedPanel->transform, "SpeedUnit", "MPH", {{0, 0}, {136, 14}, {50, 30}}, 20,
            TextAnchor::MiddleLeft, {0.75f, 0.8f, 0.88f, 1});
  GameObject* gearBox = MakePanel(s, speedPanel->transform, "GearBox",
                                  {{1, 0.5f}, {-10, 0}, {76, 76}}, {0.2f, 0.24f, 0.3f, 1});
  Text* gear = MakeLabel(s, gearBox->transform, "GearText", "N", {{0.5f, 0.5f}, {}, {76, 76}}, 52);
  gear->bold = true;
  GameObject* reverseBadge =
      MakePanel(s, root, "ReverseBadge", leftColumn[3], {0.86f, 0.12f, 0.1f, 1});
  Text* reversing = MakeLabel(s, reverseBadge->transform, "ReverseBadgeText", "R  REVERSING",
                              {{0.5f, 0.5f}, {}, {260, 40}}, 28);
  reversing->bold = true;
  reverseBadge->SetActive(false);

  // Top middle: the level's name and what it asks, kept above the rear-view mirror's inset and
  // between the columns at the sides, however narrow the screen.
  const Slot middle = Inset(20 + 270 + 10, 0, 20 + 260 + 10, 10);
  // The side insets are the neighbours' widths plus margins: 20 + 270 + 10 for the left column, 20
  // + 260 + 10 for the three corner buttons (3 x 80 and two gaps of 10). Change those sizes and
  // these must follow, or a long name runs under its neighbours.
  hud.levelName = LabelIn(s, root, "LevelName", "", TopStrip(middle, 34), 30);
  hud.objective = LabelIn(s, root, "Objective", "", TopStrip(BelowTop(middle, 34, 4), 24), 20,
                          TextAnchor::MiddleCenter, {0.85f, 0.9f, 1, 1});
  // The component sits on the very object it watches. It moves the mirror camera's picture to just
  // under this line, so moving the objective moves the mirror as well.
  hud.objective->gameObject().AddComponent<MirrorUnderLine>()->line = &hud.objective->gameObject();
  // Top right, under the buttons: the camera's name, the clock of a timed level, and the bay
  // readout (its place kept on untimed levels too, so it never moves between levels).
  std::vector<Place> rightColumn = Stack({{1, 1}, {-20, -106}}, 280, {28, 56, 184}, 8);
  // The right column starts 106 under the top because the corner buttons end at 20 + 80 = 100.
  Text* viewName = MakeLabel(s, root, "ViewName", "", rightColumn[0], 20, TextAnchor::MiddleRight,
                             {0.92f, 0.95f, 1, 1});
  Place clockPlace = rightColumn[1];
  clockPlace.size.x = 200;  // right-aligned: the pivot is the right edge
  GameObject* clockPanel = MakePanel(s, root, "TimeDownMenu", clockPlace, palette::kPanel);
  hud.clock = MakeLabel(s, clockPanel->transform, "ClockText", "", {{0.5f, 0.5f}, {}, {190, 52}},
                        36, TextAnchor::MiddleCenter, palette::kCoin);
  // Hidden at first, and returned apart from its label, so that a timed level can show the panel
  // and write the time.
  clockPanel->SetActive(false);
  hud.clockPanel = clockPanel;
  BuildBayReadout(s, root, rightColumn[2]);
  // A changed view's name, big for a moment, below the middle of the screen.
  Text* banner = MakeLabel(s, root, "ViewBanner", "", {{0.5f, 0.5f}, {0, -60}, {520, 56}}, 40);
  banner->bold = true;
  banner->gameObject().SetActive(false);

  // The hold countdown, in the middle, under the rear-view mirror.
  GameObject* countdown = MakePanel(s, root, "TimerCountMen", {{0.5f, 0.5f}, {0, 40}, {130, 130}},
                                    {0, 0.55f, 0.2f, 0.85f});
  // The "3" is a placeholder until the manager writes the count; ReportToHud gives it both this
  // label and its panel.
  hud.countdown =
      MakeLabel(s, countdown->transform, "CountDownText", "3", {{0.5f, 0.5f}, {}, {124, 124}}, 90);
  countdown->SetActive(false);
  hud.countdownPanel = countdown;

  // Top right: camera, help, pause.
  std::vector<Place> corner = Row({{1, 1}, {-20, -20}}, 3, {80, 80}, 10);
  // The lambdas capture nothing and are handed their component by ButtonAction, so they hold no
  // reference of their own to the caller's `c`.
  MakeButton(s, root, "NextCam", "CAM", corner[0],
             ButtonAction(c.cameras, [](CameraManager& m) { m.NextCam(); }), palette::kButtonQuiet);
  // The help card's CLOSE button makes this same call, so one method both opens and closes the
  // help.
  MakeButton(s, root, "ActiveHelper", "?", corner[1],
             ButtonAction(c.results, [](Success& r) { r.ActiveHelper(); }), palette::kButtonQuiet);
  MakeButton(s, root, "Pause", "II", corner[2],
             ButtonAction(c.pause, [](PauseMen& p) { p.Pause(); }), palette::kButtonQuiet);

  // The way to the bay while it is off screen, placed each frame at the screen's edge.
  GameObject* arrow = MakePanel(s, root, "BayArrow", {{0, 0}, {}, {64, 64}}, palette::kCoin);
  arrow->GetComponent<Image>()->sprite = "arrow";
  arrow->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};  // placed by its middle
  arrow->SetActive(false);

  // The view gets the running display's widgets here; its four failure-screen fields are filled
  // further down, once those objects exist.
  auto* view = canvas->AddComponent<ParkingHudView>();
  view->speed = speed;
  view->gear = gear;
  view->gearBox = gearBox->GetComponent<Image>();
  view->reverseBadge = reverseBadge;
  // The view and the returned hud share the same four indicator objects, so a change through one
  // shows through the other.
  for (int i = 0; i < 4; ++i)
    view->hits[i] = hud.hits[i];
  view->hitsPanel = hitsPanel->GetComponent<RectTransform>();
  view->hitFlash = flash->GetComponent<Image>();
  view->viewName = viewName;
  view->viewBanner = banner;
  view->viewNames = viewNames;
  view->bayArrow = arrow->GetComponent<RectTransform>();
  view->cameras = c.cameras;
  view->inputs = c.input;
  hud.view = view;

  // The on-screen driving controls.
  GameObject* touch = s.CreateObject("Controller", &root);
  touch->AddComponent<RectTransform>()->Stretch();
  // The clear panel, 260 across, carries the SteeringWheel component, while the slightly smaller
  // picture inside it is a separate object given as UI_Element, so the picture can turn without
  // turning the panel.
  GameObject* wheelPanel = MakePanel(s, touch->transform, "SteeringWheelPanel",
                                     {{0, 0}, {30, 30}, {260, 260}}, Color::clear());
  GameObject* wheelPicture = MakePanel(s, wheelPanel->transform, "SteeringWheel",
                                       {{0.5f, 0.5f}, {}, {240, 240}}, {0.15f, 0.15f, 0.17f, 0.9f});
  wheelPicture->GetComponent<Image>()->sprite = "steering_wheel";
  auto* wheel = wheelPanel->AddComponent<SteeringWheel>();
  wheel->UI_Element = wheelPicture->GetComponent<Image>();
  // The arrows stand in the wheel's corner: the wheel spans 30 to 290 from the left, the arrows 30
  // to 150 and 170 to 290. Shown together they would overlap, so the input system gets both
  // objects and can switch between them.
  GameObject* arrows = s.CreateObject("ArrowKeys", &touch->transform);
  arrows->AddComponent<RectTransform>()->Stretch();
  HoldAction* left = MakeHold(s, arrows->transform, "SteerLeft", "<",
                              {{0, 0}, {30, 40}, {120, 120}}, palette::kButtonQuiet);
  // Steering is bound to whileHeld, unlike the pedals, and the argument picks the side: false is
  // left, true is right. Both arrows end with the same SteerRelease.
  left->whileHeld = ButtonAction(c.input, [](InputSystem& i) { i.Steer(false); });
  left->onRelease = ButtonAction(c.input, [](InputSystem& i) { i.SteerRelease(); });
  HoldAction* right = MakeHold(s, arrows->transform, "SteerRight", ">",
                               {{0, 0}, {170, 40}, {120, 120}}, palette::kButtonQuiet);
  right->whileHeld = ButtonAction(c.input, [](InputSystem& i) { i.Steer(true); });
  right->onRelease = ButtonAction(c.input, [](InputSystem& i) { i.SteerRelease(); });
  HoldAction* throttle = MakeHold(s, touch->transform, "Throttle", "GO",
                                  {{1, 0}, {-30, 40}, {130, 170}}, {0.15f, 0.6f, 0.25f, 1});
  // The throttle is told of the press and of the release, not of the time between, so losing the
  // release call would leave it on. The brake works the same way through Brake(true) and
  // Brake(false).
  throttle->onPress = ButtonAction(c.input, [](InputSystem& i) { i.Throttle(); });
  throttle->onRelease = ButtonAction(c.input, [](InputSystem& i) { i.ThrottleRelease(); });
  HoldAction* brake = MakeHold(s, touch->transform, "Brake", "STOP",
                               {{1, 0}, {-180, 40}, {130, 130}}, {0.75f, 0.15f, 0.12f, 1});
  brake->onPress = ButtonAction(c.input, [](InputSystem& i) { i.Brake(true); });
  brake->onRelease = ButtonAction(c.input, [](InputSystem& i) { i.Brake(false); });
  // A plain button, as reverse is toggled by one press and not held. From the right edge the
  // controls run 30 to 160, 180 to 310 and 330 to 440, which leaves 20 between neighbours.
  Button* reverse = MakeButton(
      s, touch->transform, "ToggleReversing", "R", {{1, 0}, {-330, 40}, {110, 110}},
      ButtonAction(c.input, [](InputSystem& i) { i.ToggleReversing(); }), palette::kButtonQuiet);
  reverse->GetComponent<Image>()->sprite = "reverse_off";
  // Stands over the brake: 40 + 130 + 20 of gap gives its 190 from the bottom.
  HoldAction* horn = MakeHold(s, touch->transform, "HornOn", "HORN",
                              {{1, 0}, {-180, 190}, {130, 80}}, palette::kButtonQuiet);
  horn->whileHeld = ButtonAction(c.horn, [](VehicleHorn& h) { h.HornOn(); });
  horn->onRelease = ButtonAction(c.horn, [](VehicleHorn& h) { h.HornOff(); });
  // The link runs both ways: the buttons above call the input system, and here it receives the
  // widgets it reads and changes, among them the reverse button's picture.
  c.input->steeringWheel = wheel;
  c.input->sWheel = wheelPanel;
  c.input->arrowKeys = arrows;
  c.input->reverseImage = reverse->GetComponent<Image>();
  hud.touchControls = touch;

  // Overlays above the game: help, results, pause, fade.
  GameObject* overlays = MakeCanvas(s, "Overlays", 10);
  // The overlays hang from the canvas itself, not from a safe root, so their veils reach the
  // screen's edges. This canvas has no PadPassesOver either, so the pad can move among its
  // buttons.
  Transform& top = overlays->transform;
  // Help: how a level is won, what the bay readout says, and the keys, over a veil. CLOSE or
  // the back key puts it away again.
  GameObject* help = MakeVeil(s, top, "Helper", {0, 0, 0, 0.45f});
  GameObject* helpCard =
      MakePanel(s, help->transform, "HelpCard", {{0.5f, 0.5f}, {}, {860, 480}}, palette::kPanel);
  Transform& hc = helpCard->transform;
  const Slot helpInside = Inset(28, 22, 28, 18);
  LabelIn(s, hc, "HelpTitle", "HOW TO PARK", TopStrip(helpInside, 50), 36, TextAnchor::MiddleCenter,
          palette::kButton)
      ->bold = true;
  // What is left of the card between the title, 50 high with a gap of 10, and the close button, 60
  // high with a gap of 14. Across, 860 less two insets of 28 leaves 804, enough for the text's 470
  // and the keys' 300.
  const Slot helpBody = BelowTop(AboveBottom(helpInside, 60, 14), 50, 10);
  // The six checks, four seconds and fourth hit are fixed words here. They have to be kept in step
  // with the rules themselves, with ObjectiveLine's "4 s" and with the four hit indicators.
  LabelIn(s, hc, "HelpText",
          "Drive into the bay marked in green and\n"
          "stop with the whole truck inside its lines.\n"
          "The panel at the top right shows the bay\n"
          "from above: each of its six checks lights\n"
          "green while that part of the truck is in.\n"
          "With all six lit, hold still while the\n"
          "ring fills: four seconds.\n"
          "\n"
          "Every hit costs stars and coins.\n"
          "The fourth hit ends the level.",
          LeftStrip(helpBody, 470), 21, TextAnchor::MiddleLeft);
  const std::pair<const char*, const char*> keys[] = {{"Up / W", "drive"},
                                                      {"Down / S, Space", "brake"},
                                                      {"Left / Right", "steer"},
                                                      {"R", "reverse gear"},
                                                      {"H", "horn"},
                                                      {"C", "camera view"},
                                                      {"Esc", "pause"}};
  // The 7 must match the entries in `keys`, because the loop below counts rows but indexes `keys`:
  // more rows would read past its end, fewer would drop the last lines.
  std::vector<Slot> keyRows = Column(RightStrip(helpBody, 300), 7, 4);
  for (size_t i = 0; i < keyRows.size(); ++i) {
    const std::string n = std::to_string(i);
    LabelIn(s, hc, "HelpKey" + n, keys[i].first, LeftStrip(keyRows[i], 160), 20,
            TextAnchor::MiddleLeft, palette::kCoin);
    LabelIn(s, hc, "HelpAction" + n, keys[i].second, RightOfLeft(keyRows[i], 160, 6), 20,
            TextAnchor::MiddleLeft);
  }
  // AsBack ties the back key to this button, so the key and a press run the same action.
  AsBack(ButtonIn(s, hc, "CloseHelper", "CLOSE", CentreIn(BottomStrip(helpInside, 60), {220, 60}),
                  ButtonAction(c.results, [](Success& r) { r.ActiveHelper(); }),
                  palette::kButtonQuiet));
  help->SetActive(false);
  hud.helper = help;

  GameObject* finish = MakeVeil(s, top, "FinishMenu", {0, 0, 0, 0.55f});
  GameObject* card = MakePanel(s, finish->transform, "FinishCard", {{0.5f, 0.5f}, {}, {640, 540}},
                               palette::kPanel);
  MakeLabel(s, card->transform, "FinishTitle", "PARKED!", {{0.5f, 1}, {0, -20}, {600, 80}}, 60,
            TextAnchor::MiddleCenter, palette::kButton);
  const char* starNames[] = {"star1", "star2", "star3"};
  // Like the hit indicators, star object i holds i + 1 pictures, so one active object shows the
  // full result. The row is centred by (k - i / 2.0f) * 70: offsets 0 for one star, -35 and 35 for
  // two, -70, 0 and 70 for three. The division must stay in floats; in integers, two stars would
  // land at 0 and 70.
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
  // In these rows the caption stands left of the middle and the value right of it. The values
  // start empty and are returned in `hud` for others to write; ReportToHud passes on just this
  // one.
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
  // Two by two: centres 150 either side with a width of 260 leave 40 between, and the lower pair,
  // ending at 15 + 70 = 85, stays 15 below the upper pair at 100.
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

  GameObject* failed = MakeVeil(s, top, "FailedMenu", {0.2f, 0, 0, 0.55f});
  GameObject* failCard = MakePanel(s, failed->transform, "FailedCard",
                                   {{0.5f, 0.5f}, {}, {640, 470}}, palette::kPanel);
  // The five rows fill the card's height of 470: 22 from the top, 365 of rows and four gaps of 14
  // come to 443, which leaves 27 at the foot. A taller row needs a taller card.
  std::vector<Place> rows = Stack({{0.5f, 1}, {0, -22}}, 600, {66, 84, 70, 75, 70}, 14);
  MakeLabel(s, failCard->transform, "FailedTitle", "LEVEL FAILED", rows[0], 54,
            TextAnchor::MiddleCenter, {0.95f, 0.3f, 0.25f, 1});
  Text* reason = MakeLabel(s, failCard->transform, "FailReason", "", rows[1], 26);
  // A copy, because two widgets share this row: the hint is built at the full 600, and the size is
  // cut to 300 afterwards for the button. Swapping the two steps would squeeze the hint.
  Place more = rows[2];
  // After hits there is no time to give: a tip takes the button's place.
  Text* hint = MakeLabel(s, failCard->transform, "FailHint",
                         "Tip: the TOP VIEW shows the whole truck near obstacles", more, 22,
                         TextAnchor::MiddleCenter, {0.8f, 0.85f, 0.95f, 1});
  hint->gameObject().SetActive(false);
  more.size = {300, 70};
  // The manager is looked up when the button is pressed, since this function is given none; with
  // no manager at that moment the press does nothing.
  Button* moreTime = MakeButton(s, failCard->transform, "surever", "+5 MIN", more, [] {
    if (ParkingManager* m = ParkingManager::instance.get()) m->surever();
  });
  // Takes its height from the stack's fourth row, so the pair moves with the rows above it. Two
  // buttons of 260 and a gap of 40 make 560, inside the stack's 600.
  std::vector<Place> pair = Row({{0.5f, 1}, {0, rows[3].offset.y}}, 2, {260, 75}, 40);
  MakeButton(s, failCard->transform, "Retry", "RETRY", pair[0],
             ButtonAction(c.results, [](Success& r) { r.Retry(); }));
  MakeButton(s, failCard->transform, "GARAJ", "GARAGE", pair[1],
             ButtonAction(c.results, [](Success& r) { r.GARAJ(); }), palette::kButtonQuiet);
  Place menu = rows[4];
  menu.size = {260, 70};
  MakeButton(s, failCard->transform, "giris", "MENU", menu,
             ButtonAction(c.results, [](Success& r) { r.giris(); }), palette::kButtonQuiet);
  failed->SetActive(false);
  hud.failedMenu = failed;
  // Completes the view's wiring. It needs both the button and the hint because they share one
  // place and must not be shown together.
  view->failedMenu = failed;
  view->failReason = reason;
  view->moreTime = &moreTime->gameObject();
  view->failHint = &hint->gameObject();

  GameObject* pause = MakeVeil(s, top, "PauseMenu", {0, 0, 0, 0.6f});
  GameObject* pauseCard =
      MakePanel(s, pause->transform, "PauseCard", {{0.5f, 0.5f}, {}, {520, 500}}, palette::kPanel);
  MakeLabel(s, pauseCard->transform, "PauseTitle", "PAUSED", {{0.5f, 1}, {0, -30}, {480, 70}}, 52);
  // AsBack gives the button back, which lets the chain go on to its object. The back key therefore
  // resumes the game, as RESUME does.
  AsBack(MakeButton(s, pauseCard->transform, "Resume", "RESUME", {{0.5f, 1}, {0, -130}, {320, 80}},
                    ButtonAction(c.pause, [](PauseMen& p) { p.Resume(); })))
      ->gameObject()
      .AddComponent<FocusFirst>();  // the pad's focus starts there
  // Not "Retry": the finish and failure screens have theirs, and the pause menu opens over them.
  MakeButton(s, pauseCard->transform, "PauseRetry", "RESTART", {{0.5f, 1}, {0, -225}, {320, 75}},
             ButtonAction(c.pause, [](PauseMen& p) { p.Retry(); }), palette::kButtonQuiet);
  MakeButton(s, pauseCard->transform, "Exit", "GARAGE", {{0.5f, 1}, {0, -315}, {320, 75}},
             ButtonAction(c.pause, [](PauseMen& p) { p.Exit(); }), palette::kButtonQuiet);
  pause->SetActive(false);
  hud.pauseMenu = pause;

  // One label serves both PauseMen and Success, which receive it below. It is made after the menus
  // so that it draws over their veils.
  hud.loadingText = MakeLabel(s, top, "LoadingText", "", {{0.5f, 0}, {0, 20}, {600, 50}}, 30);
  hud.loadingText->gameObject().SetActive(false);

  // Made last, so it covers the HUD and the other overlays while it is up. At an alpha of 0.85 the
  // scene still shows faintly behind it.
  GameObject* fade = MakeFullPanel(s, top, "startFade", {0.02f, 0.03f, 0.05f, 0.85f});
  std::vector<Place> fadeRows = Stack({{0.5f, 0.5f}, {0, 40}}, 800, {120, 40}, 10);
  MakeLabel(s, fade->transform, "FadeText", "GET READY", fadeRows[0], 64, TextAnchor::MiddleCenter,
            palette::kButton);
  MakeLabel(s, fade->transform, "FadeHint", "Drive, steer or touch the screen to start",
            fadeRows[1], 26);
  fade->SetActive(false);
  hud.startFade = fade;

  // PauseMen and Success get their widgets here, when all of them exist; their buttons must not be
  // used before this point.
  c.pause->PauseMenu = pause;
  c.pause->mobileControlls = touch;
  c.pause->startFade = fade;
  c.pause->LoadingText = hud.loadingText;
  c.results->LoadingTXT = hud.loadingText;
  return hud;
}

}  // namespace hy
