/*
 * Runs the plate picture loaders against a temporary data folder and checks which textures the
 * scene ends up with. The fixture gives both plate renderers one shared material and the interface
 * image the same starting texture, so a changed pointer or a material instance shows that a loader
 * acted. Each written picture has its own width, and that width identifies the file that was
 * loaded. Tests that need files write them before opening the scene.
 */
#include "profile/plate_pictures.h"

#include <gtest/gtest.h>

#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/storage/device_storage.h"
#include "platform/ui/image.h"
#include "support/picture_files.h"
#include "support/test_game.h"

namespace hy {
namespace {

struct PlatePictureTest : ::testing::Test {
  test::TempDir data{"hy-plate"};
  // Must be declared after `data`, because the lambda reads data.path while the game is being
  // constructed.
  test::TestGame t{[this] {
    GameOptions o;
    o.dataDir = data.path;
    return o;
  }()};
  MeshRenderer* front = nullptr;
  MeshRenderer* back = nullptr;
  Image* image = nullptr;
  std::shared_ptr<Texture> sceneTexture = std::make_shared<Texture>("plate art", 2, 2);

  void Open(int fileIndex) {
    t.Open("Garage", [this, fileIndex](Scene& s) {
      auto plain = std::make_shared<Material>("Plate");
      plain->mainTexture = sceneTexture;
      front = s.CreateObject("PlateFront")->AddComponent<MeshRenderer>();
      back = s.CreateObject("PlateBack")->AddComponent<MeshRenderer>();
      front->SetSharedMaterial(plain);
      back->SetSharedMaterial(plain);
      auto* loader = s.CreateObject("PlateLoader")->AddComponent<PlateLoader>();
      loader->target1 = &front->gameObject();
      loader->target2 = &back->gameObject();
      loader->FileIndex = fileIndex;
      image = s.CreateObject("Plate")->AddComponent<Image>();
      image->texture = sceneTexture;
      s.CreateObject("ImageLoader")->AddComponent<ImageLoader>()->Plate = image;
    });
    t.Frames(3);
  }
  // Keep n at ten or below: WidthOfListed reads a single digit, so p10.png, 20 wide, would be
  // taken for 10.
  void WritePlates(int n) {
    for (int i = 0; i < n; ++i)
      test::WriteFile(data.path / ("Haulyard/Plate/p" + std::to_string(i) + ".png"),
                      test::PictureBytes(10 + i, 4, static_cast<unsigned char>(i)));
  }
  // The width of the picture at `index` of the platform's listing.
  int WidthOfListed(size_t index) {
    // Asks the listing for the name, so no test assumes that p0.png comes first; for p2.png the
    // fifth character from the end is '2', giving 12.
    std::string f = DeviceStorage(data.path).GetFiles("/mnt/sdcard/Haulyard/Plate/").at(index);
    return 10 + (f[f.size() - 5] - '0');  // "p<i>.png" is 10 + i wide
  }
};

TEST_F(PlatePictureTest, AFileIndexPastTheFolderChangesNothing) {
  WritePlates(3);
  Open(5);
  EXPECT_EQ(front->sharedMaterial()->mainTexture, sceneTexture);
  EXPECT_FALSE(front->hasInstance());
  EXPECT_FALSE(back->hasInstance());
  // The interface image reads the first file whatever the plate loader's index.
  ASSERT_NE(image->texture, sceneTexture);
  EXPECT_EQ(image->texture->width(), WidthOfListed(0));
}

TEST_F(PlatePictureTest, TheChosenFileGoesOnBothPlateMaterials) {
  WritePlates(3);
  Open(1);
  ASSERT_TRUE(front->hasInstance());
  ASSERT_TRUE(front->material().mainTexture);
  EXPECT_EQ(front->material().mainTexture->width(), WidthOfListed(1));
  // Comparing pointers shows that both sides hold one texture object, which equal widths alone
  // would not.
  EXPECT_EQ(back->material().mainTexture, front->material().mainTexture);
}

// The three openings share one data folder and depend on their order: the first leaves behind the
// empty folder that the second needs.
TEST_F(PlatePictureTest, MissingEmptyOrHostileFoldersLeaveThePicturesAsTheSceneSetThem) {
  Open(0);  // no folder at all: the plate loader never creates one, the image loader does
  EXPECT_FALSE(front->hasInstance());
  EXPECT_EQ(image->texture, sceneTexture);
  EXPECT_TRUE(std::filesystem::is_directory(data.path / "Haulyard/Plate"));

  Open(0);  // the folder is there and empty
  EXPECT_FALSE(front->hasInstance());
  EXPECT_EQ(image->texture, sceneTexture);

  test::WriteFile(data.path / "Haulyard/Plate/notes.txt", {'h', 'i'});
  // Drops earlier lines so the count below covers the last opening alone.
  t.game.log().Clear();
  Open(0);
  EXPECT_FALSE(front->hasInstance());
  EXPECT_EQ(image->texture, sceneTexture);
  size_t lines = 0;
  for (auto& l : t.game.log().lines())
    if (l.text.find("notes.txt") != std::string::npos) {
      ++lines;
      EXPECT_NE(l.text.find("not a PNG or JPEG"), std::string::npos) << l.text;
    }
  EXPECT_EQ(lines, 2u) << "one line from each loader that tried the file";
}

}  // namespace
}  // namespace hy
