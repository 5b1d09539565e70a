#pragma once

namespace hy {

class AudioSource;
class GameObject;
class Scene;
class Transform;

// The registration scene "Register": a first-time player's form between PLAY and the garage.
void BuildRegister(Scene& scene);

// The settings screen, hidden, under `overlay`: sound and effect switches, quality and
// resolution, music volume, the control scheme and erase-all behind its confirmation. Opened by
// a button named "OpenSettings", closed by "CloseSettings". `music` is what the volume slider
// turns (may be null).
GameObject* BuildSettingsPanel(Scene& scene, Transform& overlay, AudioSource* music);

// The garage's profile: a chip in the top bar that opens it ("OpenProfile"), a hidden panel
// under `overlay` (owner, company, logos, garage name, plate text, each saved by its own
// button), in the room the garage-name sign and the company's 3D label, and the garage's
// settings that hide the menu camera's parent "CameraParent" in the scene named "Garage".
void BuildGarageProfile(Scene& scene, Transform& topBar, Transform& overlay);

// The coin shop's extras: skies, quality, adverts off and the unlocks, hidden under `overlay`.
GameObject* BuildExtrasPanel(Scene& scene, Transform& overlay);

// The driving scenes' phone-style menu (clock, date, skies, mirror, settings, garage) and the
// rear-view mirror's look-up, under `root`.
void BuildPhoneMenu(Scene& scene, Transform& root, Transform& overlay);

// The object that carries the scene's adverts; the advert controller fills it.
GameObject* BuildAdvertsObject(Scene& scene, Transform& root);

}  // namespace hy
