// The soak: one million pseudo-random keys through the whole program on the
// in-memory console (support/random_session.h), with the screens and sheets
// checked as the fuzzers check them (the whole screen at every 16th key
// wait, row 25 and the cursor at each). Reports the time, keys per second
// (also without the time the random user takes to choose its keys) and
// the heap: live bytes counted by this program's operator new and delete,
// sampled every 100000 keys, and the resident set from /proc/self/statm
// before the session, at the first sample and at the end. The
// heap must stay flat: after the first sample it may not grow by more than
// kAllowedGrowthBytes, however long the session runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "../tests/support/checked_program.h"
#include "../tests/support/random_session.h"

namespace {

std::atomic<long> liveHeapBytes{0};
std::atomic<long> heapAllocations{0};

// Each block carries its size in front, so that delete can count it off.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* countedNew(std::size_t size) {
  void* block = std::malloc(size + kHeader);
  if (!block) throw std::bad_alloc();
  *static_cast<std::size_t*>(block) = size;
  liveHeapBytes.fetch_add(static_cast<long>(size), std::memory_order_relaxed);
  heapAllocations.fetch_add(1, std::memory_order_relaxed);
  return static_cast<char*>(block) + kHeader;
}

void countedDelete(void* p) {
  if (!p) return;
  void* block = static_cast<char*>(p) - kHeader;
  liveHeapBytes.fetch_sub(static_cast<long>(*static_cast<std::size_t*>(block)), std::memory_order_relaxed);
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return countedNew(size); }
void* operator new[](std::size_t size) { return countedNew(size); }
void operator delete(void* p) noexcept { countedDelete(p); }
void operator delete[](void* p) noexcept { countedDelete(p); }
void operator delete(void* p, std::size_t) noexcept { countedDelete(p); }
void operator delete[](void* p, std::size_t) noexcept { countedDelete(p); }

namespace {

using namespace orifice;
using namespace orifice::test;

constexpr long kKeys = 1000000;
constexpr long kSampleEveryKeys = 100000;
constexpr long kAllowedGrowthBytes = 64 * 1024;

long residentKiB() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * 4;  // 4 KiB pages
}

// The random user, with the heap sampled as the keys go by and the time the
// user takes to think of the keys counted apart from the program's.
class SampledSession : public KeySource {
 public:
  explicit SampledSession(RandomSession& keys) : keys_(keys) {}
  bool next(Key& key) override {
    if (keys_.produced() % kSampleEveryKeys == 0 && samples < static_cast<int>(heap.size())) {
      rssKiB[static_cast<std::size_t>(samples)] = residentKiB();
      heap[static_cast<std::size_t>(samples++)] = liveHeapBytes.load(std::memory_order_relaxed);
    }
    const auto start = std::chrono::steady_clock::now();
    const bool more = keys_.next(key);
    userSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return more;
  }
  void seen(const ScreenState& screen) override { keys_.seen(screen); }
  std::array<long, kKeys / kSampleEveryKeys + 1> heap{};
  std::array<long, kKeys / kSampleEveryKeys + 1> rssKiB{};
  int samples = 0;
  double userSeconds = 0;

 private:
  RandomSession& keys_;
};

void BM_Soak(benchmark::State& state) {
  for (auto _ : state) {
    RandomSession random{20261222, kKeys};
    SampledSession keys{random};
    FaultLog log;
    TallyingBackend backend{keys, log, 16};
    CheckedPrinter printer{log};
    const long rssBefore = residentKiB();
    const auto start = std::chrono::steady_clock::now();
    long sessions = 0;
    while (random.produced() < kKeys && log.fault.empty()) {
      runProgram(backend, printer);
      ++sessions;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long heapAtEnd = liveHeapBytes.load(std::memory_order_relaxed);
    if (!log.fault.empty()) {
      state.SkipWithError(("fault: " + log.fault).c_str());
      std::fprintf(stderr, "%s\n%s", log.fault.c_str(), log.screen.c_str());
      return;
    }
    long heapLow = keys.heap[1], heapHigh = keys.heap[1];
    for (int i = 1; i < keys.samples; ++i) {
      heapLow = std::min(heapLow, keys.heap[static_cast<std::size_t>(i)]);
      heapHigh = std::max(heapHigh, keys.heap[static_cast<std::size_t>(i)]);
    }
    state.counters["keys"] = static_cast<double>(backend.keys());
    state.counters["keys_per_s"] = benchmark::Counter(static_cast<double>(backend.keys()), benchmark::Counter::kIsRate);
    state.counters["user_s"] = keys.userSeconds;
    state.counters["program_keys_per_s"] = static_cast<double>(backend.keys()) / (seconds - keys.userSeconds);
    state.counters["sessions"] = static_cast<double>(sessions);
    state.counters["results"] = static_cast<double>(backend.tally.results);
    state.counters["sheets"] = static_cast<double>(printer.sheets);
    state.counters["mix_results"] = static_cast<double>(backend.tally.mixtureResults);
    state.counters["heap_first_B"] = static_cast<double>(keys.heap[1]);
    state.counters["heap_spread_B"] = static_cast<double>(heapHigh - heapLow);
    state.counters["heap_end_B"] = static_cast<double>(heapAtEnd);
    state.counters["rss_before_KiB"] = static_cast<double>(rssBefore);
    state.counters["rss_first_KiB"] = static_cast<double>(keys.rssKiB[1]);
    state.counters["rss_after_KiB"] = static_cast<double>(residentKiB());
    if (heapHigh - heapLow > kAllowedGrowthBytes) {
      state.SkipWithError("the heap grew during the session");
      return;
    }
  }
}
BENCHMARK(BM_Soak)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
