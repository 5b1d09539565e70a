#include "profile/profile_texts.h"

#include "platform/core/game.h"
#include "platform/prefs/pref_store.h"
#include "platform/services/services.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/text_mesh.h"
#include "state/store_keys.h"

namespace hy {

namespace {
constexpr const char* kLogoKeys[3] = {"logobir", "logoiki", "logouc"};

void Limit(const Ref<InputField>& field, int characters) {
  if (InputField* f = field.get()) f->SetCharacterLimit(characters);
}

std::string TextOf(const Ref<InputField>& field) {
  InputField* f = field.get();
  return f ? f->text() : std::string();
}

// Stores 1 for the chosen logo first, then 0 for the other two in their order.
void ChooseLogo(PrefStore& p, int chosen) {
  p.SetInt(kLogoKeys[chosen], keys::kMenuYes);
  for (int i = 0; i < 3; ++i)
    if (i != chosen) p.SetInt(kLogoKeys[i], 0);
}

void Show(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.get()) g->SetActive(on);
}
}  // namespace

void profilsistem::Awake() {
  Limit(name, kNameCharacters);
  Limit(company, kNameCharacters);
}

void profilsistem::logobir() {
  ChooseLogo(prefs(), 0);
}
void profilsistem::logoiki() {
  ChooseLogo(prefs(), 1);
}
void profilsistem::logouc() {
  ChooseLogo(prefs(), 2);
}

void profilsistem::SaveUsername() {
  prefs().SetString("profilename", TextOf(name));
  prefs().SetString("companyname", TextOf(company));
  prefs().Save();
}

void profilsistem::profilsave() {
  prefs().SetInt("profilkontrol", 1);
  prefs().Save();
}

void profilsistem::exitss() {
  game().services().Quit();
}

void profilcek::OnEnable() {
  ShowNames();
  kontrols();
}

void profilcek::Update() {
  kontrols();
  ShowNames();
}

void profilcek::ShowNames() {
  if (Text* t = sirket.get()) t->text = prefs().GetString("companyname");
  if (Text* t = sahip.get()) t->text = prefs().GetString("profilename");
}

void profilcek::kontrols() {
  PrefStore& p = prefs();
  const Ref<GameObject>* logos[3] = {&bir, &iki, &uc};
  // Each test reads the store afresh, so the first flag that is 1 clears the later ones and
  // they no longer match.
  for (int i = 0; i < 3; ++i) {
    if (p.GetInt(kLogoKeys[i]) != keys::kMenuYes) continue;
    for (int j = 0; j < 3; ++j)
      if (j != i) p.SetInt(kLogoKeys[j], 0);
    for (int j = 0; j < 3; ++j)
      Show(*logos[j], j == i);
  }
}

void sirketcek::OnEnable() {
  if (TextMesh* t = isim.get()) t->text = prefs().GetString("companyname");
}

void garajad::Awake() {
  Limit(yazi, kNameCharacters);
}

void garajad::SaveUsername() {
  prefs().SetString("profiladi", TextOf(yazi));
  prefs().Save();
}

void garajad::Update() {
  const std::string name = prefs().GetString("profiladi");
  if (TextMesh* t = plaka.get()) t->text = name;
  if (Text* t = asd.get()) t->text = name;
}

void plakasistem::Awake() {
  Limit(yazi, kPlateCharacters);
}

void plakasistem::SaveUsername() {
  prefs().SetString("username", TextOf(yazi));
  prefs().Save();
}

void plakacek::Update() {
  TextMesh* t = plaka.get();
  if (!t) return;
  // The plate shows the stored text on every frame. Read again only once the store has changed
  // or the plate shows something else (another plate, or a text written over it).
  if (prefs().changes() == readAt_ && t->text == shown_) [[likely]]
    return;
  Show(*t);
}

[[gnu::noinline]] void plakacek::Show(TextMesh& plate) {
  const PrefStore& store = prefs();
  plate.text = store.GetString("username");
  readAt_ = store.changes();
  shown_ = plate.text;
}

}  // namespace hy
