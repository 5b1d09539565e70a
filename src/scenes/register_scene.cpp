/*
 * Builds the registration screen: a card with the player's name, age, dream truck and avatar, and
 * a hidden loading veil on a canvas of its own. One Submit component is the centre of it; the
 * builder gives it the inputs, pictures, status line and loading veil, and the buttons do nothing
 * but call its methods. The screen is only laid out and wired here, while checking and saving are
 * left to Submit.
 */
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "profile/profile_texts.h"
#include "profile/registration.h"
#include "scenes/drawn_pictures.h"
#include "scenes/driving_kit.h"
#include "scenes/form_kit.h"
#include "scenes/menu_panels.h"

namespace hy {

void BuildRegister(Scene& s) {
  GameObject* canvas = MakeCanvas(s, "Canvas");
  Transform& root = canvas->transform;
  MakeFullPanel(s, root, "Backdrop", palette::kBackdrop);
  MakeLabel(s, root, "RegisterTitle", "NEW DRIVER", {{0.5f, 1}, {0, -40}, {900, 90}}, 64,
            TextAnchor::MiddleCenter, palette::kButton);
  GameObject* card =
      MakePanel(s, root, "RegisterCard", {{0.5f, 0.5f}, {0, -40}, {1000, 520}}, palette::kPanel);
  Transform& c = card->transform;

  GameObject* overlays = MakeCanvas(s, "Overlays", 10);
  GameObject* loading = MakeFullPanel(s, overlays->transform, "Loading", {0, 0, 0, 0.85f});
  MakeLabel(s, loading->transform, "LoadingText", "LOADING...", {{0.5f, 0.5f}, {}, {600, 100}}, 56);
  loading->SetActive(false);

  auto* form = s.CreateObject("Submit")->AddComponent<Submit>();
  // Submit holds the veil itself, which starts switched off, so the form decides when it shows.
  form->Loading = loading;
  // The same garage the entry menu's PLAY opens for a registered player.
  form->garageSceneName = "garaj";
  // Filled in index order, so avatars[i] is the same picture that the button SelectAvatar i shows
  // further down.
  for (int i = 0; i < kBuiltInAvatars; ++i)
    form->avatars.push_back(AvatarPicture(i));

  // The form, left: name, age and the truck the player fancies.
  const float lx = 40;
  MakeLabel(s, c, "NameCaption", "Your name", {{0, 1}, {lx, -40}, {200, 60}}, 28,
            TextAnchor::MiddleLeft);
  form->nameInput =
      MakeInputField(s, c, "nameInput", {{0, 1}, {lx + 200, -40}, {360, 60}}, kNameCharacters);
  MakeLabel(s, c, "AgeCaption", "Age", {{0, 1}, {lx, -120}, {200, 60}}, 28, TextAnchor::MiddleLeft);
  InputField* age = MakeInputField(s, c, "ageInput", {{0, 1}, {lx + 200, -120}, {160, 60}}, 11);
  // Keeps the field to whole numbers as they are typed; its text can be at most 11 characters
  // long.
  age->SetContentType(ContentType::IntegerNumber);
  form->ageInput = age;
  MakeLabel(s, c, "TruckCaption", "Dream truck", {{0, 1}, {lx, -200}, {200, 60}}, 28,
            TextAnchor::MiddleLeft);
  std::vector<std::string> trucks;
  // The options keep the order of ShippedTrucks, so the dropdown's selected index is also the
  // truck's index in that list.
  for (const TruckSpec& t : ShippedTrucks())
    trucks.push_back(t.name);
  form->truckInput =
      MakeDropdown(s, c, "truckInput", {{0, 1}, {lx + 200, -200}, {360, 60}}, trucks);
  // The status line shows with its own way out: "Please fill informations or skip".
  Text* status = MakeLabel(s, c, "statusTXT", "", {{0, 1}, {lx, -290}, {560, 64}}, 26,
                           TextAnchor::MiddleLeft, {1, 0.45f, 0.4f, 1});
  // The button is a child of the status line, so switching the line on or off takes the button
  // with it. The scene name is read from the form when the button is pressed, not when it is
  // built.
  MakeButton(
      s, status->gameObject().transform, "LoadLevelGarage", "SKIP", {{1, 0.5f}, {0, 0}, {130, 60}},
      ButtonAction(form, [](Submit& f) { f.LoadLevel(f.garageSceneName); }), palette::kButtonQuiet);
  // Hidden until there is something to say; the empty line would otherwise leave its SKIP button
  // on show.
  status->gameObject().SetActive(false);
  form->statusTXT = status;

  // The avatar, right: the picture shown, and a button for each built-in one. Avatar 0 is the
  // player's own picture from the avatar folder.
  const float rx = 640;
  MakeLabel(s, c, "AvatarCaption", "Avatar", {{0, 1}, {rx, -40}, {320, 50}}, 28);
  // The caption above is 320 wide and the picture 150, so an offset of (320 - 150) / 2 = 85
  // centres the picture under it.
  form->avatarImage.push_back(
      MakePicture(s, c, "avatarImage", {{0, 1}, {rx + 85, -100}, {150, 150}}, AvatarPicture(0)));
  // Buttons 72 wide stand 80 apart, starting at x = 640, so there are 8 between neighbours.
  for (int i = 0; i < kBuiltInAvatars; ++i) {
    float x = rx + 80.0f * static_cast<float>(i);
    // The index is captured by value, so each button keeps its own number; a reference would
    // outlive the loop variable it points to.
    Button* b = MakeButton(
        s, c, "SelectAvatar" + std::to_string(i), "", {{0, 1}, {x, -270}, {72, 72}},
        ButtonAction(form, [i](Submit& f) { f.SelectAvatar(i); }), palette::kButtonQuiet);
    MakePicture(s, b->gameObject().transform, "AvatarChoice" + std::to_string(i),
                {{0.5f, 0.5f}, {}, {60, 60}}, AvatarPicture(i));
  }
  MakeLabel(s, c, "AvatarHint", "Your own picture: put a PNG or JPEG in Haulyard/Avatar/",
            {{0, 1}, {rx - 20, -350}, {360, 40}}, 18);

  MakeButton(s, c, "SubmitPlayer", "START DRIVING", {{0.5f, 0}, {0, 30}, {320, 86}},
             ButtonAction(form, [](Submit& f) { f.SubmitPlayer(); }));
  // A registered player's way on; a first-time player has it hidden until the form is done.
  Button* skip = MakeButton(s, c, "skipButton", "GARAGE", {{1, 0}, {-30, 30}, {200, 70}},
                            ButtonAction(form, [](Submit& f) { f.LoadLevel(f.garageSceneName); }),
                            palette::kButtonQuiet);
  // The form is given the button's whole object, so that hiding it removes both the picture and
  // the press area.
  form->skipButton = &skip->gameObject();
}

}  // namespace hy
