/*
 * Checks the registration form on a small hand-built scene: what it stores in the preferences,
 * when it moves on to the garage and which picture its avatar elements show. The fixture registers
 * a builder that creates the form with its widgets and keeps pointers to them, plus a bare garage
 * scene to arrive in. A test seeds preferences or files first, calls Open, then works the form
 * through those pointers. Preferences and the data folder outlive a scene, so a second Open stands
 * for a later visit.
 */
#include "profile/registration.h"

#include <gtest/gtest.h>

#include "platform/render/texture.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "support/picture_files.h"
#include "support/test_game.h"

namespace hy {
namespace {

struct RegistrationTest : ::testing::Test {
  test::TempDir data{"hy-register"};
  // Must stay declared after data: its options read data.path during construction, and it is
  // destroyed first, while the folder still exists.
  test::TestGame t{[this] {
    GameOptions o;
    o.dataDir = data.path;
    return o;
  }()};
  // The scene builder sets these four again on each load, so they are null before the first Open
  // and belong to the latest "Register" scene only. Once the garage has replaced it, the tests
  // read just the scene name.
  Submit* form = nullptr;
  GameObject* loading = nullptr;
  GameObject* skip = nullptr;
  GameObject* status = nullptr;
  // Kept here so that tests can compare an element's texture by identity, not by size or name.
  std::vector<std::shared_ptr<Texture>> builtIn;

  RegistrationTest() {
    for (int i = 0; i < 4; ++i)
      builtIn.push_back(std::make_shared<Texture>("avatar" + std::to_string(i), 8, 8));
    t.game.scenes().Register("Garage", [](Scene& s) { s.CreateObject("GarageRoom"); });
    t.game.scenes().Register("Register", [this](Scene& s) {
      form = s.CreateObject("Submit")->AddComponent<Submit>();
      loading = s.CreateObject("Loading");
      loading->SetActive(false);
      // Left active, unlike the overlay and the status, so finding it inactive after Open proves
      // that the form hid it.
      skip = s.CreateObject("skipButton");
      status = s.CreateObject("statusTXT");
      status->SetActive(false);
      form->Loading = loading;
      form->skipButton = skip;
      form->statusTXT = status->AddComponent<Text>();
      form->nameInput = s.CreateObject("nameInput")->AddComponent<InputField>();
      form->ageInput = s.CreateObject("ageInput")->AddComponent<InputField>();
      auto* trucks = s.CreateObject("truckInput")->AddComponent<Dropdown>();
      trucks->SetOptions({"Hauler", "Tipper", "Tanker"});
      form->truckInput = trucks;
      // Two elements let a test tell a picture put on all of them from one put on the first alone.
      for (int i = 0; i < 2; ++i)
        form->avatarImage.push_back(
            s.CreateObject("avatarImage" + std::to_string(i))->AddComponent<Image>());
      form->avatars = builtIn;
    });
  }
  void Open() {
    t.game.OpenScene("Register");
    t.Frames(1);  // Start: the activation routine runs up to its first wait
  }
  // The truck is an index into the dropdown's options, 0 to 2 here.
  void Fill(const std::string& name, const std::string& age, int truck) {
    form->nameInput->SetText(name);
    form->ageInput->SetText(age);
    form->truckInput->SetValue(truck);
  }
  std::shared_ptr<Texture> Avatar(int i) { return form->avatarImage[i]->texture; }
};

TEST_F(RegistrationTest, IncompleteFormsShowTheStatusAndStoreNothing) {
  struct Case {
    const char* name;
    const char* age;
  } cases[] = {{"Ana", "0"},   {"Ana", "abc"},         {"Ana", ""},          {"", "25"},
               {"Ana", "2 5"}, {"Ana", "25.5"},        {"Ana", "+25"},       {"Ana", "-0"},
               {"Ana", " 25"}, {"Ana", "99999999999"}, {"Ana", "2147483648"}};
  // Reopening hides the status again for each row, but the preferences are not reset, so a key
  // stored by one bad row fails the later rows as well. The last row, 2147483648, is one more than
  // a 32-bit int holds, and "-0" counts as the refused age 0.
  for (auto c : cases) {
    Open();
    EXPECT_FALSE(skip->activeSelf()) << "a first-time player gets no skip until registering";
    Fill(c.name, c.age, 1);
    form->SubmitPlayer();
    EXPECT_TRUE(status->activeSelf()) << c.name << "/" << c.age;
    EXPECT_EQ(form->statusTXT->text, Submit::kIncomplete);
    for (const char* key : {"PlayerName", "PlayerAge", "PlayerTruck", "StartMenu"})
      EXPECT_FALSE(t.prefs.HasKey(key)) << key << " for " << c.name << "/" << c.age;
    // The same three frames are enough for a complete form to reach the garage, so still being
    // here means that no load was started.
    t.Frames(3);
    EXPECT_EQ(t.game.activeSceneName(), "Register");
  }
}

TEST_F(RegistrationTest, ACompleteFormStoresThePlayerAndOpensTheGarage) {
  Open();
  Fill("Ana", "25", 2);
  form->SubmitPlayer();
  // Read before any frame runs: the values have to be stored within the SubmitPlayer call itself,
  // ahead of the scene change.
  EXPECT_EQ(t.prefs.GetString("PlayerName"), "Ana");
  EXPECT_EQ(t.prefs.GetInt("PlayerAge"), 25);
  EXPECT_EQ(t.prefs.GetInt("PlayerTruck"), 2);
  EXPECT_EQ(t.prefs.GetInt("StartMenu"), 3);
  EXPECT_TRUE(loading->activeSelf()) << "the loading overlay shows while the garage is built";
  t.Frames(3);
  EXPECT_EQ(t.game.activeSceneName(), "Garage");
  // Any whole number but 0 is an age, and the extremes of the int range fit.
  for (const char* age : {"-3", "2147483647", "-2147483648"}) {
    // The round before left StartMenu at 3, with which Open would head for the garage by itself.
    t.prefs.DeleteAll();
    Open();
    Fill("Bo", age, 0);
    form->SubmitPlayer();
    EXPECT_EQ(std::to_string(t.prefs.GetInt("PlayerAge")), age);
  }
}

TEST_F(RegistrationTest, ASecondVisitOpensTheGarageAtOnceWhileTheFieldsFillIn) {
  t.prefs.SetInt("StartMenu", 3);
  t.prefs.SetString("PlayerName", "Ana");
  t.prefs.SetInt("PlayerAge", 25);
  t.prefs.SetInt("PlayerTruck", 1);
  Open();
  EXPECT_TRUE(skip->activeSelf());
  EXPECT_TRUE(loading->activeSelf());
  // Checked after Open's single frame, while the form's scene is still the current one; the garage
  // takes over in the frames below.
  EXPECT_EQ(form->nameInput->text(), "Ana");
  EXPECT_EQ(form->ageInput->text(), "25");
  EXPECT_EQ(form->truckInput->value(), 1);
  t.Frames(3);
  EXPECT_EQ(t.game.activeSceneName(), "Garage");
}

TEST_F(RegistrationTest, SkippingRegistersTooAndANewPlayerSeesAgeZero) {
  Open();
  // A missing age reads as 0, the very value that SubmitPlayer refuses, so an untouched form
  // cannot be submitted.
  EXPECT_EQ(form->ageInput->text(), "0");
  EXPECT_EQ(form->nameInput->text(), "");
  form->LoadLevel("Garage");
  EXPECT_EQ(t.prefs.GetInt("StartMenu"), 3);
  t.Frames(3);
  EXPECT_EQ(t.game.activeSceneName(), "Garage");
}

TEST_F(RegistrationTest, AChosenBuiltInAvatarShowsNowAndOnLaterVisits) {
  // A picture in the avatar folder is only read while no built-in avatar is chosen.
  test::WriteFile(data.path / "Haulyard/Avatar/me.png", test::PictureBytes(20, 10, 99));
  Open();
  // Open stops at the routine's first wait; the folder's picture arrives with the next frame.
  t.Frames(1);
  ASSERT_TRUE(Avatar(0));
  // The file's picture is 20 wide and the built-in ones are 8, so the width tells where the
  // texture came from.
  EXPECT_EQ(Avatar(0)->width(), 20);
  EXPECT_EQ(Avatar(1), Avatar(0)) << "the folder's picture goes on every avatar element";

  form->SelectAvatar(2);
  EXPECT_EQ(t.prefs.GetInt("AvatarID"), 2);
  EXPECT_EQ(Avatar(0), builtIn[2]);

  Open();
  EXPECT_EQ(Avatar(0), builtIn[2]);
  EXPECT_EQ(Avatar(1), nullptr) << "a built-in avatar shows on the first element only";
  // Gives the folder's picture, which is still on disk, time to arrive; it must not replace the
  // chosen avatar.
  t.Frames(2);
  EXPECT_EQ(Avatar(0), builtIn[2]);

  // A stored index past the built-in set shows the last one and stays stored as it was.
  t.prefs.SetInt("AvatarID", 40);
  Open();
  EXPECT_EQ(Avatar(0), builtIn.back());
  EXPECT_EQ(t.prefs.GetInt("AvatarID"), 40);
}

TEST_F(RegistrationTest, TheAvatarFolderIsCreatedAndABadPictureChangesNothing) {
  Open();
  t.Frames(1);
  EXPECT_TRUE(std::filesystem::is_directory(data.path / "Haulyard/Avatar"));
  EXPECT_EQ(Avatar(0), nullptr);

  // The name and the first bytes pass for a PNG, but seven bytes are too few to hold a picture.
  test::WriteFile(data.path / "Haulyard/Avatar/evil.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
  // Drops what the first visit logged, so the count below covers the second visit alone.
  t.game.log().Clear();
  Open();
  t.Frames(2);
  EXPECT_EQ(Avatar(0), nullptr);
  // The log names the file by the game's own path under /mnt/sdcard, not by its real place in the
  // temporary folder.
  size_t lines = 0;
  for (auto& l : t.game.log().lines())
    if (l.text.find("/mnt/sdcard/Haulyard/Avatar/evil.png") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1u) << "one line names the file and why it was not used";
}

}  // namespace
}  // namespace hy
