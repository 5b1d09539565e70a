/*
 * Checks how profile texts and the logo choice pass from the editors through the preference store
 * to the displays. The fixture builds one scene with the editing components, the displays and
 * their widgets; nothing there wires the profile editor to its display, so values travel by way of
 * the store. Displays pick up a change on the next frame, except the 3D company label, which reads
 * once on activation. Tests therefore step a frame between a change and the check of what is
 * shown.
 */
#include "profile/profile_texts.h"

#include <gtest/gtest.h>

#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/text_mesh.h"
#include "support/test_game.h"

namespace hy {
namespace {

// A garage's profile corner: the editors, the displays and the three logos.
struct ProfileTest : ::testing::Test {
  test::TestGame t;
  profilsistem* editor = nullptr;
  profilcek* display = nullptr;
  garajad* garage = nullptr;
  plakasistem* plateEditor = nullptr;
  plakacek* plate = nullptr;
  sirketcek* company3d = nullptr;
  GameObject* logos[3] = {};

  template <class W>
  W* Widget(Scene& s, const std::string& name) {
    return s.CreateObject(name)->AddComponent<W>();
  }
  // Builds the scene anew and refills every component and logo pointer above, so a pointer kept
  // from an earlier Open must not be used. The store is reached through `t`, not the scene: values
  // set before the call are there when the components start.
  void Open() {
    t.Open("garaj", [this](Scene& s) {
      editor = s.CreateObject("profil")->AddComponent<profilsistem>();
      editor->name = Widget<InputField>(s, "name");
      editor->company = Widget<InputField>(s, "company");
      display = s.CreateObject("profilcek")->AddComponent<profilcek>();
      display->sirket = Widget<Text>(s, "sirket");
      display->sahip = Widget<Text>(s, "sahip");
      for (int i = 0; i < 3; ++i)
        logos[i] = s.CreateObject("logo" + std::to_string(i));
      display->bir = logos[0];
      display->iki = logos[1];
      display->uc = logos[2];
      garage = s.CreateObject("garajad")->AddComponent<garajad>();
      garage->yazi = Widget<InputField>(s, "garageName");
      garage->plaka = Widget<TextMesh>(s, "garageSign");
      // One garage name feeds two displays, the sign and this label.
      garage->asd = Widget<Text>(s, "garageLabel");
      plateEditor = s.CreateObject("plakasistem")->AddComponent<plakasistem>();
      plateEditor->yazi = Widget<InputField>(s, "plateInput");
      plate = s.CreateObject("plate")->AddComponent<plakacek>();
      plate->plaka = Widget<TextMesh>(s, "plateText");
      company3d = s.CreateObject("sirketcek")->AddComponent<sirketcek>();
      company3d->isim = Widget<TextMesh>(s, "companyLabel");
    });
  }
  bool Shown(int i) { return logos[i]->activeSelf(); }
};

TEST_F(ProfileTest, HandSetLogoFlagsShowTheFirstAndResetTheOthers) {
  // Only the value 1 counts as chosen, and the first in key order wins: {0, 1, 1} shows the second
  // logo and rewrites the flags to {0, 1, 0}. With {3, 0, 0} no flag is 1, so the 3 stays and all
  // three logos remain shown.
  struct Case {
    int flags[3];
    int winner;  // -1: none is 1, the logos keep their state
    int after[3];
  } cases[] = {
      {{1, 1, 0}, 0, {1, 0, 0}},  {{0, 1, 1}, 1, {0, 1, 0}}, {{1, 0, 1}, 0, {1, 0, 0}},
      {{1, 1, 1}, 0, {1, 0, 0}},  {{0, 0, 1}, 2, {0, 0, 1}}, {{3, 0, 0}, -1, {3, 0, 0}},
      {{0, 0, 0}, -1, {0, 0, 0}},
  };
  const char* keys[3] = {"logobir", "logoiki", "logouc"};
  for (auto& c : cases) {
    for (int i = 0; i < 3; ++i)
      t.prefs.SetInt(keys[i], c.flags[i]);
    Open();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(t.prefs.GetInt(keys[i]), c.after[i]) << keys[i] << " case " << c.winner;
      // Without a winner every logo keeps the state the scene gave it (shown).
      EXPECT_EQ(Shown(i), c.winner < 0 || i == c.winner) << i << " case " << c.winner;
    }
  }
}

TEST_F(ProfileTest, LogoButtonsChooseOneAndTheDisplayFollowsNextFrame) {
  Open();
  editor->logouc();
  EXPECT_EQ(t.prefs.GetInt("logouc"), 1);
  EXPECT_TRUE(t.prefs.HasUnsavedChanges()) << "a logo choice does not save the store itself";
  t.Frames(1);
  EXPECT_FALSE(Shown(0));
  EXPECT_FALSE(Shown(1));
  EXPECT_TRUE(Shown(2));
  editor->logobir();
  t.Frames(1);
  EXPECT_TRUE(Shown(0));
  EXPECT_FALSE(Shown(2));
  // The old flag has to return to 0: the first 1 in key order wins, so a leftover logobir would
  // hide a later choice of logouc.
  EXPECT_EQ(t.prefs.GetInt("logouc"), 0);
}

TEST_F(ProfileTest, SavedTextsShowFromTheNextFrameAndEmptyOnesToo) {
  Open();
  editor->name->SetText("Ana Korkmaz");
  editor->company->SetText("Korkmaz Lojistik");
  garage->yazi->SetText("Depot 7");
  plateEditor->yazi->SetText("34 HY 2026");
  // Three methods share one name but write different keys: profilename here, profiladi for the
  // garage and username for the plate.
  editor->SaveUsername();
  garage->SaveUsername();
  plateEditor->SaveUsername();
  EXPECT_FALSE(t.prefs.HasUnsavedChanges()) << "each save button writes the store to disk";
  t.Frames(1);
  EXPECT_EQ(display->sahip->text, "Ana Korkmaz");
  EXPECT_EQ(display->sirket->text, "Korkmaz Lojistik");
  EXPECT_EQ(garage->plaka->text, "Depot 7");
  EXPECT_EQ(garage->asd->text, "Depot 7");
  EXPECT_EQ(plate->plaka->text, "34 HY 2026");
  EXPECT_EQ(company3d->isim->text, "") << "the 3D company label is read once, on activation";

  for (InputField* f :
       {editor->name.get(), editor->company.get(), garage->yazi.get(), plateEditor->yazi.get()})
    f->SetText("");
  editor->SaveUsername();
  garage->SaveUsername();
  plateEditor->SaveUsername();
  // An empty text is stored as an empty value and the key stays. HasKey is needed to see this,
  // since the plate shows "" for a missing key as well.
  EXPECT_TRUE(t.prefs.HasKey("username"));
  EXPECT_EQ(t.prefs.GetString("username"), "");
  t.Frames(1);
  EXPECT_EQ(plate->plaka->text, "");
  EXPECT_EQ(garage->plaka->text, "");
  EXPECT_EQ(display->sahip->text, "");

  // Sets the profilkontrol flag and saves at once, unlike the logo buttons.
  editor->profilsave();
  EXPECT_EQ(t.prefs.GetInt("profilkontrol"), 1);
  EXPECT_FALSE(t.prefs.HasUnsavedChanges());
}

// The plate shows the stored text on every frame: a change of the store, however made, and a
// text written over the plate both give way to it by the next frame.
TEST_F(ProfileTest, ThePlateFollowsEveryChangeOfTheStoreAndOutlastsAnOverwrite) {
  Open();
  t.prefs.SetString("username", "34 HY 2026");
  t.Frames(1);
  ASSERT_EQ(plate->plaka->text, "34 HY 2026");
  // The store does not change here, so a plate that wrote only on store changes would keep the
  // scribble.
  plate->plaka->text = "scribble";
  t.Frames(1);
  EXPECT_EQ(plate->plaka->text, "34 HY 2026");
  t.prefs.SetValue("username", PrefStore::Value{std::string("06 ANK 1")});
  t.Frames(1);
  EXPECT_EQ(plate->plaka->text, "06 ANK 1");
  t.prefs.DeleteAll();
  t.Frames(1);
  EXPECT_EQ(plate->plaka->text, "");
  TextMesh* other = t.scene().CreateObject("otherPlate")->AddComponent<TextMesh>();
  other->text = "old";
  // The store is empty before and after the swap, yet the new mesh must lose its "old"; a plate
  // that compared with the last text it wrote would miss this.
  plate->plaka = other;
  t.Frames(1);
  EXPECT_EQ(other->text, "");
}

TEST_F(ProfileTest, TextsKeepTheirCharacterLimitsWithoutSplittingACharacter) {
  Open();
  // 40 two-byte letters: 32 of them fit a name, 10 a plate.
  std::string many;
  for (int i = 0; i < 40; ++i)
    many += "ş";
  // The limit counts characters, not bytes: 32 of these letters take 64 bytes, and a cut at 32
  // bytes would keep just 16.
  editor->name->SetText(many);
  garage->yazi->SetText("Garage of the long name, far too long to fit");
  plateEditor->yazi->SetText("İSTANBUL 34 ĞÜ");
  editor->SaveUsername();
  garage->SaveUsername();
  plateEditor->SaveUsername();
  std::string want32;
  for (int i = 0; i < 32; ++i)
    want32 += "ş";
  EXPECT_EQ(t.prefs.GetString("profilename"), want32);
  EXPECT_EQ(t.prefs.GetString("profiladi"), "Garage of the long name, far too");
  // The first letter takes two bytes, so these ten characters are eleven bytes; a cut at ten bytes
  // would lose the 3.
  EXPECT_EQ(t.prefs.GetString("username"), "İSTANBUL 3");
}

}  // namespace
}  // namespace hy
