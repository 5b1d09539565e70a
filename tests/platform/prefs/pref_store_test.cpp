/*
 * Pins down how the typed key-value preferences behave, using the in-memory store. Values go in
 * through the typed setters and come back through the typed getters, `HasKey` and `Entries`, so a
 * read with the wrong type shows up as a default. Two pieces of bookkeeping are followed beside
 * the data: the unsaved flag, which `Save` clears, and the change count, which `Save` leaves
 * alone. Stores are built inside the tests, so nothing carries over from one test to another.
 */
#include "platform/prefs/pref_store.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/prefs/memory_pref_store.h"

namespace hy {
namespace {

TEST(PrefStore, AbsentAndMistypedKeysReadAsDefaults) {
  MemoryPrefStore store;
  store.SetInt("Coins", 1400);
  store.SetFloat("TruckSeconds3", 12.5f);
  store.SetString("Owner", "Ayla");
  store.SetString("Company", "");

  struct Case {
    const char* key;
    bool present;
    int32_t asInt;
    float asFloat;
    const char* asText;
  };
  // Each key is read through all three getters, and only the one matching the stored type may
  // return the value: "Coins" holds the int 1400, yet reads as 0.0f and "", with no conversion
  // between numbers.
  const Case cases[] = {
      {"Coins", true, 1400, 0.0f, ""},
      {"TruckSeconds3", true, 0, 12.5f, ""},
      {"Owner", true, 0, 0.0f, "Ayla"},
      {"Company", true, 0, 0.0f, ""},  // an empty text is a value, not an absent key
      {"Missing", false, 0, 0.0f, ""},
      {"coins", false, 0, 0.0f, ""},  // keys are case-sensitive
      {"Coins ", false, 0, 0.0f, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(store.HasKey(c.key), c.present);
    EXPECT_EQ(store.GetInt(c.key), c.asInt);
    // Exact equality works here because 12.5 has an exact binary form.
    EXPECT_EQ(store.GetFloat(c.key), c.asFloat);
    EXPECT_EQ(store.GetString(c.key), c.asText);
  }
}

TEST(PrefStore, ComposedKeysStayDistinct) {
  // Keys are joined as truck + "Ring" + item, so "1Ring10" and "11Ring0" share every character
  // but one position; each must keep its own value.
  MemoryPrefStore store;
  auto key = [](int truck, int item) {
    return std::to_string(truck) + "Ring" + std::to_string(item);
  };
  for (int truck = 0; truck < 12; ++truck) {
    for (int item = 0; item < 12; ++item)
      store.SetInt(key(truck, item), truck * 100 + item);
  }
  // Truck 1, item 10 stores 1 * 100 + 10 = 110; truck 11, item 0 stores 11 * 100 + 0 = 1100.
  EXPECT_EQ(store.GetInt("1Ring10"), 110);
  EXPECT_EQ(store.GetInt("11Ring0"), 1100);
  // Reading back only after all the writes catches a later key that overwrote an earlier one.
  for (int truck = 0; truck < 12; ++truck) {
    for (int item = 0; item < 12; ++item) {
      ASSERT_EQ(store.GetInt(key(truck, item)), truck * 100 + item) << key(truck, item);
    }
  }
  EXPECT_EQ(store.Entries().size(), 144u);
}

TEST(PrefStore, LastWriterWinsAcrossTypes) {
  MemoryPrefStore store;
  store.SetInt("Resolution", 720);
  store.SetString("Resolution", "1280x720");
  // The text replaced the int, so neither the old 720 nor a number parsed from "1280x720" may come
  // back.
  EXPECT_EQ(store.GetInt("Resolution"), 0);
  EXPECT_EQ(store.GetString("Resolution"), "1280x720");
  store.SetFloat("Resolution", 720.0f);
  EXPECT_EQ(store.GetString("Resolution"), "");
  EXPECT_EQ(store.GetFloat("Resolution"), 720.0f);
  // A key holds one value whatever its type: three writes leave one entry.
  ASSERT_EQ(store.Entries().size(), 1u);
  EXPECT_EQ(store.Entries()[0].second, PrefStore::Value(720.0f));
}

TEST(PrefStore, DeleteAllEmptiesMemoryAtOnce) {
  MemoryPrefStore store;
  store.SetInt("Coins", 1400);
  store.SetString("Owner", "Ayla");
  // Saving first clears the unsaved flag, so the flag seen below can only come from `DeleteAll`.
  ASSERT_TRUE(store.Save());

  store.DeleteAll();
  EXPECT_TRUE(store.HasUnsavedChanges());
  EXPECT_FALSE(store.HasKey("Coins"));
  EXPECT_EQ(store.GetInt("Coins"), 0);
  EXPECT_EQ(store.GetString("Owner"), "");
  EXPECT_TRUE(store.Entries().empty());

  // The emptied store takes new values straight away, with no `Save` in between.
  store.SetInt("FirstRun", 3);
  EXPECT_EQ(store.GetInt("FirstRun"), 3);
}

// Readers that keep what they read (the wallet, the plate) read again only once the change
// count moves: every kind of change must move it, and nothing else may.
TEST(PrefStore, EveryChangeOfMemoryMovesTheChangeCountAndNothingElseDoes) {
  struct Case {
    const char* what;
    void (*act)(PrefStore&);
    bool moves;
  } cases[] = {
      {"SetInt", [](PrefStore& s) { s.SetInt("Coins", 5); }, true},
      {"SetInt, same value", [](PrefStore& s) { s.SetInt("Coins", 1400); }, true},
      {"SetFloat", [](PrefStore& s) { s.SetFloat("Volume", 0.5f); }, true},
      {"SetString", [](PrefStore& s) { s.SetString("username", "34 HY"); }, true},
      {"SetValue", [](PrefStore& s) { s.SetValue("Coins", PrefStore::Value{7}); }, true},
      {"DeleteKey", [](PrefStore& s) { s.DeleteKey("Coins"); }, true},
      {"DeleteAll", [](PrefStore& s) { s.DeleteAll(); }, true},
      {"reads", [](PrefStore& s) { (void)(s.GetInt("Coins") + s.GetString("x").size()); }, false},
      {"Save", [](PrefStore& s) { (void)s.Save(); }, false},
  };
  for (const Case& c : cases) {
    // A new store for each case keeps one action, such as `DeleteAll`, from affecting the next.
    MemoryPrefStore store;
    store.SetInt("Coins", 1400);
    // Taken after the seeding write, which moves the count itself.
    const uint64_t before = store.changes();
    c.act(store);
    // Only a difference is required, so the size of the step is left open.
    EXPECT_EQ(store.changes() != before, c.moves) << c.what;
  }
}

TEST(PrefStore, TracksUnsavedChangesUntilSaved) {
  MemoryPrefStore store;
  EXPECT_FALSE(store.HasUnsavedChanges());
  store.SetInt("Coins", 1);
  EXPECT_TRUE(store.HasUnsavedChanges());
  ASSERT_TRUE(store.Save());
  EXPECT_FALSE(store.HasUnsavedChanges());
  store.DeleteKey("Coins");
  EXPECT_TRUE(store.HasUnsavedChanges());
  EXPECT_FALSE(store.HasKey("Coins"));
  ASSERT_TRUE(store.Save());
  EXPECT_FALSE(store.HasUnsavedChanges());
  // The store is already empty and saved at this point, yet `DeleteAll` still marks it unsaved.
  store.DeleteAll();
  EXPECT_TRUE(store.HasUnsavedChanges());
}

TEST(PrefStore, EntriesAreSortedByKeyWithTheirTypes) {
  MemoryPrefStore store;
  store.SetString("b", "text");
  store.SetFloat("a", 0.5f);
  store.SetInt("B", 2);
  store.SetInt("10", 10);
  store.SetInt("9", 9);
  using Entry = std::pair<std::string, PrefStore::Value>;
  // The order is by character, not by number or alphabet: "10" precedes "9" because '1' < '9', and
  // "B" precedes "a" because capitals come first in ASCII.
  const std::vector<Entry> expected = {
      {"10", 10}, {"9", 9}, {"B", 2}, {"a", 0.5f}, {"b", std::string("text")}};
  EXPECT_EQ(store.Entries(), expected);
}

}  // namespace
}  // namespace hy
