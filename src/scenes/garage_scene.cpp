#include "scenes/garage_scene.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "effects/decorative_motion.h"
#include "effects/orbit_camera.h"
#include "effects/part_framing.h"
#include "garage/level_pages.h"
#include "garage/level_select.h"
#include "garage/paint_shop.h"
#include "garage/statistics.h"
#include "garage/t_shop.h"
#include "garage/upgrade_system.h"
#include "garage/vehicle_select.h"
#include "menus/entry_menu.h"
#include "monetisation/review_prompts.h"
#include "monetisation/video_reward.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "platform/core/game.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/render_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/modal.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "scenes/accessory_kit.h"
#include "scenes/ad_kit.h"
#include "scenes/driving_kit.h"
#include "scenes/garage_data.h"
#include "scenes/level_data.h"
#include "scenes/menu_panels.h"
#include "scenes/owner_chip.h"
#include "scenes/truck_template.h"
#include "scenes/ui_kit.h"
#include "scenes/world_kit.h"
#include "state/money_format.h"
#include "state/t_money.h"

namespace hy {

namespace {

std::function<void()> Toggle(GameObject* show, GameObject* hide) {
  Ref<GameObject> a(show), b(hide);
  return [a, b] {
    if (GameObject* o = b.get()) o->SetActive(false);
    if (GameObject* o = a.get()) o->SetActive(true);
  };
}

constexpr Color kLockShade{0, 0, 0, 0.6f};
constexpr float kTopBarHeight = 90;
constexpr Color kBuyGreen{0.15f, 0.6f, 0.25f, 1};

// A padlock picture (the window draws the "lock" sprite from shapes).
GameObject* MakeLockIcon(Scene& s, Transform& parent, const std::string& name, const Slot& slot) {
  GameObject* icon = PanelIn(s, parent, name, slot, palette::kCoin);
  icon->GetComponent<Image>()->sprite = "lock";
  return icon;
}

std::string OneDecimal(float v) {
  int tenths = static_cast<int>(std::lround(v * 10));
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

constexpr Color kStarOn{1.0f, 0.84f, 0.2f, 1};

// A lock overlay over a button: a dark veil that dims it and a padlock at its top, clear of
// the caption; not in the way of the press.
GameObject* MakeLock(Scene& s, Transform& parent, const std::string& name) {
  GameObject* lock = MakeFullPanel(s, parent, name, kLockShade);
  MakeLockIcon(s, lock->transform, name + "Icon", Box({0.5f, 1}, {0, -24}, {26, 30}));
  return lock;
}

// A dialog's backdrop over the whole screen, dimming what it holds off; the dialog is its child.
GameObject* MakeModalVeil(Scene& s, Transform& parent, const std::string& name) {
  return MakeVeil(s, parent, name, {0, 0, 0, 0.45f});
}

// The room the truck stands in: floor with its physics ground, walls, lights, a fan.
void BuildRoom(Scene& s) {
  GameObject* sun = s.CreateObject("GarageLight");
  sun->transform.localRotation = Quat::Euler(55, 30, 0);
  auto* light = sun->AddComponent<Light>();
  light->type = LightType::Directional;
  light->intensity = 0.9f;
  s.game().render().skybox =
      std::make_shared<Material>("GarageSky", Color{0.14f, 0.16f, 0.2f, 1}, ShaderKind::Unlit);

  GameObject* floor = s.CreateObject("GarageFloor");
  floor->AddComponent<GroundPlane>();
  MakeMeshObject(s, &floor->transform, "FloorTiles", MakePlane(40, 40),
                 Paint("GarageConcrete", {0.42f, 0.43f, 0.45f, 1}), {0, 0.001f, 0});
  MakeMeshObject(s, &floor->transform, "DisplayDisc", MakeCylinder(6.5f, 0.04f, 40),
                 Paint("DisplayDisc", {0.2f, 0.22f, 0.26f, 1}), {0, 0.02f, 0});
  auto wall = Paint("GarageWall", {0.55f, 0.57f, 0.6f, 1});
  MakeMeshObject(s, nullptr, "BackWall", MakeBox({40, 10, 0.3f}), wall, {0, 5, 14});
  MakeMeshObject(s, nullptr, "LeftWall", MakeBox({0.3f, 10, 30}), wall, {-16, 5, 0});
  MakeMeshObject(s, nullptr, "RightWall", MakeBox({0.3f, 10, 30}), wall, {16, 5, 0});
  MakeMeshObject(s, nullptr, "WallStripe", MakeBox({40, 0.5f, 0.32f}),
                 Glow("WallStripe", palette::kButton), {0, 2.5f, 14});

  // A ceiling fan and a warning beacon keep the room alive.
  GameObject* fan = s.CreateObject("CeilingFan");
  fan->transform.localPosition = {0, 8.5f, 2};
  auto blade = Paint("FanBlade", {0.2f, 0.2f, 0.22f, 1});
  MakeMeshObject(s, &fan->transform, "FanBladeA", MakeBox({5, 0.06f, 0.4f}), blade);
  MakeMeshObject(s, &fan->transform, "FanBladeB", MakeBox({0.4f, 0.06f, 5}), blade);
  auto* spin = fan->AddComponent<Rotator>();
  spin->dir = {0, 1, 0};
  spin->speed = 120;
  GameObject* beacon = MakeMeshObject(s, nullptr, "Beacon", MakeCylinder(0.25f, 0.35f, 12),
                                      Glow("BeaconLens", {1, 0.55f, 0.05f, 1}), {-14, 7, 13.5f});
  auto* turn = beacon->AddComponent<Rotator>();
  turn->dir = {0, 1, 0};
  turn->speed = 240;
}

// The camera's view for each shop, in the frame of the truck on the display point (+z its
// front; the camera's side is the truck's left). Sized for a mid-length truck; the distance
// leaves room for the longest.
PartView ViewOf(ItemType kind) {
  switch (kind) {
    case ItemType::Ring:
    case ItemType::Teker:
      return {{-1.1f, 0, 1.4f}, 115, 8, 8.5f};
    case ItemType::Sticker:
      return {{-1.2f, 0.9f, -0.8f}, 90, 10, 11};
    case ItemType::Horn:
      return {{0, 2.6f, 2.2f}, 140, 22, 8.5f};
    case ItemType::Guard:
      return {{0, 0, 3.4f}, 160, 8, 8.5f};
    case ItemType::Roof:
      return {{0, 2.4f, 1.8f}, 130, 26, 9};
    case ItemType::Exhaust:
      return {{-1.0f, 1.8f, 0.6f}, 110, 14, 8.5f};
  }
  return {};
}

// The whole truck: the carousel, the garage menu, paint and upgrades.
const PartView kWholeTruck{{0, 1.2f, 0}, 125, 14, 13};

void FrameWhenShown(GameObject* panel, PartFraming* framing, const PartView& view) {
  auto* f = panel->AddComponent<FrameOnShow>();
  f->framing = framing;
  f->view = view;
}

struct KindPanel {
  ItemType kind;
  const char* tab;     // the tab's name and caption
  const char* panel;   // the panel object's name
  const char* select;  // the selection action, and the stem of its buttons' names
  const char* word;    // stem of lock and price label names
  std::vector<int> prices;
};

}  // namespace

void BuildGarage(Scene& s) {
  const GarageSpec& garage = ShippedGarage();
  const auto& trucks = ShippedTrucks();
  const auto& levels = ShippedLevels();

  BuildRoom(s);
  GameObject* point = s.CreateObject("DisplayPoint");
  point->transform.localPosition = {0, 0.7f, 0};
  point->transform.localRotation = Quat::Euler(0, 200, 0);

  // The orbit camera, placed where its first drag will put it so the view does not jump.
  GameObject* cam = s.CreateObject("Camera-4-Orbit");
  cam->tag = "MainCamera";
  auto* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = 55;
  auto* orbit = cam->AddComponent<CameraMove>();
  orbit->isGarage = true;
  orbit->distance = 13;
  orbit->minDistance = 8;
  orbit->maxDistance = 18;
  orbit->yMinLimit = 5;
  orbit->yMaxLimit = 60;
  orbit->xSpeed = 40;
  orbit->ySpeed = 20;
  orbit->pinchSpeed = 0.4f;
  orbit->minDistance = 5;
  orbit->newXValue = -35;
  // The orbit turns around a focus the framing moves to the part each shop changes.
  GameObject* focus = s.CreateObject("CameraFocus");
  focus->transform.localPosition = point->transform.localPosition + Vec3{0, 1.2f, 0};
  orbit->target = focus;
  Quat view = Quat::Euler(14, orbit->newXValue, 0);
  cam->transform.localPosition =
      view * Vec3{0, 0, -orbit->distance} + focus->transform.localPosition;
  cam->transform.localRotation = view;
  auto* framing = cam->AddComponent<PartFraming>();
  framing->orbit = orbit;
  framing->point = point;
  framing->focus = focus;
  // A second camera behind the room for the menu backdrop; the scenes named "Garage" do without.
  GameObject* cameraParent = s.CreateObject("CameraParent");
  GameObject* menuCam = s.CreateObject("MenuCamera", &cameraParent->transform);
  menuCam->transform.localPosition = {0, 6, -20};
  menuCam->transform.LookAt({0, 1, 0});
  menuCam->AddComponent<Camera>()->depth = -1;
  menuCam->AddComponent<MenuCamera>();

  // Sounds of the shops.
  GameObject* sounds = s.CreateObject("GarageSounds");
  auto* box = sounds->AddComponent<AudioSource>();
  box->SetClip(synth::SuccessJingle());
  box->playOnAwake = false;
  GameObject* paintSoundObject = s.CreateObject("PaintSound");
  auto* paintSound = paintSoundObject->AddComponent<AudioSource>();
  paintSound->SetClip(synth::CoinsChime());
  paintSound->playOnAwake = false;

  // One tyre material for every truck shown, so a tyre tint stays on as the carousel steps
  // (the tint is not stored); each truck shown gets a body material of its own.
  auto tyres = Paint("GarageTyre", {0.07f, 0.07f, 0.08f, 1});

  // --- The interface. ---
  GameObject* canvas = MakeCanvas(s, "Canvas");
  Transform& root = MakeSafeRoot(s, canvas);
  MakeAdverts(s);
  // The store's review prompt, from the third visit to the garage on.
  s.CreateObject("ReviewPrompt")->AddComponent<RManager>();
  // Dragging on the open floor turns the camera; the panels above it take their own presses.
  GameObject* dragArea = s.CreateObject("DragArea", &root);
  dragArea->AddComponent<RectTransform>()->Stretch();
  auto* drag = dragArea->AddComponent<DragCamera>();
  drag->cm = orbit;
  auto* pointer = dragArea->AddComponent<PointerEvents>();
  pointer->onPointerDown.AddListener([d = Ref<DragCamera>(drag)](const PointerEventData&) {
    if (auto* x = d.get()) x->EnableDrag(true);
  });
  pointer->onPointerUp.AddListener([d = Ref<DragCamera>(drag)](const PointerEventData&) {
    if (auto* x = d.get()) x->EnableDrag(false);
  });

  // Top bar: the wallet, home, the coin shop, statistics.
  // It spans the canvas whatever its width; its buttons pack from the two ends.
  GameObject* topBar =
      PanelIn(s, root, "TopBar", TopStrip(Inset(0), kTopBarHeight), {0.08f, 0.1f, 0.14f, 0.85f});
  GameObject* stripes =
      PanelIn(s, topBar->transform, "TopBarStripes", BottomStrip(Inset(0), 6), palette::kButton);
  stripes->GetComponent<Image>()->sprite = "hazard_stripes";
  stripes->AddComponent<Parallax>()->speed = 0.25f;
  const Slot barInside = Inset(20, 13, 20, 13);
  // From the left HOME and STATS, from the right the wallet, + COINS and the advert switch;
  // the profile chip takes what is left between them.
  const std::vector<float> leftWidths{130, 130}, rightWidths{230, 150, 150};
  const float barGap = 12;
  const std::vector<Slot> barLeft = PackLeft(barInside, leftWidths, barGap);
  const std::vector<Slot> barRight = PackRight(barInside, rightWidths, barGap);
  Slot barMiddle = barInside;
  for (float w : leftWidths)
    barMiddle = RightOfLeft(barMiddle, w, barGap);
  for (float w : rightWidths)
    barMiddle = LeftOfRight(barMiddle, w, barGap);
  GameObject* walletPanel =
      PanelIn(s, topBar->transform, "WalletPanel", barRight[0], palette::kPanel);
  Text* coins = LabelIn(s, walletPanel->transform, "CoinsText", "", Inset(10, 4, 14, 4), 30,
                        TextAnchor::MiddleRight, palette::kCoin);
  GameObject* walletObject = s.CreateObject("Wallet");
  auto* walletSound = walletObject->AddComponent<AudioSource>();
  walletSound->playOnAwake = false;
  auto* wallet = walletObject->AddComponent<T_Money>();
  wallet->totalMoneyKey = "Coins";
  wallet->totalMoneyText = coins;
  wallet->buyClip = synth::CoinsChime();
  wallet->errorClip = synth::ErrorBuzz();

  auto* select = s.CreateObject("VehicleSelect")->AddComponent<VehicleSelect>();
  for (size_t i = 0; i < trucks.size(); ++i) {
    select->vehicles.push_back(TruckTemplate(trucks[i], static_cast<int>(i), {tyres}));
    select->Values.push_back(trucks[i].price);
  }
  select->point = point;

  ButtonIn(s, topBar->transform, "hoems", "HOME", barLeft[0],
           ButtonAction(select, [](VehicleSelect& v) { v.hoems(); }), palette::kButtonQuiet);
  Arrange(&MakeRemoveAdsButton(s, topBar->transform, {})->gameObject(), barRight[2]);
  ButtonIn(s, topBar->transform, "buyFromShop", "+ COINS", barRight[1],
           ButtonAction(select, [](VehicleSelect& v) { v.buyFromShop(); }));

  // The carousel: one pair of arrows steps the truck on show. Beneath it the price (OWNED once
  // bought) with BUY above it, and SELECT, which only an owned truck can press.
  GameObject* carousel = s.CreateObject("CarouselPanel", &root);
  carousel->AddComponent<RectTransform>()->Stretch();
  GameObject* selectButtons = s.CreateObject("SelectButtons", &carousel->transform);
  selectButtons->AddComponent<RectTransform>()->Stretch();
  ButtonIn(s, selectButtons->transform, "PrevCar", "<", Box({0, 0.5f}, {80, 0}, {100, 140}),
           ButtonAction(select, [](VehicleSelect& v) { v.PrevCar(); }), palette::kButtonQuiet, 44);
  ButtonIn(s, selectButtons->transform, "NextCar", ">", Box({1, 0.5f}, {-80, 0}, {100, 140}),
           ButtonAction(select, [](VehicleSelect& v) { v.NextCar(); }), palette::kButtonQuiet, 44);
  const Slot priceSlot = Box({0.5f, 0}, {-160, 75}, {300, 90});
  const Slot selectSlot = Box({0.5f, 0}, {160, 75}, {260, 90});
  Button* selectCar = ButtonIn(s, selectButtons->transform, "SelectCar", "SELECT", selectSlot,
                               ButtonAction(select, [](VehicleSelect& v) { v.SelectCar(); }));
  select->selectButton = selectCar;
  GameObject* pricePanel =
      PanelIn(s, carousel->transform, "PricePanel", priceSlot, palette::kPanel);
  select->vehiclePriceText =
      LabelIn(s, pricePanel->transform, "VehiclePrice", "", Inset(10, 5, 10, 5), 36,
              TextAnchor::MiddleCenter, palette::kCoin);
  // Over SELECT while it cannot be pressed: says why, beside a lock.
  GameObject* lock =
      PanelIn(s, carousel->transform, "Lock", Box({0.5f, 0}, {160, 162}, {260, 64}), kLockShade);
  MakeLockIcon(s, lock->transform, "LockIcon", LeftStrip(Inset(16, 10, 0, 10), 44));
  LabelIn(s, lock->transform, "LockText", "LOCKED", Inset(70, 4, 10, 4), 34,
          TextAnchor::MiddleLeft);
  select->Lock = lock;
  Button* buy =
      ButtonIn(s, carousel->transform, "BuyCar", "BUY", Box({0.5f, 0}, {-160, 170}, {300, 80}),
               ButtonAction(select, [](VehicleSelect& v) { v.BuyCar(); }), kBuyGreen);
  select->Buy = &buy->gameObject();
  select->selectButtons = selectButtons;

  // The figures of the truck on show, one page per truck; the carousel turns the pages.
  GameObject* info =
      PanelIn(s, root, "InfoPanel", Box({0, 0.5f}, {300, 40}, {300, 250}), palette::kPanel);
  auto* infoCarousel = info->AddComponent<aracsec>();
  std::array<Ref<GameObject>*, 5> infoPanels = {&infoCarousel->bir, &infoCarousel->iki,
                                                &infoCarousel->uc, &infoCarousel->dort,
                                                &infoCarousel->bes};
  for (size_t p = 0; p < 5; ++p) {
    GameObject* page = s.CreateObject("TruckInfo" + std::to_string(p), &info->transform);
    page->AddComponent<RectTransform>()->Stretch();
    if (p < trucks.size()) {
      const TruckSpec& t = trucks[p];
      std::vector<Slot> lines = Column(Inset(14, 12, 14, 10), 5, 4);
      LabelIn(s, page->transform, "TruckInfoName" + std::to_string(p), t.name, lines[0], 30,
              TextAnchor::MiddleCenter, palette::kCoin);
      const std::string figures[] = {
          "Mass " + GroupDigits(static_cast<int>(t.mass)) + " kg",
          "Length " + OneDecimal(t.size.z) + " m",
          "Top speed " + std::to_string(StockTopSpeed(t)) + " mph",
          "Fully upgraded " + std::to_string(UpgradedTopSpeed(t)) + " mph"};
      for (size_t f = 0; f < 4; ++f)
        LabelIn(s, page->transform, "TruckInfoText" + std::to_string(p) + "_" + std::to_string(f),
                figures[f], lines[f + 1], 24, TextAnchor::MiddleLeft);
    }
    page->SetActive(false);
    *infoPanels[p] = page;
  }

  // --- Panels that open over the garage. ---
  // The menu stands at the right, the shop panels along the bottom: the truck in the middle
  // stays in view while they show (the camera frames it above them).
  GameObject* menu =
      PanelIn(s, root, "GarageMenu", Box({1, 0.5f}, {-190, -40}, {320, 540}), palette::kPanel);
  GameObject* customize = s.CreateObject("CustomizeMenu", &root);
  customize->AddComponent<RectTransform>()->Stretch();
  const Slot bottomPanel = BottomStrip(Inset(20, 20, 20, 0), 240);
  GameObject* paint = PanelIn(s, root, "PaintPanel", LeftStrip(bottomPanel, 820), palette::kPanel);
  GameObject* upgrades =
      PanelIn(s, root, "UpgradePanel", LeftStrip(bottomPanel, 820), palette::kPanel);
  // Over the truck, between the top bar and the screen's foot, as wide as the canvas allows.
  GameObject* levelPanel =
      PanelIn(s, root, "LevelSelectPanel", Inset(40, 30, 40, kTopBarHeight + 20), palette::kPanel);
  // Dialogs draw on a canvas of their own above the garage, each on a veil that dims it and
  // holds off its presses.
  GameObject* overlays = MakeCanvas(s, "Overlays", 10);
  GameObject* statsVeil = MakeModalVeil(s, overlays->transform, "StatisticsVeil");
  GameObject* stats = PanelIn(s, statsVeil->transform, "StatisticsPanel",
                              Box({0.5f, 0.5f}, {0, -40}, {560, 470}), palette::kPanel);

  FrameWhenShown(menu, framing, kWholeTruck);
  FrameWhenShown(carousel, framing, kWholeTruck);
  FrameWhenShown(paint, framing, kWholeTruck);
  FrameWhenShown(upgrades, framing, kWholeTruck);
  select->modsec = menu;
  select->mainMenu = menu;
  select->customizeMenu = customize;
  select->bir = carousel;
  select->iki = info;
  select->uc = statsVeil;
  select->dort = levelPanel;
  select->bes = topBar;
  select->alti = upgrades;

  // The garage menu of a selected truck: a title over one column of buttons.
  const Slot menuInside = Inset(20);
  LabelIn(s, menu->transform, "GarageMenuTitle", "YOUR TRUCK", TopStrip(menuInside, 40), 30,
          TextAnchor::MiddleCenter, palette::kCoin);
  std::vector<Slot> menuRows = Column(BelowTop(menuInside, 40, 14), 7, 10);
  ButtonIn(s, menu->transform, "OpenLevelSelect", "DRIVE", menuRows[0], Toggle(levelPanel, menu));
  ButtonIn(s, menu->transform, "OpenCustomizeMenu", "ACCESSORIES", menuRows[1],
           ButtonAction(select, [](VehicleSelect& v) { v.OpenCustomizeMenu(); }),
           palette::kButtonQuiet);
  ButtonIn(s, menu->transform, "OpenPaint", "PAINT", menuRows[2], Toggle(paint, menu),
           palette::kButtonQuiet);
  auto* upgradeSystem = s.CreateObject("UpgradeSystem")->AddComponent<UpgradeSystem>();
  ButtonIn(s, menu->transform, "OpenUpgrade", "UPGRADES", menuRows[3],
           ButtonAction(upgradeSystem, [](UpgradeSystem& u) { u.OpenUpgrade(); }),
           palette::kButtonQuiet);
  // Free driving in the practice yard with the truck chosen here.
  auto* yardLoader = menu->AddComponent<MainMenu>();
  ButtonIn(s, menu->transform, "LoadLevelYard", "PRACTICE YARD", menuRows[4],
           ButtonAction(yardLoader, [](MainMenu& m) { m.LoadLevel("Yard"); }),
           palette::kButtonQuiet);
  AsBack(ButtonIn(
      s, menu->transform, "BackToCarousel", "TRUCKS", menuRows[5],
      [c = Ref<GameObject>(carousel), b = Ref<GameObject>(selectButtons), i = Ref<GameObject>(info),
       m = Ref<GameObject>(menu)] {
        // The customise menu hid the carousel's buttons; they come back with it.
        if (GameObject* o = m.get()) o->SetActive(false);
        for (const Ref<GameObject>* shown : {&c, &b, &i})
          if (GameObject* o = shown->get()) o->SetActive(true);
      },
      palette::kButtonQuiet));
  ButtonIn(
      s, menu->transform, "LoadLevelTrailers", "TRAILERS", menuRows[6],
      [&g = s.game()] { g.LoadScene("Trailers"); }, palette::kButtonQuiet);
  ButtonIn(
      s, topBar->transform, "OpenStatistics", "STATS", barLeft[1],
      [st = Ref<GameObject>(statsVeil)] {
        if (GameObject* o = st.get()) o->SetActive(!o->activeSelf());
      },
      palette::kButtonQuiet);

  // The accessory shop: one tab per kind, one panel of item buttons per tab.
  GameObject* shopObject = s.CreateObject("AccessoryShop");
  auto* shop = shopObject->AddComponent<T_Shop>();
  shop->boxSound = box;
  shop->ringPrice = garage.rims;
  shop->tekerPrice = garage.wheels;
  shop->stickerPrice = garage.stickers;
  shop->hornPrice = garage.horns;
  shop->guardPrice = garage.guards;
  shop->roofPrice = garage.roofs;
  shop->exhaustPrice = garage.exhausts;
  std::vector<KindPanel> kinds = {
      {ItemType::Ring, "ShowRims", "RimPanel", "SelectRing", "Ring", garage.rims},
      {ItemType::Teker, "ShowWheels", "WheelPanel", "SelectRing", "Teker", garage.wheels},
      {ItemType::Sticker, "ShowStickers", "StickerPanel", "SelectRing", "Sticker", garage.stickers},
      {ItemType::Horn, "ShowHorns", "HornPanel", "SelectHorn", "Horn", garage.horns},
      {ItemType::Guard, "ShowGuards", "GuardPanel", "SelectGuard", "Guard", garage.guards},
      {ItemType::Roof, "ShowRoofs", "RoofPanel", "SelectRoof", "Roof", garage.roofs},
      {ItemType::Exhaust, "ShowExhausts", "ExhaustPanel", "SelectExhaust", "Exhaust",
       garage.exhausts},
  };
  const char* captions[] = {"RIMS", "TYRES", "STICKERS", "HORNS", "GUARDS", "ROOF", "EXHAUST"};
  // Items along the bottom, the tabs in a strip above them with DONE at its right end: the
  // tabs share what DONE leaves, so no tab can slide under it.
  const Slot itemsSlot = BottomStrip(Inset(20, 20, 20, 0), 210);
  const Slot tabsSlot = BottomStrip(Inset(20, 240, 20, 0), 64);
  GameObject* tabs = PanelIn(s, customize->transform, "CustomizeTabs", tabsSlot, palette::kPanel);
  const Slot tabsInside = Inset(6);
  const std::vector<Slot> tabSlots = Row(LeftOfRight(tabsInside, 150, 16), 7, 6);
  std::vector<GameObject*> kindPanels;
  // The shop's pictures are of the items as the first truck wears them: the framing fills each
  // picture whatever the truck, so one set serves every truck.
  const TruckSpec& pictureTruck = trucks.front();
  for (size_t k = 0; k < kinds.size(); ++k) {
    const KindPanel& kp = kinds[k];
    GameObject* panel = PanelIn(s, customize->transform, kp.panel, itemsSlot, palette::kPanel);
    kindPanels.push_back(panel);
    FrameWhenShown(panel, framing, ViewOf(kp.kind));
    AccessorySelection* selection = nullptr;
    std::function<void(int)> pick;
    switch (kp.kind) {
      case ItemType::Ring: {
        auto* c = panel->AddComponent<T_RingSelection>();
        pick = [r = Ref<T_RingSelection>(c)](int i) {
          if (auto* x = r.get()) x->SelectRing(i);
        };
        selection = c;
        break;
      }
      case ItemType::Teker: {
        auto* c = panel->AddComponent<T_TekerSelection>();
        pick = [r = Ref<T_TekerSelection>(c)](int i) {
          if (auto* x = r.get()) x->SelectRing(i);
        };
        selection = c;
        break;
      }
      case ItemType::Sticker: {
        auto* c = panel->AddComponent<T_StickerSelection>();
        pick = [r = Ref<T_StickerSelection>(c)](int i) {
          if (auto* x = r.get()) x->SelectRing(i);
        };
        selection = c;
        break;
      }
      case ItemType::Horn: {
        auto* c = panel->AddComponent<T_HornSelection>();
        pick = [r = Ref<T_HornSelection>(c)](int i) {
          if (auto* x = r.get()) x->SelectHorn(i);
        };
        selection = c;
        break;
      }
      case ItemType::Guard: {
        auto* c = panel->AddComponent<T_GuardSelection>();
        pick = [r = Ref<T_GuardSelection>(c)](int i) {
          if (auto* x = r.get()) x->SelectGuard(i);
        };
        selection = c;
        break;
      }
      case ItemType::Roof: {
        auto* c = panel->AddComponent<T_RoofSelection>();
        pick = [r = Ref<T_RoofSelection>(c)](int i) {
          if (auto* x = r.get()) x->SelectRoof(i);
        };
        selection = c;
        break;
      }
      case ItemType::Exhaust: {
        auto* c = panel->AddComponent<T_ExhaustSelection>();
        pick = [r = Ref<T_ExhaustSelection>(c)](int i) {
          if (auto* x = r.get()) x->SelectExhaust(i);
        };
        selection = c;
        break;
      }
    }
    selection->tShop = shop;
    T_Shop::KindLists lists = shop->Lists(kp.kind);
    // One cell per item: its picture, its name and its price. A locked item's picture is
    // dimmed under a padlock at its top corner; the words below stay clear of both.
    const std::vector<Slot> cells = Row(Inset(10), static_cast<int>(kp.prices.size()), 8);
    for (size_t i = 0; i < kp.prices.size(); ++i) {
      std::string n = std::to_string(i);
      const int item = static_cast<int>(i);
      Button* b = ButtonIn(
          s, panel->transform, kp.select + n, "", cells[i], [pick, item] { pick(item); },
          palette::kButtonQuiet);
      Transform& bt = b->gameObject().transform;
      const Slot pictureSlot = Inset(6, 58, 6, 6);
      GameObject* picture =
          PanelIn(s, bt, std::string(kp.word) + "Picture" + n, pictureSlot, Color::white());
      auto* image = picture->GetComponent<Image>();
      image->model = AccessoryPicture(kp.kind, item, pictureTruck);
      // An item that is nothing to see (no guard, the plain roof) shows as a struck-out ring.
      if (!image->model) {
        image->sprite = "none";
        image->color = {0.62f, 0.66f, 0.72f, 1};
      }
      LabelIn(s, bt, std::string(kp.word) + "Name" + n, AccessoryName(kp.kind, item),
              BottomStrip(Inset(2, 30, 2, 0), 26), 17);
      lists.priceTexts.push_back(LabelIn(s, bt, std::string(kp.word) + "Price" + n, "",
                                         BottomStrip(Inset(2, 4, 2, 0), 26), 19,
                                         TextAnchor::MiddleCenter, palette::kCoin));
      GameObject* itemLock =
          PanelIn(s, bt, std::string(kp.word) + "Lock" + n, pictureSlot, kLockShade);
      MakeLockIcon(s, itemLock->transform, std::string(kp.word) + "LockIcon" + n,
                   Box({1, 1}, {-16, -18}, {24, 28}));
      lists.locks.push_back(itemLock);
    }
    ButtonIn(s, tabs->transform, kp.tab, captions[k], tabSlots[k], nullptr, palette::kButtonQuiet,
             22);
    if (k > 0) panel->SetActive(false);
  }
  // Each tab shows its own panel and hides the others, stands out from the others, and turns
  // the camera to the part it changes.
  std::vector<Ref<Image>> tabFaces;
  std::vector<Ref<Text>> tabCaptions;
  for (size_t k = 0; k < kinds.size(); ++k) {
    GameObject& tab = tabs->transform.Find(kinds[k].tab)->gameObject();
    tabFaces.emplace_back(tab.GetComponent<Image>());
    tabCaptions.emplace_back(
        tab.transform.Find(std::string(kinds[k].tab) + "Label")->gameObject().GetComponent<Text>());
  }
  auto markTab = [tabFaces, tabCaptions](size_t active) {
    for (size_t j = 0; j < tabFaces.size(); ++j) {
      if (Image* face = tabFaces[j].get())
        face->color = j == active ? palette::kButton : palette::kButtonQuiet;
      if (Text* caption = tabCaptions[j].get())
        caption->color = j == active ? palette::kDarkLabel : palette::kLabel;
    }
  };
  markTab(0);
  for (size_t k = 0; k < kinds.size(); ++k) {
    std::vector<Ref<GameObject>> all(kindPanels.begin(), kindPanels.end());
    Button* tab = tabs->transform.Find(kinds[k].tab)->gameObject().GetComponent<Button>();
    tab->onClick.AddListener([all, k, markTab] {
      for (size_t j = 0; j < all.size(); ++j)
        if (GameObject* o = all[j].get()) o->SetActive(j == k);
      markTab(k);
    });
  }
  AsBack(ButtonIn(s, tabs->transform, "CloseCustomize", "DONE", RightStrip(tabsInside, 150),
                  Toggle(menu, customize)));
  customize->SetActive(false);

  // The purchase window of an accessory, on a veil that dims the garage: the two together are
  // the modal dialog, so nothing under it (the carousel, the tabs, DONE) takes a press, and in
  // the window a press beside the dialog lands on the veil. It names the item and its price.
  GameObject* purchase = MakeModalVeil(s, overlays->transform, "PurchaseVeil");
  GameObject* window = PanelIn(s, purchase->transform, "PurchaseWindow",
                               Box({0.5f, 0.5f}, {0, 60}, {560, 280}), palette::kPanel);
  const Slot windowInside = Inset(24);
  shop->questionText = LabelIn(s, window->transform, "PurchaseQuestion", "Buy this item?",
                               AboveBottom(windowInside, 80, 16), 34);
  shop->nameOf = [](ItemType kind, int item) { return AccessoryName(kind, item); };
  const std::vector<Slot> answer = Row(CentreIn(BottomStrip(windowInside, 80), {440, 80}), 2, 40);
  ButtonIn(s, window->transform, "BuyItem", "BUY", answer[0],
           ButtonAction(shop, [](T_Shop& t) { t.BuyItem(); }), kBuyGreen);
  AsBack(ButtonIn(s, window->transform, "ShowWindowFalse", "NO", answer[1],
                  ButtonAction(shop, [](T_Shop& t) { t.ShowWindow(false); }),
                  palette::kButtonQuiet));
  purchase->SetActive(false);
  shop->shopWindow = purchase;

  // The paint shop: nine colours bought once, five wheel tints bought each time. Rows from the
  // top: the title with the wallet, the colours, the tyre tints with DONE at the right.
  auto* picker = paint->AddComponent<ColorPicker>();
  picker->Colors = garage.paint;
  picker->paralar = wallet;
  picker->cahs = paintSound;
  std::array<Ref<GameObject>*, 9> locks = {&picker->bir,  &picker->iki,   &picker->uc,
                                           &picker->dort, &picker->bes,   &picker->alti,
                                           &picker->yedi, &picker->sekiz, &picker->dokuz};
  std::array<Ref<GameObject>*, 9> buyButtons = {
      &picker->butonbir,  &picker->butoniki,   &picker->butonuc,
      &picker->butondort, &picker->butonbes,   &picker->butonalti,
      &picker->butonyedi, &picker->butonsekiz, &picker->butondokuz};
  std::array<Ref<GameObject>*, 9> boughtButtons = {
      &picker->satinbutonbir,  &picker->satinbutoniki,   &picker->satinbutonuc,
      &picker->satinbutondort, &picker->satinbutonbes,   &picker->satinbutonalti,
      &picker->satinbutonyedi, &picker->satinbutonsekiz, &picker->satinbutondokuz};
  using Buy = void (ColorPicker::*)();
  const Buy buyColour[] = {
      &ColorPicker::birboya,  &ColorPicker::ikiboya,   &ColorPicker::ucboya,
      &ColorPicker::dortboya, &ColorPicker::besboya,   &ColorPicker::altiboya,
      &ColorPicker::yediboya, &ColorPicker::sekizboya, &ColorPicker::dokuzboya};
  const Slot paintInside = Inset(16, 12, 16, 10);
  const Slot paintTitleRow = TopStrip(paintInside, 32);
  const Slot tintRow = BottomStrip(paintInside, 56);
  const Slot colourRow = BelowTop(AboveBottom(paintInside, 56, 12), 32, 8);
  LabelIn(s, paint->transform, "PaintTitle",
          "PAINT  " + FormatBalance(ColorPicker::kPrice) + " a colour, then free for every truck",
          LeftOfRight(paintTitleRow, 220, 10), 22, TextAnchor::MiddleLeft);
  const std::vector<Slot> colourSlots = Row(colourRow, 9, 10);
  for (int k = 1; k <= 9; ++k) {
    GameObject* slot = PanelIn(s, paint->transform, "ColorSlot" + std::to_string(k),
                               colourSlots[static_cast<size_t>(k - 1)], garage.paint[k - 1]);
    std::string flag = ColorPicker::FlagKey(k);
    const Slot pressSlot = BottomStrip(Inset(4), 34);
    Button* b =
        ButtonIn(s, slot->transform, flag + "boya", FormatBalance(ColorPicker::kPrice), pressSlot,
                 ButtonAction(picker, [f = buyColour[k - 1]](ColorPicker& p) { (p.*f)(); }),
                 palette::kButton, 20);
    Button* chosen =
        ButtonIn(s, slot->transform, "SetColor" + std::to_string(k - 1), "USE", pressSlot,
                 ButtonAction(picker, [k](ColorPicker& p) { p.SetColor(k - 1); }),
                 palette::kButtonQuiet, 20);
    chosen->gameObject().SetActive(false);
    GameObject* colourLock = s.CreateObject("ColorLock" + std::to_string(k), &slot->transform);
    colourLock->AddComponent<RectTransform>();
    Arrange(colourLock, Box({0.5f, 1}, {0, -22}, {26, 30}));
    MakeLockIcon(s, colourLock->transform, "ColorLockIcon" + std::to_string(k), Inset(0));
    *locks[static_cast<size_t>(k - 1)] = colourLock;
    *buyButtons[static_cast<size_t>(k - 1)] = &b->gameObject();
    *boughtButtons[static_cast<size_t>(k - 1)] = &chosen->gameObject();
  }
  auto* tint = paint->AddComponent<tekerboya>();
  tint->teker = tyres;
  tint->totalMoneyText =
      LabelIn(s, paint->transform, "TintCoinsText", "", RightStrip(paintTitleRow, 220), 24,
              TextAnchor::MiddleRight, palette::kCoin);
  const std::vector<Slot> tintSlots = PackLeft(tintRow, {230, 64, 64, 64, 64, 64}, 10);
  LabelIn(s, paint->transform, "TintTitle", "TYRES  " + FormatBalance(tekerboya::kPrice) + " each",
          tintSlots[0], 22, TextAnchor::MiddleLeft);
  struct TintButton {
    const char* name;
    Color colour;
    void (tekerboya::*act)();
  };
  const TintButton tintButtons[] = {{"beyaz", {1, 1, 1, 1}, &tekerboya::beyaz},
                                    {"kirmzi", {1, 0, 0, 1}, &tekerboya::kirmzi},
                                    {"sari", {1, 0.92f, 0.016f, 1}, &tekerboya::sari},
                                    {"siyah", {0.05f, 0.05f, 0.05f, 1}, &tekerboya::siyah},
                                    {"mavi", {0, 1, 1, 1}, &tekerboya::mavi}};
  for (size_t i = 0; i < 5; ++i)
    ButtonIn(s, paint->transform, tintButtons[i].name, "", tintSlots[i + 1],
             ButtonAction(tint, [f = tintButtons[i].act](tekerboya& t) { (t.*f)(); }),
             tintButtons[i].colour);
  AsBack(ButtonIn(s, paint->transform, "ClosePaint", "DONE", RightStrip(tintRow, 150),
                  Toggle(menu, paint)));
  // A colour for a rewarded video, painted free on the chosen truck once the video has run to
  // its end; just above the paint panel, at its right end.
  const int adColour = static_cast<int>(garage.paint.size()) - 1;
  if (adColour >= 0) {
    GameObject* adOffer = PanelIn(s, paint->transform, "AdColourOffer",
                                  Box({1, 1}, {-260, 38}, {520, 56}), palette::kPanel);
    PanelIn(s, adOffer->transform, "AdColourSwatch", LeftStrip(Inset(8), 60),
            garage.paint[static_cast<size_t>(adColour)]);
    auto* reward = adOffer->AddComponent<VideoReward>();
    reward->onReward.AddListener(
        ButtonAction(picker, [adColour](ColorPicker& p) { p.SetColorads(adColour); }));
    ButtonIn(s, adOffer->transform, "WatchColorVideo", "WATCH A VIDEO: THIS PAINT FREE",
             RightOfLeft(Inset(6), 68, 8), ButtonAction(reward, [](VideoReward& r) { r.Watch(); }),
             palette::kButton, 22);
  }
  paint->SetActive(false);

  // Upgrades: a row per track (name, level, price of the next, +1), DONE in a column of its own
  // so it cannot land on a row's button.
  upgradeSystem->enginePrice = garage.engine;
  upgradeSystem->speedPrice = garage.speed;
  upgradeSystem->brakePrice = garage.brake;
  upgradeSystem->boxSound = box;
  upgradeSystem->upgradeMenu = upgrades;
  upgradeSystem->controlls = menu;
  const Slot upgradesInside = Inset(20, 14, 20, 10);
  LabelIn(s, upgrades->transform, "UpgradeTitle", "UPGRADES", TopStrip(upgradesInside, 36), 30,
          TextAnchor::MiddleCenter, palette::kCoin);
  const Slot upgradesBody = BelowTop(upgradesInside, 36, 10);
  struct UpgradeRow {
    const char* title;
    const char* level;
    const char* price;
    const char* action;
    Ref<Text>* levelText;
    Ref<Text>* priceText;
    void (UpgradeSystem::*buy)();
  };
  const UpgradeRow rows[] = {
      {"ENGINE", "EngineTXT", "EnginePrice", "EngineUpgrade", &upgradeSystem->EngineTXT,
       &upgradeSystem->enginePriceText, &UpgradeSystem::EngineUpgrade},
      {"SPEED", "SpeedTXT", "SpeedPrice", "SpeedUpgrade", &upgradeSystem->SpeedTXT,
       &upgradeSystem->speedPriceText, &UpgradeSystem::SpeedUpgrade},
      {"BRAKES", "BrakeTXT", "BrakePrice", "BrakeUpgrade", &upgradeSystem->BrakeTXT,
       &upgradeSystem->brakePriceText, &UpgradeSystem::BrakeUpgrade},
  };
  const std::vector<Slot> rowSlots = Column(LeftOfRight(upgradesBody, 150, 24), 3, 10);
  for (size_t r = 0; r < 3; ++r) {
    const Slot& row = rowSlots[r];
    const std::vector<Slot> cells = PackLeft(LeftOfRight(row, 120, 10), {180, 120}, 10);
    LabelIn(s, upgrades->transform, std::string(rows[r].action) + "Title", rows[r].title, cells[0],
            26, TextAnchor::MiddleLeft);
    *rows[r].levelText = LabelIn(s, upgrades->transform, rows[r].level, "", cells[1], 26);
    *rows[r].priceText = LabelIn(s, upgrades->transform, rows[r].price, "",
                                 RightOfLeft(LeftOfRight(row, 120, 10), 310, 10), 26,
                                 TextAnchor::MiddleCenter, palette::kCoin);
    ButtonIn(s, upgrades->transform, rows[r].action, "+1", RightStrip(row, 120),
             ButtonAction(upgradeSystem, [f = rows[r].buy](UpgradeSystem& u) { (u.*f)(); }));
  }
  // The close button runs the same switch as the one that opened the panel.
  AsBack(ButtonIn(s, upgrades->transform, "OpenUpgrade", "DONE",
                  BottomStrip(RightStrip(upgradesBody, 150), 56),
                  ButtonAction(upgradeSystem, [](UpgradeSystem& u) { u.OpenUpgrade(); }),
                  palette::kButtonQuiet));
  upgrades->SetActive(false);

  // Level select: one button per shipped level, with lock, stars and best time, in a grid of
  // at most three rows between the title and the buttons at the foot.
  auto* levelSelect = levelPanel->AddComponent<LevelSelect>();
  levelSelect->currentMenu = menu;
  levelSelect->nextMenu = levelPanel;
  const Slot levelsInside = Inset(24, 20, 24, 14);
  LabelIn(s, levelPanel->transform, "LevelSelectTitle", "CHOOSE A LEVEL",
          TopStrip(levelsInside, 44), 34, TextAnchor::MiddleCenter, palette::kCoin);
  // Twelve levels a page in two rows of six, as many pages as the shipped levels need.
  const int perRow = 6, perPage = 12;
  auto* pages = levelPanel->AddComponent<LevelPages>();
  pages->levelsPerPage = perPage;
  const std::vector<Slot> levelCells =
      Grid(BelowTop(AboveBottom(levelsInside, 76, 16), 44, 12), perPage, perRow, 16);
  for (size_t i = 0; i < levels.size(); ++i) {
    std::string n = std::to_string(i);
    const size_t onPage = i % perPage;
    if (onPage == 0) {
      GameObject* page =
          s.CreateObject("LevelPage" + std::to_string(i / perPage), &levelPanel->transform);
      page->AddComponent<RectTransform>()->Stretch();
      pages->pages.push_back(page);
    }
    Transform& page = pages->pages.back()->transform;
    int id = static_cast<int>(i);
    Button* b = ButtonIn(s, page, "SelectLevel" + n, std::to_string(i + 1), levelCells[onPage],
                         ButtonAction(levelSelect, [id](LevelSelect& l) { l.SelectLevel(id); }),
                         palette::kButtonQuiet, 40);
    Transform& bt = b->gameObject().transform;
    for (int star = 0; star < 3; ++star) {
      GameObject* mark = PanelIn(
          s, bt, "Star" + std::to_string(star + 1) + "Level" + n,
          Box({0.5f, 1}, {-36.0f + 36.0f * static_cast<float>(star), -22}, {28, 28}), kStarOn);
      mark->GetComponent<Image>()->sprite = "star";
      mark->SetActive(false);
      (star == 0   ? levelSelect->star1Level
       : star == 1 ? levelSelect->star2Level
                   : levelSelect->star3Level)
          .push_back(mark);
    }
    levelSelect->bestTime.push_back(
        LabelIn(s, bt, "BestTime" + n, "00:00", BottomStrip(Inset(4, 6, 4, 0), 26), 20));
    levelSelect->Locks.push_back(MakeLock(s, bt, "LevelLock" + n));
  }
  auto* loader = levelPanel->AddComponent<MainMenu>();
  GameObject* loading = MakeFullPanel(s, overlays->transform, "Loading", {0, 0, 0, 0.85f});
  MakeLabel(s, loading->transform, "LoadingText", "LOADING...", {{0.5f, 0.5f}, {}, {600, 100}}, 56);
  loading->SetActive(false);
  loader->Loading = loading;
  yardLoader->Loading = loading;
  levelSelect->loading = loading;
  select->Loading = loading;
  const Slot levelFootStrip = BottomStrip(levelsInside, 76);
  const std::vector<Slot> levelFoot = Row(CentreIn(levelFootStrip, {560, 76}), 2, 40);
  AsBack(ButtonIn(s, levelPanel->transform, "CloseLevelSelect", "BACK", levelFoot[0],
                  Toggle(menu, levelPanel), palette::kButtonQuiet));
  ButtonIn(s, levelPanel->transform, "LoadLevelParking", "DRIVE", levelFoot[1],
           ButtonAction(loader, [](MainMenu& m) { m.LoadLevel("Parking"); }));
  pages->previous =
      &ButtonIn(s, levelPanel->transform, "LevelPagePrev", "<", LeftStrip(levelFootStrip, 100),
                ButtonAction(pages, [](LevelPages& p) { p.Previous(); }), palette::kButtonQuiet)
           ->gameObject();
  pages->next =
      &ButtonIn(s, levelPanel->transform, "LevelPageNext", ">", RightStrip(levelFootStrip, 100),
                ButtonAction(pages, [](LevelPages& p) { p.Next(); }), palette::kButtonQuiet)
           ->gameObject();
  pages->pageLabel =
      LabelIn(s, levelPanel->transform, "LevelPageText", "",
              RightStrip(TopStrip(levelsInside, 44), 140), 28, TextAnchor::MiddleRight);
  levelPanel->SetActive(false);

  // Statistics: a title, a column of figures, the experience bar, two buttons.
  auto* statistics = stats->AddComponent<Statistics>();
  const Slot statsInside = Inset(28, 22, 28, 14);
  LabelIn(s, stats->transform, "StatisticsTitle", "STATISTICS", TopStrip(statsInside, 44), 34,
          TextAnchor::MiddleCenter, palette::kCoin);
  struct StatRow {
    const char* caption;
    const char* name;
    Ref<Text>* label;
  };
  const StatRow statRows[] = {{"Parkings done", "TotalPassedText", &statistics->TotalPassed},
                              {"Levels failed", "TotalFailedText", &statistics->TotalFailed},
                              {"Levels opened", "PassedLevelsText", &statistics->PassedLevels},
                              {"Collisions", "TotalCollisionsText", &statistics->TotalCollisions},
                              {"Coins", "TotalScoresText", &statistics->TotalScores}};
  const Slot statsFoot = BottomStrip(statsInside, 64);
  const Slot xpRow = BottomStrip(AboveBottom(statsInside, 64, 16), 32);
  const std::vector<Slot> statLines =
      Column(BelowTop(AboveBottom(statsInside, 64 + 16 + 32, 16), 44, 10), 5, 6);
  for (size_t r = 0; r < 5; ++r) {
    LabelIn(s, stats->transform, std::string(statRows[r].name) + "Caption", statRows[r].caption,
            statLines[r], 26, TextAnchor::MiddleLeft);
    *statRows[r].label = LabelIn(s, stats->transform, statRows[r].name, "", statLines[r], 26,
                                 TextAnchor::MiddleRight);
  }
  GameObject* barObject = PanelIn(s, stats->transform, "LevelXPBar", LeftOfRight(xpRow, 120, 16),
                                  palette::kButtonQuiet);
  auto* bar = barObject->AddComponent<Slider>();
  bar->SetRange(0, garage.experienceBarMax);
  bar->interactable = false;
  statistics->levelXP = bar;
  statistics->levelXpTXT = LabelIn(s, stats->transform, "LevelXPText", "", RightStrip(xpRow, 120),
                                   26, TextAnchor::MiddleRight);
  const std::vector<Slot> statButtons = Row(CentreIn(statsFoot, {460, 64}), 2, 20);
  ButtonIn(s, stats->transform, "LoadState", "REFRESH", statButtons[0],
           ButtonAction(statistics, [](Statistics& st) { st.LoadState(); }), palette::kButtonQuiet);
  AsBack(ButtonIn(s, stats->transform, "CloseStatistics", "CLOSE", statButtons[1],
                  [st = Ref<GameObject>(statsVeil)] {
                    if (GameObject* o = st.get()) o->SetActive(false);
                  }));
  statsVeil->SetActive(false);

  // The coin offer, for anything the coins do not reach: a modal dialog too.
  GameObject* offerVeil = MakeModalVeil(s, overlays->transform, "OfferVeil");
  GameObject* offer = PanelIn(s, offerVeil->transform, "OfferWindow",
                              Box({0.5f, 0.5f}, {}, {620, 300}), palette::kPanel);
  const Slot offerInside = Inset(28);
  LabelIn(s, offer->transform, "OfferText", "Not enough coins.\nGet more in the coin shop?",
          AboveBottom(offerInside, 84, 16), 32);
  const std::vector<Slot> offerAnswer =
      Row(CentreIn(BottomStrip(offerInside, 84), {520, 84}), 2, 40);
  ButtonIn(s, offer->transform, "ShopNow", "COIN SHOP", offerAnswer[0],
           ButtonAction(select, [](VehicleSelect& v) { v.buyFromShop(); }));
  AsBack(ButtonIn(
      s, offer->transform, "CloseOffer", "LATER", offerAnswer[1],
      [o = Ref<GameObject>(offerVeil)] {
        if (GameObject* x = o.get()) x->SetActive(false);
      },
      palette::kButtonQuiet));
  offerVeil->SetActive(false);
  wallet->showOfferWindow = offerVeil;
  select->Shop = offerVeil;
  upgradeSystem->Shop = offerVeil;
  menu->SetActive(false);
  BuildGarageProfile(s, topBar->transform, overlays->transform);
  // The owner chip takes the middle of the bar, as wide as its text and no wider than the bar
  // leaves between its buttons.
  if (Transform* chip = topBar->transform.Find("OpenProfile")) {
    Arrange(&chip->gameObject(), barMiddle);
    if (auto* fit = chip->gameObject().GetComponent<OwnerChipFit>()) {
      fit->left = barMiddle.offsetMin.x;
      fit->rightMargin = -barMiddle.offsetMax.x;
      fit->height = kTopBarHeight + barMiddle.offsetMax.y - barMiddle.offsetMin.y;
    }
  }
}

void BuildCoinShop(Scene& s) {
  GameObject* canvas = MakeCanvas(s, "Canvas");
  Transform& root = canvas->transform;
  MakeFullPanel(s, root, "Backdrop", palette::kBackdrop);
  // Edge to edge at every screen shape; the stripes move inside it, not the strip.
  GameObject* stripes =
      PanelIn(s, root, "ShopStripes", BelowTop(TopStrip(Inset(0), 155), 145, 0), palette::kButton);
  stripes->GetComponent<Image>()->sprite = "hazard_stripes";
  stripes->AddComponent<Parallax>();
  MakeLabel(s, root, "ShopTitle", "COIN SHOP", {{0.5f, 1}, {0, -60}, {800, 100}}, 72,
            TextAnchor::MiddleCenter, palette::kButton);
  GameObject* walletPanel =
      MakePanel(s, root, "WalletPanel", {{1, 1}, {-24, -24}, {300, 70}}, palette::kPanel);
  Text* coins = MakeLabel(s, walletPanel->transform, "CoinsText", "", {{0.5f, 0.5f}, {}, {280, 60}},
                          36, TextAnchor::MiddleRight, palette::kCoin);
  GameObject* walletObject = s.CreateObject("Wallet");
  walletObject->AddComponent<AudioSource>()->playOnAwake = false;
  auto* wallet = walletObject->AddComponent<T_Money>();
  wallet->totalMoneyKey = "Coins";
  wallet->totalMoneyText = coins;
  wallet->buyClip = synth::CoinsChime();
  wallet->errorClip = synth::ErrorBuzz();

  struct Grant {
    const char* name;
    const char* caption;
    void (T_Money::*act)();
  };
  const Grant grants[] = {{"bir", "500", &T_Money::bir},
                          {"elli", "50,000", &T_Money::elli},
                          {"yuzellik", "150,000", &T_Money::yuzellik},
                          {"ikiyuzelli", "250,000", &T_Money::ikiyuzelli},
                          {"ucyuz", "300,000", &T_Money::ucyuz},
                          {"besyuz", "500,000", &T_Money::besyuz},
                          {"birmilyon", "1,000,000", &T_Money::birmilyon},
                          {"gunluk", "DAILY 500", &T_Money::gunluk},
                          {"rastgele", "LUCKY BAG", &T_Money::rastgele}};
  for (size_t i = 0; i < std::size(grants); ++i) {
    float x = -420 + 280.0f * static_cast<float>(i % 4);
    float y = 90 - 120.0f * static_cast<float>(i / 4);
    MakeButton(s, root, grants[i].name, grants[i].caption, {{0.5f, 0.5f}, {x, y}, {250, 96}},
               ButtonAction(wallet, [f = grants[i].act](T_Money& m) { (m.*f)(); }));
  }

  GameObject* overlays = MakeCanvas(s, "Overlays", 10);
  GameObject* loading = MakeFullPanel(s, overlays->transform, "Loading", {0, 0, 0, 0.85f});
  MakeLabel(s, loading->transform, "LoadingText", "LOADING...", {{0.5f, 0.5f}, {}, {600, 100}}, 56);
  loading->SetActive(false);
  auto* menu = s.CreateObject("ShopMenu")->AddComponent<MainMenu>();
  menu->Loading = loading;
  AsBack(MakeButton(
      s, root, "LoadLevelgaraj", "BACK TO THE GARAGE", {{0.5f, 0}, {0, 40}, {420, 90}},
      ButtonAction(menu, [](MainMenu& m) { m.LoadLevel("garaj"); }), palette::kButtonQuiet));
  GameObject* extras = BuildExtrasPanel(s, overlays->transform);
  MakeButton(
      s, root, "OpenExtras", "EXTRAS", {{0, 1}, {24, -24}, {220, 70}},
      [e = Ref<GameObject>(extras)] {
        if (GameObject* o = e.get()) o->SetActive(true);
      },
      palette::kButtonQuiet);
}

}  // namespace hy
