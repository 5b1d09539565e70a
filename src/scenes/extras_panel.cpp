/*
 * Builds two menus whose buttons act on the game through components: the extras card and the
 * in-drive phone. Both take their kontrol from MakeKontrol, which ties it to a stretched
 * "reklamlar" object and three skies; the phone also drives a dikiz and a PhoneMenu. Those
 * components live on objects outside the panel, so hiding the panel does not switch them off. Each
 * panel is filled first, then hidden until something opens it.
 */
#include "menus/kontrol.h"
#include "menus/settings.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/sky_material.h"
#include "platform/ui/button.h"
#include "platform/ui/pad_navigation.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/form_kit.h"
#include "scenes/menu_panels.h"

namespace hy {

namespace {

// A kontrol for the scene, on an object that is live from the start so its activation sees the
// adverts flag at once.
kontrol* MakeKontrol(Scene& s, GameObject* adverts) {
  auto* k = s.CreateObject("kontrol")->AddComponent<kontrol>();
  k->reklamlar = adverts;
  k->bir = DaySky();
  k->iki = DuskSky();
  k->uc = NightSky();
  return k;
}

// One button of a Row: the object's name, the caption shown, and the kontrol method that a press
// runs on the kontrol given to that row.
struct Action {
  const char* name;
  const char* caption;
  void (kontrol::*act)();
};

// Lays a caption and its buttons on one line, y being negative to go down from the card's top. The
// list must hold at least one action, because the first one's name also names the caption object
// ("skydegis" gives "skydegisCaption").
void Row(Scene& s, Transform& parent, kontrol* k, const char* caption, float y,
         std::initializer_list<Action> actions, float width = 200) {
  MakeLabel(s, parent, std::string(actions.begin()->name) + "Caption", caption,
            {{0, 1}, {40, y}, {220, 60}}, 28, TextAnchor::MiddleLeft);
  // Buttons start where the caption ends, at 40 + 220 = 260, and step by width plus a gap of 16.
  // Three at width 250 stand at 260, 526 and 792 and end at 1042, inside the 1100 wide card; a
  // fourth would not fit.
  float x = 260;
  for (const Action& a : actions) {
    // The method pointer is copied into the handler, since the action list is gone by the time of
    // a press.
    MakeButton(s, parent, a.name, a.caption, {{0, 1}, {x, y}, {width, 60}},
               ButtonAction(k, [f = a.act](kontrol& c) { (c.*f)(); }), palette::kButtonQuiet);
    x += width + 16;
  }
}

}  // namespace

GameObject* BuildAdvertsObject(Scene& s, Transform& root) {
  GameObject* o = s.CreateObject("reklamlar", &root);
  o->AddComponent<RectTransform>()->Stretch();
  return o;
}

// Returns the veil rather than the card, so one SetActive on the result shows or hides both.
GameObject* BuildExtrasPanel(Scene& s, Transform& overlay) {
  kontrol* k = MakeKontrol(s, BuildAdvertsObject(s, overlay));
  GameObject* panel = MakeVeil(s, overlay, "ExtrasPanel", {0, 0, 0, 0.6f});
  GameObject* card = MakePanel(s, panel->transform, "ExtrasCard", {{0.5f, 0.5f}, {}, {1100, 600}},
                               palette::kPanel);
  Transform& c = card->transform;
  MakeLabel(s, c, "ExtrasTitle", "EXTRAS", {{0.5f, 1}, {0, -20}, {600, 60}}, 44,
            TextAnchor::MiddleCenter, palette::kCoin);
  Row(s, c, k, "Sky", -110,
      {{"skydegis", "DAY", &kontrol::skydegis},
       {"skydegis2", "DUSK", &kontrol::skydegis2},
       {"skydegis3", "NIGHT", &kontrol::skydegis3}});
  Row(s, c, k, "Graphics", -190,
      {{"lows", "LOW", &kontrol::lows},
       {"orta", "MEDIUM", &kontrol::orta},
       {"yuksek", "HIGH", &kontrol::yuksek}});
  Row(s, c, k, "Adverts", -270, {{"noads", "REMOVE ADS", &kontrol::noads}}, 300);
  Row(s, c, k, "Unlock", -350,
      {{"unlocklevels", "ALL LEVELS", &kontrol::unlocklevels},
       {"alltruck", "FIRST 5 TRUCKS", &kontrol::alltruck},
       {"tummodifyeac", "TRUCK 1 PARTS", &kontrol::tummodifyeac}},
      250);
  MakeLabel(s, c, "ExtrasNote",
            "The sky and graphics last until you leave this screen. Unlocks open levels up to 30, "
            "the first five trucks and every accessory of the first truck.",
            {{0.5f, 0}, {0, 110}, {1000, 70}}, 20);
  // The handler keeps a Ref and tests it on each press, so it does nothing once the panel is gone.
  AsBack(MakeButton(s, c, "CloseExtras", "DONE", {{1, 0}, {-40, 30}, {240, 70}},
                    [pref = Ref<GameObject>(panel)] {
                      if (GameObject* o = pref.get()) o->SetActive(false);
                    }));
  panel->SetActive(false);
  return panel;
}

void BuildPhoneMenu(Scene& s, Transform& root, Transform& overlay) {
  kontrol* k = MakeKontrol(s, BuildAdvertsObject(s, overlay));
  auto* phone = s.CreateObject("PhoneMenuActions")->AddComponent<PhoneMenu>();
  auto* mirror = s.CreateObject("dikiz")->AddComponent<dikiz>();

  // Below the level's wallet at the top left, clear of the driving controls.
  GameObject* panel =
      MakePanel(s, root, "PhoneMenu", {{0, 0}, {20, 20}, {300, 520}}, {0.05f, 0.06f, 0.08f, 0.95f});
  Transform& p = panel->transform;
  auto* clock = panel->AddComponent<PhoneTime>();
  clock->timeTXT = MakeLabel(s, p, "timeTXT", "", {{0.5f, 1}, {0, -20}, {260, 70}}, 52);
  clock->dateTXT = MakeLabel(s, p, "dateTXT", "", {{0.5f, 1}, {0, -85}, {260, 30}}, 18,
                             TextAnchor::MiddleCenter, {0.7f, 0.75f, 0.8f, 1});
  // Holds a std::function where Action holds a kontrol method, because these keys act on three
  // different component types.
  struct Key {
    const char* name;
    const char* caption;
    std::function<void()> act;
  } keys[] = {
      {"skydegis", "DAY", ButtonAction(k, [](kontrol& c) { c.skydegis(); })},
      {"skydegis2", "DUSK", ButtonAction(k, [](kontrol& c) { c.skydegis2(); })},
      {"skydegis3", "NIGHT", ButtonAction(k, [](kontrol& c) { c.skydegis3(); })},
      {"ac", "MIRROR ON", ButtonAction(mirror, [](dikiz& d) { d.ac(); })},
      {"kapat", "MIRROR OFF", ButtonAction(mirror, [](dikiz& d) { d.kapat(); })},
      {"LoadLevelgaraj", "GARAGE", ButtonAction(phone, [](PhoneMenu& m) { m.LoadLevel("garaj"); })},
  };
  for (size_t i = 0; i < std::size(keys); ++i) {
    // The first three keys share a line and the rest go in pairs below: i = 0 to 2 gives x = -90,
    // 0, 90 at y = -150, then i = 3 and 4 give x = -65 and 65 at y = -230. The i < 3 test must
    // come first, as i is unsigned and i - 3 would wrap.
    float x = i < 3 ? -90.0f + 90.0f * static_cast<float>(i) : (i % 2 ? -65.0f : 65.0f);
    float y = i < 3 ? -150 : -230 - 70.0f * static_cast<float>((i - 3) / 2);
    float w = i < 3 ? 84 : 124;
    // The sixth key is alone on its line at y = -300, so it is centred and as wide as the pair
    // above, which spans -127 to 127. A seventh key would get the same y and overlap it.
    if (i == 5) x = 0, w = 254;
    SetCaptionSize(MakeButton(s, p, keys[i].name, keys[i].caption, {{0.5f, 1}, {x, y}, {w, 60}},
                              keys[i].act, palette::kButtonQuiet),
                   20);
  }
  AsBack(MakeButton(s, p, "SetFalsePhoneMenu", "CLOSE", {{0.5f, 0}, {0, 20}, {254, 60}},
                    ButtonAction(phone, [pref = Ref<GameObject>(panel)](PhoneMenu& m) {
                      m.SetFalse(pref.get());
                    })));
  // Sits on the root, not in the panel, so it can still be pressed to open the phone while the
  // panel is hidden.
  Button* toggle = MakeButton(
      s, root, "ToggleObjectPhoneMenu", "PHONE", {{0, 1}, {20, -99}, {120, 60}},
      ButtonAction(phone,
                   [pref = Ref<GameObject>(panel)](PhoneMenu& m) { m.ToggleObject(pref.get()); }),
      palette::kButtonQuiet);
  // A driving control: the pad drives past it, and its right shoulder opens the phone.
  PadDrivingButton(toggle, PadButton::RightShoulder);
  panel->SetActive(false);
}

}  // namespace hy
