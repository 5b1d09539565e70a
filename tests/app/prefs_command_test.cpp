/*
 * Tests the prefs command by calling RunPrefsCommand in-process on a temporary directory and
 * checking its exit code, output and error text. Where the printed text is not proof enough, a
 * test opens the SQLite store itself and reads the value back. The codes expected are 0 for
 * success, 1 for a missing key or a store that cannot be opened, and 2 for bad arguments or
 * values.
 */
#include "app/prefs_command.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/prefs/prefs_test_support.h"
#include "platform/prefs/sqlite_pref_store.h"

namespace hy {
namespace {

struct CommandRun {
  int code;
  std::string out;
  std::string err;
};

class PrefsCommandTest : public ::testing::Test {
 protected:
  CommandRun Run(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    // The fixture's directory is only the default: a --data-dir among the args takes its place.
    int code = RunPrefsCommand(args, dir_.path(), out, err);
    return {code, out.str(), err.str()};
  }

  // Runs a command that must succeed silently on err.
  std::string RunOk(const std::vector<std::string>& args) {
    CommandRun run = Run(args);
    // EXPECT, not ASSERT, because a fatal assertion returns without a value and so cannot stand in
    // a function that returns a string.
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return run.out;
  }

  // GoogleTest builds a new fixture for each test, so no test sees keys another one stored.
  test::TempDir dir_;
};

TEST_F(PrefsCommandTest, SetThenGetRoundTripsEachType) {
  struct Case {
    const char* type;
    const char* input;
    const char* printed;
    PrefStore::Value stored;
  };
  // Covers the edges of each type: the lowest int, a plus sign that is dropped, the largest finite
  // float, and 16777217 (2^24 + 1), which a float cannot hold and which rounds to 16777216.
  const Case cases[] = {
      {"int", "42", "42", 42},
      {"int", "-2147483648", "-2147483648", INT32_MIN},
      {"int", "+7", "7", 7},
      {"float", "0.1", "0.1", 0.1f},
      {"float", "-2.5e-3", "-0.0025", -2.5e-3f},
      {"float", "3.4028235e38", "3.4028235e+38", 3.4028235e38f},
      {"float", "16777217", "16777216", 16777216.0f},  // the nearest float, printed exactly
      {"text", "Ayla Yılmaz", "Ayla Yılmaz", std::string("Ayla Yılmaz")},
      {"text", "", "", std::string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.input);
    RunOk({"set", "Key", c.type, c.input});
    EXPECT_EQ(RunOk({"get", "Key"}), std::string(c.printed) + "\n");
    // Opened inside the loop so that it is released before the next pass: a store still held would
    // make the following set fail with code 1.
    auto opened = SqlitePrefStore::Open(dir_.path());
    ASSERT_NE(opened.store, nullptr) << opened.error;
    EXPECT_EQ(opened.store->GetValue("Key"), c.stored);
  }
}

TEST_F(PrefsCommandTest, BadTypeOrValueIsOneErrorAndChangesNothing) {
  RunOk({"set", "Coins", "int", "1400"});
  RunOk({"set", "Seconds", "float", "1.5"});
  // Taken after both valid sets; comparing it with each later listing shows that old values
  // survive and that the key Fresh never appears.
  const std::string before = RunOk({"list"});

  struct Case {
    const char* key;
    const char* type;
    const char* value;
  };
  // The ints lie one past either end of the 32-bit range or are not wholly a number; the floats
  // are not finite, overflow or have trailing text. Type names are case-sensitive, so Int is
  // refused.
  const Case cases[] = {
      {"Coins", "int", "2147483648"}, {"Coins", "int", "-2147483649"},
      {"Coins", "int", "abc"},        {"Coins", "int", "12abc"},
      {"Coins", "int", ""},           {"Coins", "int", " 5"},
      {"Coins", "int", "1.5"},        {"Coins", "int", "++5"},
      {"Seconds", "float", "nan"},    {"Seconds", "float", "-inf"},
      {"Seconds", "float", "1e39"},   {"Seconds", "float", "abc"},
      {"Seconds", "float", "1.5x"},   {"Coins", "bool", "1"},
      {"Fresh", "float", "nan"},      {"Fresh", "Int", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.type + " '" + c.value + "'");
    CommandRun run = Run({"set", c.key, c.type, c.value});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(RunOk({"list"}), before);
  }
}

TEST_F(PrefsCommandTest, ListPrintsSortedTabSeparatedLines) {
  RunOk({"set", "b", "int", "1"});
  RunOk({"set", "a", "text", "one\ttwo\nthree"});
  RunOk({"set", "c", "float", "0.5"});
  // Set in the order b, a, c but listed by key. The tab and newline inside the text come out as
  // backslash escapes, which keeps each entry on one line.
  EXPECT_EQ(RunOk({"list"}), "a\ttext\tone\\ttwo\\nthree\nb\tint\t1\nc\tfloat\t0.5\n");
  EXPECT_EQ(RunOk({"get", "a"}), "one\ttwo\nthree\n");  // get prints the value as it is
}

TEST_F(PrefsCommandTest, DeleteAllEmptiesTheStore) {
  RunOk({"set", "Coins", "int", "1400"});
  RunOk({"set", "Owner", "text", "Ayla"});
  // The last good copy keeps the two keys until a first-run seed; the wipe says so.
  CommandRun wipe = Run({"delete-all"});
  // Run rather than RunOk, since this command writes a notice to err even when it succeeds.
  EXPECT_EQ(wipe.code, 0) << wipe.err;
  EXPECT_NE(wipe.err.find("kept the last good copy"), std::string::npos) << wipe.err;
  EXPECT_EQ(RunOk({"list"}), "");
  CommandRun get = Run({"get", "Coins"});
  // A missing key gives 1, not the 2 of a malformed command, and the error names the key.
  EXPECT_EQ(get.code, 1);
  EXPECT_EQ(get.out, "");
  EXPECT_NE(get.err.find("'Coins'"), std::string::npos) << get.err;
}

TEST_F(PrefsCommandTest, RejectsBadInvocations) {
  const std::vector<std::string> invocations[] = {
      {},
      {"frobnicate"},
      {"get"},
      {"get", "a", "b"},
      {"set", "k", "int"},
      {"list", "extra"},
      {"delete-all", "now"},
      {"list", "--data-dir"},
  };
  for (const auto& args : invocations) {
    CommandRun run = Run(args);
    EXPECT_EQ(run.code, 2) << testing::PrintToString(args);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("usage: haulyard prefs"), std::string::npos) << run.err;
  }
  // Nothing was opened, so nothing was created.
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / SqlitePrefStore::kFileName));
}

TEST_F(PrefsCommandTest, DataDirArgumentChoosesTheStore) {
  // Both spellings are tried, a separate argument after the command and the joined form before it.
  // Finding both keys in the other store also shows that the second set kept the first key.
  test::TempDir other;
  RunOk({"set", "Coins", "int", "5", "--data-dir", other.path().string()});
  RunOk({"--data-dir=" + other.path().string(), "set", "Truck1", "int", "3"});
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / SqlitePrefStore::kFileName));
  auto opened = SqlitePrefStore::Open(other.path());
  ASSERT_NE(opened.store, nullptr) << opened.error;
  EXPECT_EQ(opened.store->GetInt("Coins"), 5);
  EXPECT_EQ(opened.store->GetInt("Truck1"), 3);
}

TEST_F(PrefsCommandTest, StoreThatCannotBeOpenedIsOneClearError) {
  // Held open through the whole loop, so that each command meets a store already in use.
  auto held = SqlitePrefStore::Open(dir_.path());
  ASSERT_NE(held.store, nullptr);
  held.store->SetInt("Coins", 1400);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"list"}, {"set", "Coins", "int", "1"}, {"delete-all"}}) {
    CommandRun run = Run(args);
    EXPECT_EQ(run.code, 1) << testing::PrintToString(args);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("in use by another program"), std::string::npos) << run.err;
  }
  // Read through the handle still held: neither the set to 1 nor the delete-all got through.
  EXPECT_EQ(held.store->GetInt("Coins"), 1400);
}

}  // namespace
}  // namespace hy
