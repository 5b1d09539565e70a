/*
 * Lays out the title screen and wires its buttons to the components that act on them. Two canvases
 * are used: the menu itself, and one above it for the loading panel, the exit dialog and the
 * settings. Panels are made before the components and buttons that refer to them, then switched
 * off where they must start hidden. Button handlers hold Ref handles and test them on each press,
 * so a press whose target is gone does nothing.
 */
#include "scenes/entry_menu_scene.h"

#include "menus/entry_menu.h"
#include "menus/main_utility.h"
#include "monetisation/review_prompts.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "scenes/ad_kit.h"
#include "scenes/menu_panels.h"
#include "scenes/ui_kit.h"
#include "state/t_money.h"

namespace hy {

void BuildEntryMenu(Scene& scene) {
  GameObject* canvas = MakeCanvas(scene, "Canvas");
  Transform& root = MakeSafeRoot(scene, canvas);
  MakeAdverts(scene);
  MakeFullPanel(scene, root, "Backdrop", palette::kBackdrop);
  MakeLabel(scene, root, "Title", "HAULYARD", {{0.5f, 1}, {0, -60}, {900, 120}}, 96,
            TextAnchor::MiddleCenter, palette::kButton);
  MakeLabel(scene, root, "Tagline", "Back it in. Hold it there.", {{0.5f, 1}, {0, -165}, {900, 50}},
            30);

  // The wallet, top right.
  GameObject* walletPanel =
      MakePanel(scene, root, "WalletPanel", {{1, 1}, {-24, -24}, {300, 70}}, palette::kPanel);
  // Starts empty because the amount is not known here; the label is handed to T_Money below.
  Text* coins =
      MakeLabel(scene, walletPanel->transform, "CoinsText", "", {{0.5f, 0.5f}, {}, {280, 60}}, 36,
                TextAnchor::MiddleRight, palette::kCoin);
  GameObject* walletObject = scene.CreateObject("Wallet");
  auto* sound = walletObject->AddComponent<AudioSource>();
  sound->playOnAwake = false;
  auto* wallet = walletObject->AddComponent<T_Money>();
  wallet->totalMoneyKey = "Coins";
  wallet->totalMoneyText = coins;
  wallet->buyClip = synth::CoinsChime();
  wallet->errorClip = synth::ErrorBuzz();

  // Overlays are built first so the buttons can point at them; they sit above the menu.
  GameObject* overlays = MakeCanvas(scene, "Overlays", 10);
  GameObject* loading = MakeFullPanel(scene, overlays->transform, "Loading", {0, 0, 0, 0.85f});
  MakeLabel(scene, loading->transform, "LoadingText", "LOADING...", {{0.5f, 0.5f}, {}, {600, 100}},
            56);
  // Hidden until needed. MainUtility and MainMenu are both given this same panel, so either can
  // show it.
  loading->SetActive(false);

  GameObject* exitMenu = MakeVeil(scene, overlays->transform, "exitMenu", {0, 0, 0, 0.6f});
  GameObject* dialog = MakePanel(scene, exitMenu->transform, "ExitDialog",
                                 {{0.5f, 0.5f}, {}, {620, 300}}, palette::kPanel);
  MakeLabel(scene, dialog->transform, "ExitQuestion", "Leave the yard?",
            {{0.5f, 1}, {0, -40}, {560, 70}}, 40);

  GameObject* utilityObject = scene.CreateObject("MainUtility");
  auto* utility = utilityObject->AddComponent<MainUtility>();
  // The utility and the menu components share one object, and the dialog's two answers go to
  // different ones: YES to MainMenu, NO to MainUtility.
  utility->Loading = loading;
  utility->exitMenu = exitMenu;
  auto* menu = utilityObject->AddComponent<MainMenu>();
  menu->Loading = loading;
  auto* entry = utilityObject->AddComponent<giris>();
  auto* share = utilityObject->AddComponent<shareScript>();

  // Handlers capture these handles by value, since the raw pointers are locals of this function
  // and would not tell whether their object still exists.
  Ref<MainMenu> menuRef(menu);
  Ref<MainUtility> utilityRef(utility);
  Ref<giris> entryRef(entry);
  Ref<GameObject> exitRef(exitMenu);
  MakeButton(scene, dialog->transform, "Exit", "YES", {{0.5f, 0}, {-140, 40}, {240, 84}},
             [menuRef] {
               if (auto* m = menuRef.get()) m->Exit();
             });
  AsBack(MakeButton(
      scene, dialog->transform, "SetFalseexitMenu", "NO", {{0.5f, 0}, {140, 40}, {240, 84}},
      [utilityRef, exitRef] {
        if (auto* u = utilityRef.get()) u->SetFalse(exitRef.get());
      },
      palette::kButtonQuiet));
  // Switched off after its contents are built. No handler here opens it directly; MainUtility
  // holds the reference.
  exitMenu->SetActive(false);

  // The menu column, narrow enough to leave the rating panel its corner on a 4:3 screen.
  const float top = 60;
  // Rows are centred 100 apart and are 80 high, which leaves gaps of 20. PLAY is 100 high and so
  // has its next row 110 below: it spans 10 to 110, and that row -90 to -10.
  constexpr float kColumn = 380;
  // A first-time player registers on the way; a registered one goes straight to the garage.
  MakeButton(scene, root, "LoadLevelgaraj", "PLAY", {{0.5f, 0.5f}, {0, top}, {kColumn, 100}},
             [menuRef] {
               // The preference is read at the press, not when the menu is built, so a
               // registration made meanwhile counts. Any value other than 3 leads to the Register
               // scene.
               if (auto* m = menuRef.get())
                 m->LoadLevel(m->prefs().GetInt("StartMenu") == 3 ? "garaj" : "Register");
             });
  // RATE and SHARE split the column: each is 380 / 2 - 10 = 180 wide, centred at -100 and 100, so
  // they span -190 to -10 and 10 to 190. The outer edges line up with PLAY.
  MakeButton(
      scene, root, "rate", "RATE",
      {{0.5f, 0.5f}, {-kColumn / 4 - 5, top - 110}, {kColumn / 2 - 10, 80}},
      [entryRef] {
        if (auto* e = entryRef.get()) e->rate();
      },
      palette::kButtonQuiet);
  MakeButton(
      scene, root, "Share", "SHARE",
      {{0.5f, 0.5f}, {kColumn / 4 + 5, top - 110}, {kColumn / 2 - 10, 80}},
      [s = Ref<shareScript>(share)] {
        if (auto* x = s.get()) x->Share();
      },
      palette::kButtonQuiet);
  MakeButton(
      scene, root, "more", "MORE GAMES", {{0.5f, 0.5f}, {0, top - 210}, {kColumn, 80}},
      [entryRef] {
        if (auto* e = entryRef.get()) e->more();
      },
      palette::kButtonQuiet);
  // Settings, over the menu; the ambience of the yard is the menu's music.
  GameObject* musicObject = scene.CreateObject("MenuMusic");
  // Created before the settings panel, which takes this source as an argument.
  auto* music = musicObject->AddComponent<AudioSource>();
  music->SetClip(synth::Ambience());
  music->loop = true;
  music->volume = 0.5f;
  GameObject* settings = BuildSettingsPanel(scene, overlays->transform, music);
  MakeButton(
      scene, root, "OpenSettings", "SETTINGS", {{0.5f, 0.5f}, {0, top - 310}, {kColumn, 80}},
      [p = Ref<GameObject>(settings)] {
        if (GameObject* o = p.get()) o->SetActive(true);
      },
      palette::kButtonQuiet);
  MakeButton(
      scene, root, "exitt", "QUIT", {{0, 0}, {24, 24}, {180, 70}},
      [entryRef] {
        if (auto* e = entryRef.get()) e->exitt();
      },
      palette::kButtonQuiet);
  MakeButton(
      scene, root, "AC", "HOME", {{0, 1}, {24, -24}, {180, 70}},
      [entryRef] {
        if (auto* e = entryRef.get()) e->AC();
      },
      palette::kButtonQuiet);

  // Adverts off for good, through the offerwall; under the wallet.
  MakeRemoveAdsButton(scene, root, {{1, 1}, {-24, -110}, {220, 70}});

  // The rating panel, until the player has pressed its rate button once.
  // Narrow enough to stay clear of the menu column on a 4:3 screen.
  GameObject* ratePanel =
      MakePanel(scene, root, "ratepanel", {{1, 0}, {-24, 24}, {320, 170}}, palette::kPanel);
  const Slot rateInside = Inset(16);
  // The panel is 320 wide, so the inset leaves 288, and 168 + 16 + 104 fills it exactly. In
  // height, 170 - 32 - 64 - 8 leaves 66 for the two lines of text. Widening a button or the gap
  // needs a wider panel.
  const std::vector<Slot> rateButtons = PackLeft(BottomStrip(rateInside, 64), {168, 104}, 16);
  LabelIn(scene, ratePanel->transform, "RatePanelText", "Enjoying Haulyard?\nRate it in the store.",
          AboveBottom(rateInside, 64, 8), 26);
  auto* rating = ratePanel->AddComponent<ratesistem>();
  rating->ratepanel = ratePanel;
  // Two separate steps, the store first and then the rating component. Each handle is tested by
  // itself, so one step still runs if the other's target is gone.
  ButtonIn(
      scene, ratePanel->transform, "ratekaydet", "RATE NOW", rateButtons[0],
      [entryRef, r = Ref<ratesistem>(rating)] {
        if (auto* e = entryRef.get()) e->rate();
        if (auto* x = r.get()) x->ratekaydet();
      },
      palette::kButton, 26);
  // LATER just hides the panel and tells the rating component nothing, so the press is not
  // recorded as a rating.
  ButtonIn(
      scene, ratePanel->transform, "CloseRatePanel", "LATER", rateButtons[1],
      [p = Ref<GameObject>(ratePanel)] {
        if (auto* x = p.get()) x->SetActive(false);
      },
      palette::kButtonQuiet, 26);
}

}  // namespace hy
