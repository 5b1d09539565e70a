#include "menus/entry_menu.h"

#include "menus/store_links.h"
#include "platform/core/game.h"
#include "platform/services/services.h"

namespace hy {

void giris::exitt() {
  game().services().Quit();
}
void giris::AC() {
  game().LoadScene("giris");
}
void giris::more() {
  game().services().OpenURL(DeveloperPageUrl(game().services()));
}
void giris::rate() {
  game().services().OpenURL(DetailsPageUrl(game().services()));
}

void MainMenu::LoadLevel(const std::string& name) {
  // The overlay goes up first so it stays on screen until the new scene replaces this one.
  if (GameObject* overlay = Loading.get()) overlay->SetActive(true);
  if (!game().LoadSceneAsync(name)) {
    // A name no scene answers to: the current scene keeps running, without the overlay.
    if (GameObject* overlay = Loading.get()) overlay->SetActive(false);
  }
}

void MainMenu::Exit() {
  game().services().Quit();
}

void shareScript::Share() {
  game().services().ShareText(ShareInvitation(game().services()));
}

}  // namespace hy
