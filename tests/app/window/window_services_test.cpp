/*
 * Checks the services around the window without a browser or a display: which addresses may be
 * opened, what is recorded when they are, how a notice expires and what sharing does with no
 * window. The fixture sends opened addresses to a log file through an environment variable, set
 * before each test body runs and cleared after it. The notice test depends on real time passing.
 */
#include "app/window/window_services.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace hy {
namespace {

TEST(IsWebAddress, OnlyPlainHttpAndHttpsAddressesPass) {
  struct Case {
    const char* url;
    bool ok;
  } cases[] = {
      {"https://store.example.com/store/apps/details?id=com.brindlecast.haulyard", true},
      {"http://example.com", true},
      {"HTTPS://example.com", true},  // schemes know no case
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///path", false},
      {"https://-n.example.com", false},  // reads as an option to the opener
      {"https://example.com/a b", false},
      {"https://example.com/\n--help", false},
      {"https://example.com/\x7f", false},
      {"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsWebAddress(c.url), c.ok) << c.url;
}

// The test hook: HAULYARD_URL_LOG takes the addresses instead of a browser.
struct UrlLog : ::testing::Test {
  // The process id in the name keeps test processes running side by side out of one another's log.
  std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("haulyard_urls_" + std::to_string(::getpid()));
  void SetUp() override {
    // Logged() is compared as a whole, so leftover lines would fail the test.
    std::filesystem::remove(file);
    ::setenv("HAULYARD_URL_LOG", file.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("HAULYARD_URL_LOG");
    std::filesystem::remove(file);
  }
  std::string Logged() {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(UrlLog, AddressesAreRecordedAndOnlyWebAddressesGoOut) {
  WindowServices s;
  s.OpenURL("https://store.example.com/a");
  // The refused address sits between two good ones, showing that a refusal does not stop later
  // calls.
  s.OpenURL("file:///etc/shadow");
  s.OpenURL("http://example.com/b");
  EXPECT_EQ(Logged(), "https://store.example.com/a\nhttp://example.com/b\n");
  EXPECT_EQ(s.openedUrls().size(), 3u);  // what the game asked for, as headless records it
  std::string report = s.TakeReport();
  EXPECT_NE(report.find("not opening 'file:///etc/shadow'"), std::string::npos) << report;
  // Taking the report empties it.
  EXPECT_EQ(s.TakeReport(), "");
}

TEST(WindowServices, NoticesFadeOutAndSharingWithoutAWindowOnlyRecords) {
  WindowServices s;
  float alpha = 1;
  EXPECT_EQ(s.notice(alpha), "");
  EXPECT_EQ(alpha, 0);
  // Shown for 0.3 s; the 350 ms sleep below outlasts it by 50 ms.
  s.Notify("Copied", 0.3f);
  EXPECT_EQ(s.notice(alpha), "Copied");
  EXPECT_GT(alpha, 0);
  ::usleep(350 * 1000);
  EXPECT_EQ(s.notice(alpha), "");

  s.ShareText("Install this amazing game!");
  EXPECT_EQ(s.sharedTexts().size(), 1u);
  EXPECT_EQ(s.notice(alpha), "");  // no window, no clipboard, nothing to announce
}

}  // namespace
}  // namespace hy
