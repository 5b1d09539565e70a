#include "scenes/garage_scene.h"

#include <array>
#include <functional>
#include <string>

#include "effects/decorative_motion.h"
#include "effects/orbit_camera.h"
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
#include "platform/ui/image.h"
#include "platform/ui/modal.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "scenes/ad_kit.h"
#include "scenes/driving_kit.h"
#include "scenes/garage_data.h"
#include "scenes/level_data.h"
#include "scenes/menu_panels.h"
#include "scenes/truck_template.h"
#include "scenes/ui_kit.h"
#include "scenes/world_kit.h"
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
constexpr Color kStarOn{1.0f, 0.84f, 0.2f, 1};

// A lock overlay over a button: a dark veil and the word, not in the way of the press.
GameObject* MakeLock(Scene& s, Transform& parent, const std::string& name) {
  GameObject* lock = MakeFullPanel(s, parent, name, kLockShade);
  MakeLabel(s, lock->transform, name + "Text", "LOCKED", {{0.5f, 0.5f}, {}, {200, 30}}, 18);
  return lock;
}

// A dialog's backdrop over the whole screen, dimming what it holds off; the dialog is its child.
GameObject* MakeModalVeil(Scene& s, Transform& parent, const std::string& name) {
  GameObject* veil = MakeFullPanel(s, parent, name, {0, 0, 0, 0.45f});
  veil->AddComponent<Modal>();
  return veil;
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
  orbit->target = point;
  orbit->distance = 13;
  orbit->minDistance = 8;
  orbit->maxDistance = 18;
  orbit->yMinLimit = 5;
  orbit->yMaxLimit = 60;
  orbit->xSpeed = 40;
  orbit->ySpeed = 20;
  orbit->pinchSpeed = 0.4f;
  orbit->yOffset = 1.2f;
  orbit->newXValue = -35;
  Quat view = Quat::Euler(14, orbit->newXValue, 0);
  cam->transform.localPosition =
      view * Vec3{0, 0, -orbit->distance} + point->transform.localPosition + Vec3{0, 1.2f, 0};
  cam->transform.localRotation = view;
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
  GameObject* topBar =
      MakePanel(s, root, "TopBar", {{0.5f, 1}, {0, 0}, {1280, 90}}, {0.08f, 0.1f, 0.14f, 0.85f});
  GameObject* stripes = MakePanel(s, topBar->transform, "TopBarStripes",
                                  {{0.5f, 0}, {0, 0}, {1280, 6}}, palette::kButton);
  stripes->GetComponent<Image>()->sprite = "hazard_stripes";
  stripes->AddComponent<Parallax>()->speed = 0.25f;
  GameObject* walletPanel = MakePanel(s, topBar->transform, "WalletPanel",
                                      {{1, 0.5f}, {-20, 0}, {300, 64}}, palette::kPanel);
  Text* coins = MakeLabel(s, walletPanel->transform, "CoinsText", "", {{0.5f, 0.5f}, {}, {280, 56}},
                          34, TextAnchor::MiddleRight, palette::kCoin);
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

  MakeButton(s, topBar->transform, "hoems", "HOME", {{0, 0.5f}, {20, 0}, {160, 64}},
             ButtonAction(select, [](VehicleSelect& v) { v.hoems(); }), palette::kButtonQuiet);
  MakeRemoveAdsButton(s, topBar->transform, {{1, 0.5f}, {-530, 0}, {170, 64}});
  MakeButton(s, topBar->transform, "buyFromShop", "+ COINS", {{1, 0.5f}, {-340, 0}, {170, 64}},
             ButtonAction(select, [](VehicleSelect& v) { v.buyFromShop(); }));

  // The carousel.
  GameObject* carousel = s.CreateObject("CarouselPanel", &root);
  carousel->AddComponent<RectTransform>()->Stretch();
  GameObject* selectButtons = s.CreateObject("SelectButtons", &carousel->transform);
  selectButtons->AddComponent<RectTransform>()->Stretch();
  MakeButton(s, selectButtons->transform, "PrevCar", "<", {{0, 0.5f}, {30, 0}, {100, 140}},
             ButtonAction(select, [](VehicleSelect& v) { v.PrevCar(); }), palette::kButtonQuiet);
  MakeButton(s, selectButtons->transform, "NextCar", ">", {{1, 0.5f}, {-30, 0}, {100, 140}},
             ButtonAction(select, [](VehicleSelect& v) { v.NextCar(); }), palette::kButtonQuiet);
  MakeButton(s, selectButtons->transform, "SelectCar", "SELECT", {{0.5f, 0}, {160, 30}, {260, 90}},
             ButtonAction(select, [](VehicleSelect& v) { v.SelectCar(); }));
  GameObject* pricePanel = MakePanel(s, carousel->transform, "PricePanel",
                                     {{0.5f, 0}, {-160, 30}, {300, 90}}, palette::kPanel);
  select->vehiclePriceText =
      MakeLabel(s, pricePanel->transform, "VehiclePrice", "", {{0.5f, 0.5f}, {}, {280, 80}}, 36,
                TextAnchor::MiddleCenter, palette::kCoin);
  GameObject* lock =
      MakePanel(s, carousel->transform, "Lock", {{0.5f, 0.5f}, {0, 40}, {260, 80}}, kLockShade);
  MakeLabel(s, lock->transform, "LockText", "LOCKED", {{0.5f, 0.5f}, {}, {240, 70}}, 40);
  select->Lock = lock;
  Button* buy = MakeButton(
      s, carousel->transform, "BuyCar", "BUY", {{0.5f, 0}, {-160, 130}, {300, 80}},
      ButtonAction(select, [](VehicleSelect& v) { v.BuyCar(); }), {0.15f, 0.6f, 0.25f, 1});
  select->Buy = &buy->gameObject();
  select->selectButtons = selectButtons;

  // The truck-information carousel: five panels, all hidden until it shows one.
  GameObject* info =
      MakePanel(s, root, "InfoPanel", {{0, 0.5f}, {150, 60}, {300, 240}}, palette::kPanel);
  auto* infoCarousel = info->AddComponent<aracsec>();
  std::array<Ref<GameObject>*, 5> infoPanels = {&infoCarousel->bir, &infoCarousel->iki,
                                                &infoCarousel->uc, &infoCarousel->dort,
                                                &infoCarousel->bes};
  for (size_t p = 0; p < 5; ++p) {
    GameObject* page = s.CreateObject("TruckInfo" + std::to_string(p), &info->transform);
    page->AddComponent<RectTransform>()->Stretch();
    if (p < trucks.size()) {
      const TruckSpec& t = trucks[p];
      MakeLabel(s, page->transform, "TruckInfoName" + std::to_string(p), t.name,
                {{0.5f, 1}, {0, -15}, {280, 40}}, 28, TextAnchor::MiddleCenter, palette::kCoin);
      MakeLabel(s, page->transform, "TruckInfoText" + std::to_string(p),
                "Mass " + std::to_string(static_cast<int>(t.mass)) + " kg\nLength " +
                    std::to_string(static_cast<int>(t.size.z * 10 + 0.5f) / 10) + " m\nTop speed " +
                    std::to_string(static_cast<int>(t.maxSpeed.back())) + " mph",
                {{0.5f, 0.5f}, {0, -10}, {280, 120}}, 22);
    }
    page->SetActive(false);
    *infoPanels[p] = page;
  }
  MakeButton(s, info->transform, "aracdegisgeri", "<", {{0, 0}, {10, 10}, {60, 44}},
             ButtonAction(infoCarousel, [](aracsec& a) { a.aracdegisgeri(); }),
             palette::kButtonQuiet);
  MakeButton(s, info->transform, "aracdegisileri", ">", {{1, 0}, {-10, 10}, {60, 44}},
             ButtonAction(infoCarousel, [](aracsec& a) { a.aracdegisileri(); }),
             palette::kButtonQuiet);

  // --- Panels that open over the garage. ---
  GameObject* menu =
      MakePanel(s, root, "GarageMenu", {{1, 0.5f}, {-30, -20}, {320, 480}}, palette::kPanel);
  GameObject* customize = s.CreateObject("CustomizeMenu", &root);
  customize->AddComponent<RectTransform>()->Stretch();
  GameObject* paint =
      MakePanel(s, root, "PaintPanel", {{0, 0}, {20, 20}, {760, 300}}, palette::kPanel);
  GameObject* upgrades =
      MakePanel(s, root, "UpgradePanel", {{0, 0}, {20, 20}, {760, 300}}, palette::kPanel);
  GameObject* levelPanel = MakePanel(s, root, "LevelSelectPanel",
                                     {{0.5f, 0.5f}, {0, -30}, {1100, 560}}, palette::kPanel);
  GameObject* stats =
      MakePanel(s, root, "StatisticsPanel", {{0.5f, 0.5f}, {0, -30}, {560, 470}}, palette::kPanel);

  select->modsec = menu;
  select->mainMenu = menu;
  select->customizeMenu = customize;
  select->bir = carousel;
  select->iki = info;
  select->uc = stats;
  select->dort = levelPanel;
  select->bes = topBar;
  select->alti = upgrades;

  // The garage menu of a selected truck.
  MakeLabel(s, menu->transform, "GarageMenuTitle", "YOUR TRUCK", {{0.5f, 1}, {0, -20}, {300, 40}},
            30, TextAnchor::MiddleCenter, palette::kCoin);
  MakeButton(s, menu->transform, "OpenLevelSelect", "DRIVE", {{0.5f, 1}, {0, -80}, {280, 70}},
             Toggle(levelPanel, menu));
  MakeButton(
      s, menu->transform, "OpenCustomizeMenu", "ACCESSORIES", {{0.5f, 1}, {0, -160}, {280, 64}},
      ButtonAction(select, [](VehicleSelect& v) { v.OpenCustomizeMenu(); }), palette::kButtonQuiet);
  MakeButton(s, menu->transform, "OpenPaint", "PAINT", {{0.5f, 1}, {0, -234}, {280, 64}},
             Toggle(paint, menu), palette::kButtonQuiet);
  auto* upgradeSystem = s.CreateObject("UpgradeSystem")->AddComponent<UpgradeSystem>();
  MakeButton(s, menu->transform, "OpenUpgrade", "UPGRADES", {{0.5f, 1}, {0, -308}, {280, 64}},
             ButtonAction(upgradeSystem, [](UpgradeSystem& u) { u.OpenUpgrade(); }),
             palette::kButtonQuiet);
  MakeButton(
      s, menu->transform, "BackToCarousel", "TRUCKS", {{0.5f, 1}, {0, -390}, {280, 64}},
      [c = Ref<GameObject>(carousel), b = Ref<GameObject>(selectButtons), i = Ref<GameObject>(info),
       m = Ref<GameObject>(menu)] {
        // The customise menu hid the carousel's buttons; they come back with it.
        if (GameObject* o = m.get()) o->SetActive(false);
        for (const Ref<GameObject>* shown : {&c, &b, &i})
          if (GameObject* o = shown->get()) o->SetActive(true);
      },
      palette::kButtonQuiet);
  MakeButton(s, menu->transform, "LoadLevelTrailers", "TRAILERS", {{0.5f, 1}, {0, -464}, {280, 64}},
             [&g = s.game()] { g.LoadScene("Trailers"); });
  MakeButton(
      s, topBar->transform, "OpenStatistics", "STATS", {{0, 0.5f}, {200, 0}, {160, 64}},
      [st = Ref<GameObject>(stats)] {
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
  GameObject* tabs = MakePanel(s, customize->transform, "CustomizeTabs",
                               {{0.5f, 0}, {0, 250}, {1180, 64}}, palette::kPanel);
  std::vector<GameObject*> kindPanels;
  for (size_t k = 0; k < kinds.size(); ++k) {
    const KindPanel& kp = kinds[k];
    GameObject* panel = MakePanel(s, customize->transform, kp.panel,
                                  {{0.5f, 0}, {0, 20}, {1180, 220}}, palette::kPanel);
    kindPanels.push_back(panel);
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
    const float cell = 104;
    for (size_t i = 0; i < kp.prices.size(); ++i) {
      std::string n = std::to_string(i);
      float x =
          -cell * (static_cast<float>(kp.prices.size()) - 1) / 2 + cell * static_cast<float>(i);
      Button* b = MakeButton(
          s, panel->transform, kp.select + n, "#" + std::to_string(i + 1),
          {{0.5f, 0.5f}, {x, 20}, {96, 110}}, [pick, i] { pick(static_cast<int>(i)); },
          palette::kButtonQuiet);
      lists.priceTexts.push_back(
          MakeLabel(s, b->gameObject().transform, std::string(kp.word) + "Price" + n, "",
                    {{0.5f, 0}, {0, -36}, {96, 30}}, 22, TextAnchor::MiddleCenter, palette::kCoin));
      lists.locks.push_back(
          MakeLock(s, b->gameObject().transform, std::string(kp.word) + "Lock" + n));
    }
    MakeButton(s, tabs->transform, kp.tab, captions[k],
               {{0, 0.5f}, {10 + 166 * static_cast<float>(k), 0}, {160, 54}}, nullptr,
               palette::kButtonQuiet);
    if (k > 0) panel->SetActive(false);
  }
  // Each tab shows its own panel and hides the others.
  for (size_t k = 0; k < kinds.size(); ++k) {
    std::vector<Ref<GameObject>> all(kindPanels.begin(), kindPanels.end());
    Button* tab = tabs->transform.Find(kinds[k].tab)->gameObject().GetComponent<Button>();
    tab->onClick.AddListener([all, k] {
      for (size_t j = 0; j < all.size(); ++j)
        if (GameObject* o = all[j].get()) o->SetActive(j == k);
    });
  }
  MakeButton(s, tabs->transform, "CloseCustomize", "DONE", {{1, 0.5f}, {-10, 0}, {150, 54}},
             Toggle(menu, customize));
  customize->SetActive(false);

  // The purchase window of an accessory, on a veil that dims the garage: the two together are
  // the modal dialog, so nothing under it (the carousel, the tabs, DONE) takes a press, and in
  // the window a press beside the dialog lands on the veil.
  GameObject* overlays = MakeCanvas(s, "Overlays", 10);
  GameObject* purchase = MakeModalVeil(s, overlays->transform, "PurchaseVeil");
  GameObject* window = MakePanel(s, purchase->transform, "PurchaseWindow",
                                 {{0.5f, 0.5f}, {0, 60}, {520, 240}}, palette::kPanel);
  MakeLabel(s, window->transform, "PurchaseQuestion", "Buy this item?",
            {{0.5f, 1}, {0, -30}, {480, 60}}, 36);
  MakeButton(s, window->transform, "BuyItem", "BUY", {{0.5f, 0}, {-120, 30}, {200, 80}},
             ButtonAction(shop, [](T_Shop& t) { t.BuyItem(); }), {0.15f, 0.6f, 0.25f, 1});
  MakeButton(s, window->transform, "ShowWindowFalse", "NO", {{0.5f, 0}, {120, 30}, {200, 80}},
             ButtonAction(shop, [](T_Shop& t) { t.ShowWindow(false); }), palette::kButtonQuiet);
  purchase->SetActive(false);
  shop->shopWindow = purchase;

  // The paint shop: nine colours bought once, five wheel tints bought each time.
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
  MakeLabel(s, paint->transform, "PaintTitle", "PAINT  50 $ a colour, then free for every truck",
            {{0.5f, 1}, {0, -12}, {740, 36}}, 24);
  for (int k = 1; k <= 9; ++k) {
    float x = 20 + 82.0f * static_cast<float>(k - 1);
    GameObject* slot = MakePanel(s, paint->transform, "ColorSlot" + std::to_string(k),
                                 {{0, 1}, {x, -60}, {76, 100}}, garage.paint[k - 1]);
    std::string flag = ColorPicker::FlagKey(k);
    Button* b =
        MakeButton(s, slot->transform, flag + "boya", "50 $", {{0.5f, 0}, {0, 4}, {70, 36}},
                   ButtonAction(picker, [f = buyColour[k - 1]](ColorPicker& p) { (p.*f)(); }));
    Button* chosen = MakeButton(s, slot->transform, "SetColor" + std::to_string(k - 1), "USE",
                                {{0.5f, 0}, {0, 4}, {70, 36}},
                                ButtonAction(picker, [k](ColorPicker& p) { p.SetColor(k - 1); }),
                                palette::kButtonQuiet);
    chosen->gameObject().SetActive(false);
    GameObject* colourLock = MakePanel(s, slot->transform, "ColorLock" + std::to_string(k),
                                       {{0.5f, 1}, {0, -4}, {40, 40}}, kLockShade);
    *locks[static_cast<size_t>(k - 1)] = colourLock;
    *buyButtons[static_cast<size_t>(k - 1)] = &b->gameObject();
    *boughtButtons[static_cast<size_t>(k - 1)] = &chosen->gameObject();
  }
  auto* tint = paint->AddComponent<tekerboya>();
  tint->teker = tyres;
  tint->totalMoneyText =
      MakeLabel(s, paint->transform, "TintCoinsText", "", {{1, 0}, {-20, 80}, {220, 40}}, 26,
                TextAnchor::MiddleRight, palette::kCoin);
  MakeLabel(s, paint->transform, "TintTitle", "TYRES  300 $ each time",
            {{0, 0}, {20, 80}, {400, 36}}, 24, TextAnchor::MiddleLeft);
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
    MakeButton(s, paint->transform, tintButtons[i].name, "",
               {{0, 0}, {20 + 90.0f * static_cast<float>(i), 16}, {80, 56}},
               ButtonAction(tint, [f = tintButtons[i].act](tekerboya& t) { (t.*f)(); }),
               tintButtons[i].colour);
  MakeButton(s, paint->transform, "ClosePaint", "DONE", {{1, 0}, {-20, 16}, {150, 56}},
             Toggle(menu, paint));
  // A colour for a rewarded video, painted free on the chosen truck once the video has run to
  // its end; just above the paint panel.
  const int adColour = static_cast<int>(garage.paint.size()) - 1;
  if (adColour >= 0) {
    GameObject* adOffer = MakePanel(s, paint->transform, "AdColourOffer",
                                    {{1, 1}, {0, 64}, {520, 56}}, palette::kPanel);
    MakePanel(s, adOffer->transform, "AdColourSwatch", {{0, 0.5f}, {8, 0}, {60, 40}},
              garage.paint[static_cast<size_t>(adColour)]);
    auto* reward = adOffer->AddComponent<VideoReward>();
    reward->onReward.AddListener(
        ButtonAction(picker, [adColour](ColorPicker& p) { p.SetColorads(adColour); }));
    Button* watch = MakeButton(s, adOffer->transform, "WatchColorVideo",
                               "WATCH A VIDEO: THIS PAINT FREE", {{1, 0.5f}, {-8, 0}, {430, 44}},
                               ButtonAction(reward, [](VideoReward& r) { r.Watch(); }));
    if (Transform* label = watch->transform().Find("WatchColorVideoLabel"))
      label->gameObject().GetComponent<Text>()->fontSize = 22;
  }
  paint->SetActive(false);

  // Upgrades.
  upgradeSystem->enginePrice = garage.engine;
  upgradeSystem->speedPrice = garage.speed;
  upgradeSystem->brakePrice = garage.brake;
  upgradeSystem->boxSound = box;
  upgradeSystem->upgradeMenu = upgrades;
  upgradeSystem->controlls = menu;
  MakeLabel(s, upgrades->transform, "UpgradeTitle", "UPGRADES", {{0.5f, 1}, {0, -12}, {740, 40}},
            30, TextAnchor::MiddleCenter, palette::kCoin);
  struct Row {
    const char* title;
    const char* level;
    const char* price;
    const char* action;
    Ref<Text>* levelText;
    Ref<Text>* priceText;
    void (UpgradeSystem::*buy)();
  };
  const Row rows[] = {
      {"ENGINE", "EngineTXT", "EnginePrice", "EngineUpgrade", &upgradeSystem->EngineTXT,
       &upgradeSystem->enginePriceText, &UpgradeSystem::EngineUpgrade},
      {"SPEED", "SpeedTXT", "SpeedPrice", "SpeedUpgrade", &upgradeSystem->SpeedTXT,
       &upgradeSystem->speedPriceText, &UpgradeSystem::SpeedUpgrade},
      {"BRAKES", "BrakeTXT", "BrakePrice", "BrakeUpgrade", &upgradeSystem->BrakeTXT,
       &upgradeSystem->brakePriceText, &UpgradeSystem::BrakeUpgrade},
  };
  for (size_t r = 0; r < 3; ++r) {
    float y = -70 - 66.0f * static_cast<float>(r);
    MakeLabel(s, upgrades->transform, std::string(rows[r].action) + "Title", rows[r].title,
              {{0, 1}, {20, y}, {200, 56}}, 28, TextAnchor::MiddleLeft);
    *rows[r].levelText =
        MakeLabel(s, upgrades->transform, rows[r].level, "", {{0, 1}, {230, y}, {140, 56}}, 28);
    *rows[r].priceText =
        MakeLabel(s, upgrades->transform, rows[r].price, "", {{0, 1}, {380, y}, {180, 56}}, 28,
                  TextAnchor::MiddleCenter, palette::kCoin);
    MakeButton(s, upgrades->transform, rows[r].action, "+1", {{1, 1}, {-20, y}, {150, 56}},
               ButtonAction(upgradeSystem, [f = rows[r].buy](UpgradeSystem& u) { (u.*f)(); }));
  }
  // The close button runs the same switch as the one that opened the panel.
  MakeButton(s, upgrades->transform, "OpenUpgrade", "DONE", {{1, 0}, {-20, 16}, {150, 56}},
             ButtonAction(upgradeSystem, [](UpgradeSystem& u) { u.OpenUpgrade(); }),
             palette::kButtonQuiet);
  upgrades->SetActive(false);

  // Level select: one button per shipped level, with lock, stars and best time.
  auto* levelSelect = levelPanel->AddComponent<LevelSelect>();
  levelSelect->currentMenu = menu;
  levelSelect->nextMenu = levelPanel;
  MakeLabel(s, levelPanel->transform, "LevelSelectTitle", "CHOOSE A LEVEL",
            {{0.5f, 1}, {0, -16}, {800, 44}}, 34, TextAnchor::MiddleCenter, palette::kCoin);
  const int perRow = 6;
  for (size_t i = 0; i < levels.size(); ++i) {
    std::string n = std::to_string(i);
    float x = -450 + 180.0f * static_cast<float>(i % perRow);
    float y = 110 - 190.0f * static_cast<float>(i / perRow);
    int id = static_cast<int>(i);
    Button* b = MakeButton(s, levelPanel->transform, "SelectLevel" + n, std::to_string(i + 1),
                           {{0.5f, 0.5f}, {x, y}, {160, 170}},
                           ButtonAction(levelSelect, [id](LevelSelect& l) { l.SelectLevel(id); }),
                           palette::kButtonQuiet);
    Transform& bt = b->gameObject().transform;
    for (int star = 0; star < 3; ++star) {
      GameObject* mark = MakePanel(
          s, bt, "Star" + std::to_string(star + 1) + "Level" + n,
          {{0.5f, 1}, {-40.0f + 40.0f * static_cast<float>(star), -14}, {30, 30}}, kStarOn);
      mark->SetActive(false);
      (star == 0   ? levelSelect->star1Level
       : star == 1 ? levelSelect->star2Level
                   : levelSelect->star3Level)
          .push_back(mark);
    }
    levelSelect->bestTime.push_back(
        MakeLabel(s, bt, "BestTime" + n, "00:00", {{0.5f, 0}, {0, 10}, {150, 30}}, 22));
    levelSelect->Locks.push_back(MakeLock(s, bt, "LevelLock" + n));
  }
  auto* loader = levelPanel->AddComponent<MainMenu>();
  GameObject* loading = MakeFullPanel(s, overlays->transform, "Loading", {0, 0, 0, 0.85f});
  MakeLabel(s, loading->transform, "LoadingText", "LOADING...", {{0.5f, 0.5f}, {}, {600, 100}}, 56);
  loading->SetActive(false);
  loader->Loading = loading;
  levelSelect->loading = loading;
  select->Loading = loading;
  MakeButton(s, levelPanel->transform, "LoadLevelParking", "DRIVE",
             {{0.5f, 0}, {140, 20}, {260, 80}},
             ButtonAction(loader, [](MainMenu& m) { m.LoadLevel("Parking"); }));
  MakeButton(s, levelPanel->transform, "CloseLevelSelect", "BACK",
             {{0.5f, 0}, {-140, 20}, {260, 80}}, Toggle(menu, levelPanel), palette::kButtonQuiet);
  levelPanel->SetActive(false);

  // Statistics.
  auto* statistics = stats->AddComponent<Statistics>();
  MakeLabel(s, stats->transform, "StatisticsTitle", "STATISTICS", {{0.5f, 1}, {0, -16}, {500, 44}},
            34, TextAnchor::MiddleCenter, palette::kCoin);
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
  for (size_t r = 0; r < 5; ++r) {
    float y = -80 - 52.0f * static_cast<float>(r);
    MakeLabel(s, stats->transform, std::string(statRows[r].name) + "Caption", statRows[r].caption,
              {{0, 1}, {30, y}, {280, 44}}, 26, TextAnchor::MiddleLeft);
    *statRows[r].label = MakeLabel(s, stats->transform, statRows[r].name, "",
                                   {{1, 1}, {-30, y}, {200, 44}}, 26, TextAnchor::MiddleRight);
  }
  GameObject* barObject = MakePanel(s, stats->transform, "LevelXPBar",
                                    {{0.5f, 0}, {-40, 110}, {380, 30}}, palette::kButtonQuiet);
  auto* bar = barObject->AddComponent<Slider>();
  bar->SetRange(0, garage.experienceBarMax);
  bar->interactable = false;
  statistics->levelXP = bar;
  statistics->levelXpTXT = MakeLabel(s, stats->transform, "LevelXPText", "",
                                     {{1, 0}, {-30, 110}, {110, 36}}, 26, TextAnchor::MiddleRight);
  MakeButton(s, stats->transform, "LoadState", "REFRESH", {{0.5f, 0}, {-130, 24}, {220, 64}},
             ButtonAction(statistics, [](Statistics& st) { st.LoadState(); }),
             palette::kButtonQuiet);
  MakeButton(s, stats->transform, "CloseStatistics", "CLOSE", {{0.5f, 0}, {130, 24}, {220, 64}},
             [st = Ref<GameObject>(stats)] {
               if (GameObject* o = st.get()) o->SetActive(false);
             });
  stats->SetActive(false);

  // The coin offer, for anything the coins do not reach: a modal dialog too.
  GameObject* offerVeil = MakeModalVeil(s, overlays->transform, "OfferVeil");
  GameObject* offer = MakePanel(s, offerVeil->transform, "OfferWindow",
                                {{0.5f, 0.5f}, {}, {620, 300}}, palette::kPanel);
  MakeLabel(s, offer->transform, "OfferText", "Not enough coins.\nGet more in the coin shop?",
            {{0.5f, 1}, {0, -30}, {580, 120}}, 32);
  MakeButton(s, offer->transform, "ShopNow", "COIN SHOP", {{0.5f, 0}, {-140, 40}, {240, 84}},
             ButtonAction(select, [](VehicleSelect& v) { v.buyFromShop(); }));
  MakeButton(
      s, offer->transform, "CloseOffer", "LATER", {{0.5f, 0}, {140, 40}, {240, 84}},
      [o = Ref<GameObject>(offerVeil)] {
        if (GameObject* x = o.get()) x->SetActive(false);
      },
      palette::kButtonQuiet);
  offerVeil->SetActive(false);
  wallet->showOfferWindow = offerVeil;
  select->Shop = offerVeil;
  upgradeSystem->Shop = offerVeil;
  menu->SetActive(false);
  BuildGarageProfile(s, topBar->transform, overlays->transform);
}

void BuildCoinShop(Scene& s) {
  GameObject* canvas = MakeCanvas(s, "Canvas");
  Transform& root = canvas->transform;
  MakeFullPanel(s, root, "Backdrop", palette::kBackdrop);
  GameObject* stripes =
      MakePanel(s, root, "ShopStripes", {{0.5f, 1}, {0, -150}, {1280, 10}}, palette::kButton);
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
  MakeButton(s, root, "LoadLevelgaraj", "BACK TO THE GARAGE", {{0.5f, 0}, {0, 40}, {420, 90}},
             ButtonAction(menu, [](MainMenu& m) { m.LoadLevel("garaj"); }), palette::kButtonQuiet);
  GameObject* extras = BuildExtrasPanel(s, overlays->transform);
  MakeButton(
      s, root, "OpenExtras", "EXTRAS", {{0, 1}, {24, -24}, {220, 70}},
      [e = Ref<GameObject>(extras)] {
        if (GameObject* o = e.get()) o->SetActive(true);
      },
      palette::kButtonQuiet);
}

}  // namespace hy
