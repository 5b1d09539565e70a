/*
 * Builds a scene's advert objects and ties them to its buttons: the `breaks` that MakeAdverts
 * returns is what AddAdBreak takes, while the offerwall button and the safe area need neither.
 */
#include "scenes/ad_kit.h"

#include "monetisation/ad_controller.h"
#include "monetisation/monetisation_keys.h"
#include "monetisation/offerwall.h"
#include "platform/core/game.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/prefs/pref_store.h"
#include "platform/services/services.h"
#include "platform/ui/button.h"
#include "platform/ui/safe_area.h"

namespace hy {

Adverts MakeAdverts(Scene& scene) {
  Adverts a;
  a.reklamlar = scene.CreateObject("reklamlar");
  a.controller = a.reklamlar->AddComponent<Initializeads>();
  a.controller->appKey = scene.game().services().settings().adAppKey;
  a.breaks = a.reklamlar->AddComponent<gecisReklam>();
  // Hiding comes after both components are attached, so the returned pointers are set even with
  // adverts off.
  if (scene.game().prefs().GetInt(keys::kAdsOff) == 1) a.reklamlar->SetActive(false);
  return a;
}

void AddAdBreak(Button* button, gecisReklam* breaks) {
  // With either one null the button keeps just the actions it had.
  if (!button || !breaks) return;
  button->onClick.AddListener(ButtonAction(breaks, [](gecisReklam& g) { g.showInterstitial(); }));
}

Button* MakeRemoveAdsButton(Scene& scene, Transform& parent, const Place& place) {
  auto* wall = scene.CreateObject("Offerwall")->AddComponent<offerwall>();
  Button* b = MakeButton(scene, parent, "showOfferWallAD", "NO ADS", place,
                         ButtonAction(wall, [](offerwall& o) { o.showOfferWallAD(); }),
                         {0.15f, 0.6f, 0.25f, 1});
  // The button's action needs the wall first, so the wall learns its button only here.
  wall->noAdsButton = &b->gameObject();
  return b;
}

Transform& MakeSafeRoot(Scene& scene, GameObject* canvas) {
  // `canvas` must not be null: its transform becomes the parent unchecked.
  GameObject* area = scene.CreateObject("SafeArea", &canvas->transform);
  area->AddComponent<SafeArea>();
  return area->transform;
}

}  // namespace hy
