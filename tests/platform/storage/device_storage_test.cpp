/*
 * Checks the layer that presents a real folder as a device's storage card. Paths under /mnt/sdcard
 * are mapped into the data folder and others map to nothing, and folder creation, listing and file
 * addresses follow the same rule. The tests use temporary folders to compare device paths with
 * real files, and a scene's routines to run the loads.
 */
#include "platform/storage/device_storage.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/picture_files.h"
#include "support/test_game.h"

namespace hy {
namespace {

TEST(DeviceStorage, DevicePathsMapIntoTheDataFolderAndNothingElse) {
  DeviceStorage s("/data");
  struct Case {
    const char* device;
    const char* real;  // "" names nothing
  } cases[] = {
      {"/mnt/sdcard/Haulyard/Plate/", "/data/Haulyard/Plate/"},
      {"/mnt/sdcard/Haulyard/Avatar/a.png", "/data/Haulyard/Avatar/a.png"},
      {"/mnt/sdcard", "/data"},
      {"/mnt/sdcard/Haulyard/../../etc/passwd", ""},
      {"/mnt/sdcard/..", ""},
      {"/mnt/sdcardx/Plate/", ""},
      {"/etc/passwd", ""},
      {"C:/Avatar/", ""},
      {"", ""},
  };
  // The prefix has to match a whole path component, which is why /mnt/sdcardx fails, and a path
  // containing .. is refused outright instead of being resolved.
  for (auto c : cases)
    EXPECT_EQ(s.Map(c.device).string(), c.real) << c.device;
  EXPECT_TRUE(DeviceStorage().Map("/mnt/sdcard/Haulyard/").empty()) << "no data folder, no device";
}

TEST(DeviceStorage, CreatesFoldersAndListsOnlyTheirRegularFiles) {
  test::TempDir dir("hy-storage");
  DeviceStorage s(dir.path);
  const std::string plate = "/mnt/sdcard/Haulyard/Plate/";
  EXPECT_FALSE(s.DirectoryExists(plate));
  // A missing folder lists as empty, so callers need not check for it first.
  EXPECT_TRUE(s.GetFiles(plate).empty());
  ASSERT_TRUE(s.CreateDirectory(plate));
  EXPECT_TRUE(s.DirectoryExists(plate));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path / "Haulyard" / "Plate"));

  test::WriteFile(dir.path / "Haulyard/Plate/a.png", {1, 2, 3});
  test::WriteFile(dir.path / "Haulyard/Plate/b.jpg", {4});
  test::WriteFile(dir.path / "secret.txt", {5});
  std::filesystem::create_directories(dir.path / "Haulyard/Plate/folder");
  // The link has a picture's name but leads to a file outside Plate. A plain is_regular_file()
  // follows links and would accept it, so listing has to test for links separately.
  std::filesystem::create_symlink(dir.path / "secret.txt", dir.path / "Haulyard/Plate/link.png");

  std::vector<std::string> files = s.GetFiles(plate);
  // Directory iteration has no guaranteed order, so the names are sorted before comparing. They
  // come back as device paths, not real ones.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{plate + "a.png", plate + "b.jpg"}));
  // The folder without its trailing slash lists the same files.
  EXPECT_EQ(s.GetFiles("/mnt/sdcard/Haulyard/Plate").size(), 2u);
  EXPECT_FALSE(s.CreateDirectory("/tmp/elsewhere/"));
}

TEST(DeviceStorage, FileAddressesLoadThroughAWaitRoutine) {
  test::TempDir dir("hy-storage");
  test::WriteFile(dir.path / "Haulyard/Plate/p.png", {7, 8, 9});
  DeviceStorage s(dir.path);
  test::TestGame t;
  Scene& scene = t.Open("s", [](Scene&) {});
  struct Case {
    std::string url;
    // The file holds 3 bytes, so a limit of 100 lets it through and a limit of 2 refuses it.
    size_t maxBytes;
    bool ok;
  } cases[] = {
      {"file:///mnt/sdcard/Haulyard/Plate/p.png", 100, true},
      {"file:///mnt/sdcard/Haulyard/Plate/p.png", 2, false},  // larger than allowed
      {"file:///mnt/sdcard/Haulyard/Plate/missing.png", 100, false},
      {"http:///mnt/sdcard/Haulyard/Plate/p.png", 100, false},
      {"file://" + (dir.path / "Haulyard/Plate/p.png").string(), 100, false},  // not a device path
  };
  for (auto& c : cases) {
    LoadRequest r = RequestFileUrl(scene.routines(), s, c.url, c.maxBytes);
    // Even a request that is bound to fail is not done yet on return; the result arrives with the
    // next frame, so callers have one path to handle.
    EXPECT_FALSE(r.done());
    t.Frames(1);
    ASSERT_TRUE(r.done()) << c.url;
    EXPECT_EQ(r.state->error.empty(), c.ok) << c.url << ": " << r.state->error;
    const std::vector<unsigned char> want =
        c.ok ? std::vector<unsigned char>{7, 8, 9} : std::vector<unsigned char>{};
    // A failed load leaves no partial data behind, only the error text.
    EXPECT_EQ(r.state->bytes, want) << c.url;
  }
}

}  // namespace
}  // namespace hy
