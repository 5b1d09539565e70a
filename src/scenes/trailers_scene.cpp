/*
 * Builds the trailer menu: an introduction panel, a panel with four trailer cards, and the buttons
 * that lead to other scenes. Card texts and colours come from ShippedTrailers, while the current
 * choice is read from the "kargo" preference. A CHOOSE button calls the matching trailersec method
 * and then updates the shared label. The two panels are handed to the trailersistem component, and
 * the drive, quarry and back buttons simply load a scene.
 */
#include "scenes/trailers_scene.h"

#include <cmath>
#include <string>

#include "missions/cargo_menu.h"
#include "platform/core/game.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "platform/ui/text.h"
#include "scenes/trailer_data.h"
#include "scenes/ui_kit.h"

namespace hy {

namespace {

std::string Metres(float v) {
  return std::to_string(static_cast<int>(std::round(v * 10)) / 10) + "." +
         std::to_string(static_cast<int>(std::round(v * 10)) % 10) + " m";
}

}  // namespace

void BuildTrailers(Scene& s) {
  // The button handlers keep a reference to this object after the function returns, so the game
  // must outlive the scene's buttons.
  Game& game = s.game();
  GameObject* cam = s.CreateObject("MenuCamera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>()->clearColor = palette::kBackdrop;
  GameObject* canvas = MakeCanvas(s, "TrailerMenu");
  Transform& root = canvas->transform;
  MakeFullPanel(s, root, "Backdrop", palette::kBackdrop);
  MakeLabel(s, root, "TrailersTitle", "CARGO TRAILERS", {{0.5f, 1}, {0, -40}, {800, 60}}, 44,
            TextAnchor::MiddleCenter, palette::kCoin);

  // First visit: what trailer work is.
  GameObject* intro =
      MakePanel(s, root, "byuk", {{0.5f, 0.5f}, {0, -20}, {900, 420}}, palette::kPanel);
  MakeLabel(s, intro->transform, "IntroText1", "Pick a trailer at the depot, back your truck under",
            {{0.5f, 1}, {0, -60}, {860, 44}}, 30);
  MakeLabel(s, intro->transform, "IntroText2", "it to couple, follow the gates and park the rig.",
            {{0.5f, 1}, {0, -110}, {860, 44}}, 30);
  MakeLabel(s, intro->transform, "IntroText3", "Mind the fuel gauge and the toll on the motorway.",
            {{0.5f, 1}, {0, -160}, {860, 44}}, 30);
  // "next" remembers the visit; the menu opens again on the choice.
  auto* menu = s.CreateObject("TrailerSystem")->AddComponent<trailersistem>();
  // next() has to run before the reload, since the rebuilt scene depends on the visit it has
  // recorded.
  MakeButton(s, intro->transform, "next", "NEXT", {{0.5f, 0}, {0, 40}, {260, 80}},
             [m = Ref<trailersistem>(menu), &game] {
               if (trailersistem* t = m.get()) t->next();
               game.LoadScene("Trailers");
             });

  // The choice: four trailers, then drive.
  // Narrow enough for a 4:3 screen; the four cards share its width.
  GameObject* select =
      MakePanel(s, root, "tselect", {{0.5f, 0.5f}, {0, -10}, {1060, 470}}, palette::kPanel);
  const std::vector<Slot> cards = Row(TopStrip(Inset(20, 0, 20, 30), 290), 4, 16);
  auto* choice = s.CreateObject("TrailerChoice")->AddComponent<trailersec>();
  // These names, the method table below and the trailer list are matched by position. Entry 0 is
  // trailer 1 in all three, so they must be reordered together.
  const char* actions[] = {"kargobir", "kargoiki", "kargouc", "kargodort"};
  void (trailersec::*press[])() = {&trailersec::kargobir, &trailersec::kargoiki,
                                   &trailersec::kargouc, &trailersec::kargodort};
  const auto& trailers = ShippedTrailers();
  // The stored choice counts from 1, while the trailer list counts from 0.
  int chosen = game.prefs().GetInt("kargo");
  Text* chosenLabel =
      MakeLabel(s, select->transform, "ChosenCargo", "", {{0.5f, 0}, {-170, 40}, {600, 50}}, 28,
                TextAnchor::MiddleLeft, palette::kCoin);
  auto describe = [&](int i) { return "CHOSEN: " + trailers[static_cast<size_t>(i)].name; };
  // A value outside 1 to 4, such as 0, shows the prompt instead of being used as an index.
  chosenLabel->text = chosen >= 1 && chosen <= 4 ? describe(chosen - 1) : "CHOOSE A TRAILER";
  // The fixed count of four is within bounds because LoadTrailers rejects a list of another
  // length.
  for (int i = 0; i < 4; ++i) {
    const TrailerSpec& t = trailers[static_cast<size_t>(i)];
    GameObject* card =
        PanelIn(s, select->transform, std::string("Cargo") + std::to_string(i + 1),
                cards[static_cast<size_t>(i)],
                i + 1 == chosen ? Color{0.3f, 0.36f, 0.2f, 1} : palette::kButtonQuiet);
    MakePanel(s, card->transform, "Swatch", {{0.5f, 1}, {0, -20}, {200, 60}}, t.color);
    MakeLabel(s, card->transform, "CargoName", t.name, {{0.5f, 1}, {0, -100}, {230, 40}}, 28);
    MakeLabel(s, card->transform, "CargoLength", "LENGTH " + Metres(t.length),
              {{0.5f, 1}, {0, -140}, {230, 34}}, 24);
    // Works in tenths of a tonne: 12340 kg gives 123.4, rounded to 123, shown as "12.3 t".
    MakeLabel(s, card->transform, "CargoMass",
              "MASS " + std::to_string(static_cast<int>(std::round(t.mass / 100)) / 10) + "." +
                  std::to_string(static_cast<int>(std::round(t.mass / 100)) % 10) + " t",
              {{0.5f, 1}, {0, -174}, {230, 34}}, 24);
    // The label text is worked out now and stored in the handler as a string. Capturing describe
    // itself would leave it with references to this function's locals after they are gone.
    MakeButton(s, card->transform, actions[i], "CHOOSE", {{0.5f, 0}, {0, 20}, {200, 60}},
               [c = Ref<trailersec>(choice), f = press[i], l = Ref<Text>(chosenLabel),
                name = describe(i)] {
                 if (trailersec* t = c.get()) (t->*f)();
                 if (Text* label = l.get()) label->text = name;
               });
  }
  MakeButton(s, select->transform, "LoadLevelHaul", "DRIVE", {{1, 0}, {-150, 34}, {240, 70}},
             [&game] { game.LoadScene("Haul"); });
  // Handed over once both panels exist. This function hides neither, so choosing which one shows
  // is left to the component.
  menu->byuk = intro;
  menu->tselect = select;

  MakeButton(
      s, root, "LoadLevelCargoDrop", "QUARRY", {{0, 0}, {130, 40}, {220, 64}},
      [&game] { game.LoadScene("CargoDrop"); }, palette::kButtonQuiet);
  AsBack(MakeButton(
      s, root, "LoadLevelgaraj", "BACK", {{1, 0}, {-130, 40}, {220, 64}},
      [&game] { game.LoadScene("garaj"); }, palette::kButtonQuiet));
}

}  // namespace hy
