/*
 * Builds the garage's profile parts: a hidden panel with input fields and save buttons, the signs
 * on the back wall, and a chip in the top bar that opens the panel. The panel comes first, because
 * the signs look up the garajad object made along with it and the chip's button needs the panel to
 * show. The preference store links them: opening the panel copies saved texts into its fields, and
 * the save buttons call the editor components that were given those fields.
 */
#include "menus/settings.h"
#include "platform/core/game.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/mesh_shapes.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/text_mesh.h"
#include "profile/plate_pictures.h"
#include "profile/profile_texts.h"
#include "scenes/drawn_pictures.h"
#include "scenes/form_kit.h"
#include "scenes/menu_panels.h"
#include "scenes/owner_chip.h"
#include "scenes/world_kit.h"

namespace hy {

namespace {
const char* const kSignName = "GarageSign";
// The name serves twice, to create the label and to find it again after a save, so both uses must
// go through this constant.
const char* const kCompanyLabel = "CompanyLabel";
}  // namespace

namespace {
// Returns the panel switched off, with its fields already handed to the editors; the chip's button
// is what shows it. The form is placed from the card's top left corner, so its y offsets are
// negative and grow downwards.
GameObject* BuildProfilePanel(Scene& s, Transform& overlay) {
  GameObject* panel = MakeVeil(s, overlay, "ProfilePanel", {0, 0, 0, 0.6f});
  GameObject* card = MakePanel(s, panel->transform, "ProfileCard", {{0.5f, 0.5f}, {}, {1100, 600}},
                               palette::kPanel);
  Transform& c = card->transform;
  MakeLabel(s, c, "ProfileTitle", "PROFILE", {{0.5f, 1}, {0, -20}, {600, 60}}, 44,
            TextAnchor::MiddleCenter, palette::kCoin);

  // The editors live outside the panel: the sign and the plates follow the store every frame.
  auto* editor = s.CreateObject("ProfileSystem")->AddComponent<profilsistem>();
  auto* garage = s.CreateObject("garajad")->AddComponent<garajad>();
  auto* plate = s.CreateObject("PlateSystem")->AddComponent<plakasistem>();

  // Left: owner, company, logo.
  const float lx = 40;
  MakeLabel(s, c, "OwnerCaption", "Owner", {{0, 1}, {lx, -110}, {180, 56}}, 28,
            TextAnchor::MiddleLeft);
  // The object names of the input fields matter: the chip's button finds "name", "company",
  // "garageName" and "plateText" by them. A field renamed here alone would no longer be filled
  // when the panel opens.
  editor->name =
      MakeInputField(s, c, "name", {{0, 1}, {lx + 180, -110}, {300, 56}}, kNameCharacters);
  MakeLabel(s, c, "CompanyCaption", "Company", {{0, 1}, {lx, -180}, {180, 56}}, 28,
            TextAnchor::MiddleLeft);
  editor->company =
      MakeInputField(s, c, "company", {{0, 1}, {lx + 180, -180}, {300, 56}}, kNameCharacters);
  MakeLabel(s, c, "LogoCaption", "Logo", {{0, 1}, {lx, -270}, {180, 56}}, 28,
            TextAnchor::MiddleLeft);
  // Pairs each button's name with the method it calls, so one loop can build all three. The order
  // must match the index given to CompanyLogo: logobir goes with picture 0, logouc with picture 2.
  struct Logo {
    const char* name;
    void (profilsistem::*choose)();
  } logos[] = {{"logobir", &profilsistem::logobir},
               {"logoiki", &profilsistem::logoiki},
               {"logouc", &profilsistem::logouc}};
  for (int i = 0; i < 3; ++i) {
    // Buttons 90 wide stand 100 apart, at x = 220, 320 and 420, which leaves a gap of 10 between
    // them.
    Button* b =
        MakeButton(s, c, logos[i].name, "", {{0, 1}, {lx + 180 + 100.0f * i, -250}, {90, 90}},
                   ButtonAction(editor, [f = logos[i].choose](profilsistem& p) { (p.*f)(); }),
                   palette::kButtonQuiet);
    // The button has no caption, so the picture alone tells the logos apart. At 76 in a 90 button
    // it leaves a rim of 7 on each side.
    MakePicture(s, b->gameObject().transform, std::string(logos[i].name) + "Picture",
                {{0.5f, 0.5f}, {}, {76, 76}}, CompanyLogo(i));
  }
  MakeButton(s, c, "SaveUsername", "SAVE PROFILE", {{0, 1}, {lx + 180, -380}, {300, 64}},
             [e = Ref<profilsistem>(editor)] {
               profilsistem* p = e.get();
               if (!p) return;
               // Both saves come before the label is woken below; woken earlier, it would read the
               // store as it was before them.
               p->SaveUsername();
               p->profilsave();
               // The company's 3D label reads the store when it wakes: wake it again.
               if (GameObject* label = p->scene().FindIncludingInactive(kCompanyLabel)) {
                 label->SetActive(false);
                 label->SetActive(true);
               }
             });

  // Right: the garage's name and the plate.
  const float rx = 600;
  MakeLabel(s, c, "GarageNameCaption", "Garage name", {{0, 1}, {rx, -110}, {200, 56}}, 28,
            TextAnchor::MiddleLeft);
  garage->yazi =
      MakeInputField(s, c, "garageName", {{0, 1}, {rx + 200, -110}, {260, 56}}, kNameCharacters);
  MakeButton(s, c, "SaveGarageName", "SAVE", {{0, 1}, {rx + 200, -180}, {140, 56}},
             ButtonAction(garage, [](garajad& g) { g.SaveUsername(); }));
  garage->asd = MakeLabel(s, c, "garageNameShown", "", {{0, 1}, {rx, -180}, {190, 56}}, 22,
                          TextAnchor::MiddleLeft, palette::kCoin);
  MakeLabel(s, c, "PlateCaption", "Plate", {{0, 1}, {rx, -270}, {200, 56}}, 28,
            TextAnchor::MiddleLeft);
  plate->yazi =
      MakeInputField(s, c, "plateText", {{0, 1}, {rx + 200, -270}, {260, 56}}, kPlateCharacters);
  MakeButton(s, c, "SavePlate", "SAVE", {{0, 1}, {rx + 200, -340}, {140, 56}},
             ButtonAction(plate, [](plakasistem& p) { p.SaveUsername(); }));
  // The plate picture from the device's plate folder, as the trucks wear it.
  Image* picture = MakePicture(s, c, "PlatePicture", {{0, 1}, {rx, -420}, {160, 40}}, nullptr,
                               {0.95f, 0.93f, 0.82f, 1});
  MakeLabel(s, c, "PlatePictureHint", "Plate picture: a PNG or JPEG in Haulyard/Plate/",
            {{0, 1}, {rx + 170, -420}, {300, 40}}, 18, TextAnchor::MiddleLeft);
  // The picture starts with no image, only a plate-coloured tint, and the loader is given it as
  // its target.
  picture->gameObject().AddComponent<ImageLoader>()->Plate = picture;

  AsBack(MakeButton(s, c, "CloseProfile", "DONE", {{1, 0}, {-40, 30}, {240, 70}},
                    [pref = Ref<GameObject>(panel)] {
                      if (GameObject* o = pref.get()) o->SetActive(false);
                    }));
  panel->SetActive(false);
  return panel;
}

// Needs the garajad object to exist already, since it connects the sign to that editor at the end.
void BuildProfileSigns(Scene& s) {
  // A board on the back wall with the garage's name, and the company's name below it.
  GameObject* board = MakeMeshObject(s, nullptr, "GarageSignBoard", MakeBox({7, 1.3f, 0.1f}),
                                     Paint("SignBoard", {0.1f, 0.12f, 0.16f, 1}), {0, 6.6f, 13.8f});
  (void)board;
  GameObject* sign = s.CreateObject(kSignName);
  // The board is 0.1 deep and centred at z = 13.8, so its near face is at 13.75. The text at 13.72
  // floats 0.03 in front of it; at the board's own z it would be buried inside.
  sign->transform.localPosition = {0, 6.6f, 13.72f};
  auto* signText = sign->AddComponent<TextMesh>();
  signText->characterSize = 0.7f;
  signText->color = {1.0f, 0.78f, 0.3f, 1};
  GameObject* company = s.CreateObject(kCompanyLabel);
  // The board is 1.3 high around y = 6.6, so it ends at 5.95 and this line at 4.9 hangs clear
  // below it.
  company->transform.localPosition = {0, 4.9f, 13.8f};
  auto* companyText = company->AddComponent<TextMesh>();
  companyText->characterSize = 0.45f;
  companyText->color = {0.95f, 0.95f, 0.95f, 1};
  company->AddComponent<sirketcek>()->isim = companyText;
  // Hands the sign's text to the editor made with the panel. If that editor is not in the scene,
  // the sign is still built but stays unconnected.
  if (GameObject* g = s.FindIncludingInactive("garajad"))
    if (auto* editor = g->GetComponent<garajad>()) editor->plaka = signText;
}

// Who owns the garage, in the top bar: the chosen logo, the owner and the company.
void BuildProfileChip(Scene& s, Transform& topBar, GameObject* panel) {
  // The button's action holds a Ref to the panel and does nothing once the panel is gone.
  Button* open = MakeButton(
      s, topBar, "OpenProfile", "", {{0, 0.5f}, {380, 0}, {370, 70}},
      // Opening the panel puts what is saved into its fields: a player edits, not retypes.
      [p = Ref<GameObject>(panel)] {
        GameObject* o = p.get();
        if (!o) return;
        // Field object names with the store keys they are filled from. The keys do not follow the
        // field names: the garage's name is under "profiladi" and the plate text under "username".
        // Each key must be the one its editor saves under, or the field opens with some other
        // text.
        const std::pair<const char*, const char*> saved[] = {{"name", "profilename"},
                                                             {"company", "companyname"},
                                                             {"garageName", "profiladi"},
                                                             {"plateText", "username"}};
        // The text is set without a change notification, so filling a field does not count as the
        // player editing it. A field that cannot be found is skipped and the others are still
        // filled.
        for (auto [field, key] : saved)
          if (GameObject* f = o->scene().FindIncludingInactive(field))
            if (auto* input = f->GetComponent<InputField>())
              input->SetTextWithoutNotify(o->game().prefs().GetString(key));
        // Shown only after the fields are filled, so the player never sees the old contents.
        o->SetActive(true);
      },
      palette::kButtonQuiet);
  Transform& chip = open->gameObject().transform;
  auto* display = open->gameObject().AddComponent<profilcek>();
  // Pointers to the display's three logo references let the loop below fill them by index: picture
  // 0 goes to bir, 1 to iki, 2 to uc.
  Ref<GameObject>* logos[3] = {&display->bir, &display->iki, &display->uc};
  for (int i = 0; i < 3; ++i) {
    // All three logos lie on the same spot and start switched off; with more than one on, they
    // would cover each other.
    Image* logo = MakePicture(s, chip, "LogoShown" + std::to_string(i + 1),
                              {{0, 0.5f}, {8, 0}, {56, 56}}, CompanyLogo(i));
    logo->gameObject().SetActive(false);
    *logos[i] = &logo->gameObject();
  }
  // The lines take the chip's width, which follows what they say (OwnerChipFit).
  const Slot lines = Inset(74, 4, 8, 2);
  // The logo starts at 8 and is 56 wide, ending at 64, so the inset of 74 leaves 10 between it and
  // the text. The owner takes the top 32 of that area and the company the bottom 28.
  display->sahip = LabelIn(s, chip, "sahip", "", TopStrip(lines, 32), 24, TextAnchor::MiddleLeft);
  display->sirket = LabelIn(s, chip, "sirket", "", BottomStrip(lines, 28), 20,
                            TextAnchor::MiddleLeft, palette::kCoin);
  // Before the player has given a name, the chip says what it is for.
  Text* hint =
      LabelIn(s, chip, "OwnerHint", "SET NAME", lines, 24, TextAnchor::MiddleLeft, palette::kLabel);
  // The hint fills the same area as the owner and company lines, so the fit component is given all
  // three texts to work with.
  auto* fit = open->gameObject().AddComponent<OwnerChipFit>();
  fit->owner = display->sahip.get();
  fit->company = display->sirket.get();
  fit->placeholder = hint;
}
}  // namespace

// The chip goes into topBar and the panel into overlay, and the order of the three builders must
// stay as it is.
void BuildGarageProfile(Scene& s, Transform& topBar, Transform& overlay) {
  GameObject* panel = BuildProfilePanel(s, overlay);
  BuildProfileSigns(s);
  BuildProfileChip(s, topBar, panel);
  auto* settings = s.CreateObject("GarageSettings")->AddComponent<GarageSettings>();
  // Looked up once, here, so the garage must have built its "CameraParent" before this call;
  // otherwise the settings are left without one.
  settings->cameraParent = s.FindIncludingInactive("CameraParent");
}

}  // namespace hy
