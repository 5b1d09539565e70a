/*
 * Checks that a bad services section stops the loader with a DataError and that good values reach
 * the code that uses them. JSON goes to a temporary file, is read through LoadServiceSettings and
 * is then deleted. One test carries the loaded values through a TestGame into a recording ad
 * service, and the last reads the shipped settings.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/services/recording_ad_service.h"
#include "scenes/ad_kit.h"
#include "scenes/data_file.h"
#include "scenes/settings_data.h"
#include "support/test_game.h"

namespace hy {
namespace {

std::filesystem::path WriteSettings(const std::string& text) {
  // The process id keeps test programs running side by side apart, but calls within one process
  // share a single path, so a test must be done with one file before it writes the next.
  auto file = std::filesystem::temp_directory_path() /
              ("haulyard_settings_" + std::to_string(::getpid()) + ".json");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before a loader opens it.
  std::ofstream(file) << text;
  return file;
}

const char* kGood = R"({"services": {"packageIdentifier": "a.b.c", "storeHost": "store.test",
                        "adAppKey": "FROMFILE"}})";

// Every way the services section can be wrong stops the loader with one message naming the
// file and the field.
TEST(SettingsFile, ABadFieldIsNamed) {
  struct Case {
    std::string text, message;
  } cases[] = {
      {R"({"services": {"packageIdentifier": "a", "storeHost": "b"}})",
       "field 'services.adAppKey' is missing"},
      {R"({"services": {"packageIdentifier": "a", "storeHost": "b", "adAppKey": 12345}})",
       "field 'services.adAppKey' must be a non-empty text"},
      {R"({"services": {"packageIdentifier": "a", "storeHost": "", "adAppKey": "k"}})",
       "field 'services.storeHost' must be a non-empty text"},
      {R"({"services": {"storeHost": "b", "adAppKey": "k"}})",
       "field 'services.packageIdentifier' is missing"},
      {R"({"services": "1a2b3c4d5"})", "field 'services' must be an object"},
      {R"({})", "field 'services' is missing"},
  };
  for (const auto& c : cases) {
    auto file = WriteSettings(c.text);
    try {
      LoadServiceSettings(file);
      // ADD_FAILURE records the miss without leaving the function, so the file is still removed
      // and the remaining cases run.
      ADD_FAILURE() << c.text << " was accepted";
    } catch (const DataError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find(file.string()), std::string::npos) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
    std::filesystem::remove(file);
  }
}

TEST(SettingsFile, AMissingOrBrokenFileIsNamed) {
  auto missing = std::filesystem::temp_directory_path() / "haulyard_no_such_settings.json";
  EXPECT_THROW(LoadServiceSettings(missing), DataError);
  auto broken = WriteSettings("{\"services\": {");
  try {
    LoadServiceSettings(broken);
    ADD_FAILURE() << "a truncated file was accepted";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find(broken.string()), std::string::npos) << e.what();
  }
  std::filesystem::remove(broken);
}

// The key the adverts object initialises the mediation service with is the one of the file.
TEST(SettingsFile, TheKeyFromTheFileReachesTheAdServicesInitialise) {
  auto file = WriteSettings(kGood);
  test::TestGame t;
  // TestGame starts with TESTKEY, so finding FROMFILE in the recorded call below shows that the
  // loaded settings were the ones used.
  t.services.settings() = LoadServiceSettings(file);
  std::filesystem::remove(file);
  auto fake = std::make_unique<RecordingAdService>();
  // Taken before the move, which leaves fake null.
  RecordingAdService* ads = fake.get();
  t.services.SetAds(std::move(fake));
  t.Open("menu", [](Scene& s) { MakeAdverts(s); });
  t.Frames(1);
  EXPECT_EQ(ads->Count("Init FROMFILE rewardedvideo,interstitial,offerwall,banner"), 1);
  EXPECT_EQ(t.services.packageIdentifier(), "a.b.c");
  EXPECT_EQ(t.services.storeHost(), "store.test");
}

// The game cannot start without it, so the shipped file must read.
TEST(SettingsFile, TheShippedFileReads) {
  const ServiceSettings& s = ShippedServiceSettings();
  EXPECT_FALSE(s.adAppKey.empty());
  EXPECT_FALSE(s.packageIdentifier.empty());
  EXPECT_FALSE(s.storeHost.empty());
}

}  // namespace
}  // namespace hy
