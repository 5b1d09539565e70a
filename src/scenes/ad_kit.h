#pragma once

#include "scenes/ui_kit.h"

namespace hy {

class Button;
class GameObject;
class Initializeads;
class Scene;
class Transform;
class gecisReklam;

// The adverts object `reklamlar` of a scene, carrying the ad controller and the interstitial
// target. With adverts removed ("ads" is 1) it is hidden before the scene wakes, so the
// controller never brings the ad service up in that scene.
struct Adverts {
  GameObject* reklamlar = nullptr;
  Initializeads* controller = nullptr;
  gecisReklam* breaks = nullptr;
};
Adverts MakeAdverts(Scene& scene);

// A break in the game where an interstitial may show: after the button's own action, ask for
// one (the scene change it starts goes on under the advert).
void AddAdBreak(Button* button, gecisReklam* breaks);

// The remove-adverts button: it opens the offerwall, whose credit turns adverts off for good;
// hidden once they are.
Button* MakeRemoveAdsButton(Scene& scene, Transform& parent, const Place& place);

// A stretched child of `canvas` that stays clear of the banner strip; lay the screen out in it.
Transform& MakeSafeRoot(Scene& scene, GameObject* canvas);

}  // namespace hy
