// The preference store against what it must not be much slower than: the game rebuilds keys
// like "0Ring3" by text joining and reads them every frame, and saves between frames.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <unordered_map>

#include <benchmark/benchmark.h>

#include "platform/prefs/memory_pref_store.h"
#include "platform/prefs/sqlite_pref_store.h"

namespace hy {
namespace {

constexpr int kTrucks = 5;
constexpr int kItems = 10;
constexpr const char* kKinds[] = {"Ring", "Guard", "Roof", "Exhaust", "Horn", "Wheel", "Sticker"};

std::string ComposedKey(int truck, const char* kind, int item) {
  return std::to_string(truck) + kind + std::to_string(item);
}

// A store about the size a played-through game holds: every kind of item for ten trucks.
template <typename Write>
void FillLikeAGame(Write write) {
  for (int truck = 0; truck < 10; ++truck) {
    for (const char* kind : kKinds) {
      for (int item = 0; item < kItems; ++item)
        write(ComposedKey(truck, kind, item), item % 4);
    }
  }
}

void BM_PrefStoreComposedKeyReads(benchmark::State& state) {
  MemoryPrefStore store;  // reads are the shared in-memory path of every store
  FillLikeAGame([&](const std::string& key, int value) { store.SetInt(key, value); });
  for (auto _ : state) {
    int sum = 0;
    for (int truck = 0; truck < kTrucks; ++truck) {
      for (int item = 0; item < kItems; ++item)
        sum += store.GetInt(ComposedKey(truck, "Ring", item));
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kTrucks * kItems);
}
BENCHMARK(BM_PrefStoreComposedKeyReads);

void BM_HashMapComposedKeyReads(benchmark::State& state) {
  std::unordered_map<std::string, int> map;
  FillLikeAGame([&](const std::string& key, int value) { map[key] = value; });
  for (auto _ : state) {
    int sum = 0;
    for (int truck = 0; truck < kTrucks; ++truck) {
      for (int item = 0; item < kItems; ++item) {
        auto it = map.find(ComposedKey(truck, "Ring", item));
        sum += it != map.end() ? it->second : 0;
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kTrucks * kItems);
}
BENCHMARK(BM_HashMapComposedKeyReads);

void BM_SqliteSaveOf20DirtyKeys(benchmark::State& state) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("haulyard-prefs-bench-" + std::to_string(getpid()));
  {
    SqlitePrefStore::OpenResult opened = SqlitePrefStore::Open(dir);
    if (opened.store == nullptr) {
      state.SkipWithError(opened.error.c_str());
      return;
    }
    SqlitePrefStore& store = *opened.store;
    FillLikeAGame([&](const std::string& key, int value) { store.SetInt(key, value); });
    store.Save();
    int32_t batch = 0;
    for (auto _ : state) {
      state.PauseTiming();
      ++batch;
      for (int i = 0; i < 20; ++i)
        store.SetInt(ComposedKey(i / kItems, "Ring", i % kItems), batch);
      state.ResumeTiming();
      if (!store.Save()) {
        state.SkipWithError(store.LastError().c_str());
        break;
      }
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
// Each repetition gives one mean; the median across them is the figure to watch.
BENCHMARK(BM_SqliteSaveOf20DirtyKeys)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace
}  // namespace hy
