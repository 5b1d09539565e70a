/*
 * Builds the settings overlay as a tree of widgets and wires it to three components, Settings,
 * ayar and ControllSelection, which share one child object of the panel. Control flows from a
 * widget's listener to a method of one of these components; the widgets the components need are
 * also stored in their fields. Listeners hold Ref handles and test them before use, so one that
 * fires after its target is gone does nothing. SchemeStatus works the other way round: it reads
 * the stored control scheme and the motion sensor on each update and writes them to the screen.
 * The finished panel is handed back inactive.
 */
#include "menus/settings.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/render_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/pad_navigation.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "scenes/form_kit.h"
#include "scenes/menu_panels.h"

namespace hy {

namespace {

// The scheme the driving controls use, in words, and whether tilt can be had here.
std::string SchemeText(int id, bool tiltAvailable) {
  // An id other than arrows or tilt reads as the steering wheel, so a stored value outside the
  // known schemes still gives a sensible line.
  std::string now = id == ControllSelection::kArrows ? "arrow buttons"
                    : id == ControllSelection::kTilt ? "tilt"
                                                     : "steering wheel";
  std::string line = "Driving with: " + now;
  // The tilt notice goes on a second line and is added whatever scheme is stored. With tilt stored
  // and no sensor the text is "Driving with: tilt" followed by "Tilt: unavailable (no motion
  // sensor)".
  if (!tiltAvailable) line += "\nTilt: unavailable (no motion sensor)";
  return line;
}

// Keeps the scheme label and the tilt button in step with the store and the sensor.
class SchemeStatus : public Component {
 public:
  // Both handles are filled in by BuildSettingsPanel after the component is added; until then
  // Update skips them.
  Ref<Text> label;
  Ref<Button> tilt;
  void Update() override {
    // Polled rather than cached, so a sensor that comes or goes while the panel is open is
    // followed. Only the button is switched here; the stored scheme stays as it was.
    bool sensor = input().hasAccelerometer();
    if (Button* b = tilt.get()) b->interactable = sensor;
    if (Text* t = label.get()) t->text = SchemeText(prefs().GetInt("ControlType"), sensor);
  }
};

}  // namespace

// The caller gets the panel switched off and opens it with SetActive(true). The music source is
// passed on to the sound component, which the volume slider drives.
GameObject* BuildSettingsPanel(Scene& s, Transform& overlay, AudioSource* music) {
  GameObject* panel = MakeVeil(s, overlay, "SettingsPanel", {0, 0, 0, 0.6f});
  GameObject* card = MakePanel(s, panel->transform, "SettingsCard", {{0.5f, 0.5f}, {}, {1080, 640}},
                               palette::kPanel);
  Transform& c = card->transform;
  MakeLabel(s, c, "SettingsTitle", "SETTINGS", {{0.5f, 1}, {0, -20}, {600, 60}}, 44,
            TextAnchor::MiddleCenter, palette::kCoin);

  // The components sit on a child that wakes with the panel, so opening it reads the store.
  GameObject* logic = s.CreateObject("SettingsLogic", &panel->transform);
  auto* settings = logic->AddComponent<Settings>();
  auto* sound = logic->AddComponent<ayar>();
  auto* controls = logic->AddComponent<ControllSelection>();
  sound->muzik = music;

  // Left column: sound and effects.
  const float lx = 40, top = -110;
  // One row per on/off setting. Besides the texts, it holds the address of the Settings field that
  // receives the toggle and the method to call on a change, so a new switch needs just one more
  // entry.
  struct Switch {
    const char* name;
    const char* caption;
    Ref<Toggle>* field;
    void (Settings::*save)();
  } switches[] = {
      {"AmbientSound", "Ambient sound", &settings->AmbientSound, &Settings::Set_AmbientSound},
      {"Shaft", "Sun shafts", &settings->Shaft, &Settings::Set_Shaft},
      {"amplifyColor", "Bloom", &settings->amplifyColor, &Settings::Set_AmplifyColor}};
  for (size_t i = 0; i < std::size(switches); ++i) {
    // Rows step down 70 units from the top: -110, -180 and -250. The music row at top - 220 = -330
    // comes below them, so a fourth switch at -320 would run into it.
    float y = top - 70.0f * static_cast<float>(i);
    MakeLabel(s, c, std::string(switches[i].name) + "Caption", switches[i].caption,
              {{0, 1}, {lx, y}, {280, 56}}, 28, TextAnchor::MiddleLeft);
    Toggle* t = MakeToggle(s, c, switches[i].name, {{0, 1}, {lx + 300, y}, {120, 56}});
    *switches[i].field = t;
    // The listener drops the new value because the save methods take no argument; the field
    // assigned just above gives Settings its link to the toggle.
    t->onValueChanged.AddListener([ref = Ref<Settings>(settings), f = switches[i].save](bool) {
      if (Settings* x = ref.get()) (x->*f)();
    });
  }
  MakeLabel(s, c, "MusicCaption", "Music volume", {{0, 1}, {lx, top - 220}, {280, 56}}, 28,
            TextAnchor::MiddleLeft);
  Slider* volume =
      MakeSlider(s, c, "sesdeger", {{0, 1}, {lx + 220, top - 220}, {210, 56}}, 0, 1, 1);
  sound->sesdeger = volume;
  // Unlike the switches, the slider hands its new value straight to the component.
  volume->onValueChanged.AddListener([ref = Ref<ayar>(sound)](float v) {
    if (ayar* x = ref.get()) x->setvolume(v);
  });

  // Right column: quality and resolution.
  const float rx = 520;
  MakeLabel(s, c, "QualityCaption", "Quality", {{0, 1}, {rx, top}, {200, 56}}, 28,
            TextAnchor::MiddleLeft);
  Dropdown* quality = MakeDropdown(s, c, "qualityDrop", {{0, 1}, {rx + 180, top}, {346, 56}},
                                   {"Low", "Medium", "High"});
  settings->qualityDrop = quality;
  quality->onValueChanged.AddListener([ref = Ref<Settings>(settings)](int) {
    if (Settings* x = ref.get()) x->SetQualityLevel();
  });
  MakeLabel(s, c, "ResolutionCaption", "Resolution", {{0, 1}, {rx, top - 70}, {200, 56}}, 28,
            TextAnchor::MiddleLeft);
  // Captions are made in the order of Settings::Resolutions(), so a dropdown index is also an
  // index into that list. Sorting or filtering one without the other would apply the wrong size.
  std::vector<std::string> sizes;
  for (const ScreenResolution& r : Settings::Resolutions())
    sizes.push_back(std::to_string(r.width) + " x " + std::to_string(r.height));
  Dropdown* resolution =
      MakeDropdown(s, c, "resolutionDrop", {{0, 1}, {rx + 180, top - 70}, {346, 56}}, sizes);
  settings->resolutionDrop = resolution;
  resolution->onValueChanged.AddListener([ref = Ref<Settings>(settings)](int index) {
    Settings* x = ref.get();
    if (!x) return;
    x->SetResolution();
    // The window follows the chosen size; a headless run keeps it as the size it reports.
    const auto& list = Settings::Resolutions();
    // The cast turns a negative index into a huge number, so -1 fails the size test just as an
    // index past the end does, and both fall back to entry 0.
    const ScreenResolution& r = list[static_cast<size_t>(index) < list.size() ? index : 0];
    RenderSettings& rs = x->game().render();
    // Passes the current full-screen flag back in, so choosing a size leaves the window mode
    // alone.
    rs.SetResolution(r.width, r.height, rs.resolution.fullScreen);
    x->Log("resolution " + std::to_string(r.width) + "x" + std::to_string(r.height));
  });
  MakeLabel(s, c, "QualityButtonsCaption", "Graphics now", {{0, 1}, {rx, top - 140}, {200, 56}}, 28,
            TextAnchor::MiddleLeft);
  struct Level {
    const char* name;
    const char* caption;
    void (ayar::*act)();
  } levels[] = {
      {"low", "LOW", &ayar::low}, {"med", "MEDIUM", &ayar::med}, {"yuksek", "HIGH", &ayar::yuksek}};
  // Three buttons of 110 at a step of 118 leave gaps of 8 and span 3 * 110 + 2 * 8 = 346, the
  // width of the dropdowns above them.
  for (size_t i = 0; i < 3; ++i)
    SetCaptionSize(
        MakeButton(s, c, levels[i].name, levels[i].caption,
                   {{0, 1}, {rx + 180 + 118.0f * static_cast<float>(i), top - 140}, {110, 56}},
                   ButtonAction(sound, [f = levels[i].act](ayar& a) { (a.*f)(); }),
                   palette::kButtonQuiet),
        22);

  // Driving controls: 0 the on-screen wheel, 1 arrow buttons, 3 tilt.
  MakeLabel(s, c, "ControlsCaption", "Controls", {{0, 1}, {rx, top - 220}, {200, 56}}, 28,
            TextAnchor::MiddleLeft);
  // The ids are the values passed to SelectControl and compared with the stored "ControlType".
  // They are not consecutive, so the loop index can't stand in for them.
  struct Scheme {
    int id;
    const char* caption;
  } schemes[] = {{ControllSelection::kWheel, "WHEEL"},
                 {ControllSelection::kArrows, "ARROWS"},
                 {ControllSelection::kTilt, "TILT"}};
  Button* tilt = nullptr;
  // The object names carry the id, not the position: SelectControl0, SelectControl1 and
  // SelectControl3.
  for (size_t i = 0; i < 3; ++i) {
    Button* b = MakeButton(
        s, c, "SelectControl" + std::to_string(schemes[i].id), schemes[i].caption,
        {{0, 1}, {rx + 180 + 118.0f * static_cast<float>(i), top - 220}, {110, 56}},
        ButtonAction(controls, [id = schemes[i].id](ControllSelection& k) { k.SelectControl(id); }),
        palette::kButtonQuiet);
    SetCaptionSize(b, 22);
    // Found by id, so reordering the table can't tie the sensor check to the wrong button.
    if (schemes[i].id == ControllSelection::kTilt) tilt = b;
  }
  // Added after the loop because it needs the tilt button. The label starts empty and gets its
  // text from the component's first update.
  auto* status = logic->AddComponent<SchemeStatus>();
  status->tilt = tilt;
  status->label = MakeLabel(s, c, "ControlText", "", {{0, 1}, {rx, top - 300}, {520, 70}}, 22,
                            TextAnchor::UpperLeft);

  // Erase-all, behind a confirmation that says what goes.
  GameObject* confirm = MakeVeil(s, panel->transform, "EraseConfirm", {0, 0, 0, 0.7f});
  GameObject* dialog = MakePanel(s, confirm->transform, "EraseDialog",
                                 {{0.5f, 0.5f}, {}, {760, 380}}, palette::kPanel);
  MakeLabel(s, dialog->transform, "EraseQuestion",
            "Erase all saved data?\nAll progress, coins, bought trucks and items,\nyour profile "
            "and every setting are lost for good.",
            {{0.5f, 1}, {0, -30}, {700, 200}}, 28);
  // Erases first, then closes the dialog; the settings panel beneath stays open.
  MakeButton(s, dialog->transform, "delete", "ERASE ALL", {{0.5f, 0}, {-170, 40}, {300, 84}},
             [sref = Ref<ayar>(sound), cref = Ref<GameObject>(confirm)] {
               if (ayar* a = sref.get()) a->delete_();
               if (GameObject* o = cref.get()) o->SetActive(false);
             },
             {0.75f, 0.2f, 0.2f, 1});
  // The button that keeps the data is the one marked as back and given FocusFirst, so neither role
  // falls to the erasing button.
  AsBack(MakeButton(
             s, dialog->transform, "CloseEraseConfirm", "KEEP MY DATA",
             {{0.5f, 0}, {170, 40}, {300, 84}},
             [cref = Ref<GameObject>(confirm)] {
               if (GameObject* o = cref.get()) o->SetActive(false);
             },
             palette::kButtonQuiet))
      ->gameObject()
      .AddComponent<FocusFirst>();
  confirm->SetActive(false);
  // This button only opens the confirmation. The erasing itself happens solely in the dialog's own
  // button.
  MakeButton(s, c, "OpenEraseConfirm", "ERASE ALL DATA", {{0, 0}, {40, 30}, {300, 70}},
             [cref = Ref<GameObject>(confirm)] {
               if (GameObject* o = cref.get()) o->SetActive(true);
             },
             {0.6f, 0.22f, 0.22f, 1});
  AsBack(MakeButton(s, c, "CloseSettings", "DONE", {{1, 0}, {-40, 30}, {260, 70}},
                    [pref = Ref<GameObject>(panel)] {
                      if (GameObject* o = pref.get()) o->SetActive(false);
                    }));
  // Switched off last, once the widgets and listeners are in place.
  panel->SetActive(false);
  return panel;
}

}  // namespace hy
