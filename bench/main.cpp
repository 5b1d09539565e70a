// The benchmark program's entry. Every benchmark warms up for a moment before it is measured, so
// that whichever runs first does not pay alone for a processor or caches left cold: the ratios
// between a benchmark and its baseline are the figures we read, and a cold start skews them.
// `--benchmark_min_warmup_time=S` on the command line overrides the default. With
// HAULYARD_BENCH_ITERATIONS set (exact frame counts, for callgrind) there is no warm-up, so that
// a profile counts only the frames asked for.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr char kWarmUpFlag[] = "--benchmark_min_warmup_time";
constexpr char kDefaultWarmUp[] = "--benchmark_min_warmup_time=0.3";

bool FixedIterations() {
  const char* n = std::getenv("HAULYARD_BENCH_ITERATIONS");
  return n && std::atoll(n) > 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  bool warmUpGiven = false;
  for (int i = 1; i < argc; ++i)
    warmUpGiven = warmUpGiven || std::string_view(argv[i]).starts_with(kWarmUpFlag);
  std::string warmUp = kDefaultWarmUp;
  if (!warmUpGiven && !FixedIterations()) args.insert(args.begin() + 1, warmUp.data());
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
