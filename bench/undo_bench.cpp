// What recording changes to the slots costs every command, with the five
// slots holding the largest records there are (samples of 1000 values):
//   Undo/Scope      a command's scope that changes nothing: the slots'
//                   images before and after, compared
//   Undo/Floor      the desktop file's bytes of the same slots, stored, as
//                   the browser page makes them after every command
//   Undo/Ratio      both in alternating blocks of one run; ratio = scope / floor
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "formula/evaluator.h"
#include "objects/default_formulas.h"
#include "objects/selection.h"
#include "objects/slots.h"
#include "objects/undo.h"
#include "platform/files.h"
#include "shell/desktop.h"
#include "stats/sample.h"
#include "stats/statistics.h"

namespace {

struct FullSlots {
  std::string dir;
  mutable std::vector<uint8_t> stored;
  FullSlots() {
    // The samples' scratch names are taken in a directory of the run's own.
    dir = (std::filesystem::temp_directory_path() /
           ("talx1_undo_bench_" + std::to_string(::getpid())))
              .string();
    std::filesystem::create_directories(dir);
    platform::SetStartDirectory(dir);
    platform::InitFiles();
    formula::InitEvaluator();
    objects::InitSelection();
    objects::InitDefaultFormulas();
    stats::InitStats();
    objects::InitUndo();
    for (int n = 1; n <= 5; ++n) {
      auto s = std::make_unique<stats::SampleObject>(objects::SlotColour(n));
      s->count = stats::kMaxSampleSize;
      for (int i = 1; i <= stats::kMaxSampleSize; ++i)
        s->values[static_cast<size_t>(i)] = (i * 37 % 1000) / 7.0L + n;
      std::sort(s->values.begin() + 1, s->values.begin() + 1 + stats::kMaxSampleSize);
      s->intervalCount = stats::kMaxIntervals;
      s->DomainMinExpr.value = s->values[1];
      s->DomainMaxExpr.value = s->values[stats::kMaxSampleSize];
      s->Recompute();
      s->hasData = true;
      objects::PlaceObject(n, std::move(s));
    }
  }
  ~FullSlots() {
    objects::DestroySlots();
    platform::SetStartDirectory("");
    platform::InitFiles();
    std::filesystem::remove_all(dir);
  }
  size_t Scope() const {
    { const objects::SlotChangeScope command; }
    return objects::Journal().journal.Size();
  }
  size_t Floor() const {
    std::array<const objects::GraphObject*, 6> live{};
    for (int n = 1; n <= 5; ++n) live[static_cast<size_t>(n)] = objects::SlotObject(n);
    stored = shell::DesktopBytes(live);
    return stored.size();
  }
};

void Scope(benchmark::State& state) {
  const FullSlots f;  // made and given back around each run
  for (auto _ : state) benchmark::DoNotOptimize(f.Scope());
}

void Floor(benchmark::State& state) {
  const FullSlots f;  // made and given back around each run
  for (auto _ : state) benchmark::DoNotOptimize(f.Floor());
}

void Ratio(benchmark::State& state) {
  const FullSlots f;  // made and given back around each run
  using Clock = std::chrono::steady_clock;
  Clock::duration scope{}, floor{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    benchmark::DoNotOptimize(f.Scope());
    auto t1 = Clock::now();
    benchmark::DoNotOptimize(f.Floor());
    auto t2 = Clock::now();
    scope += t1 - t0;
    floor += t2 - t1;
  }
  state.counters["ratio"] = double(scope.count()) / double(floor.count());
}

BENCHMARK(Scope)->Name("Undo/Scope");
BENCHMARK(Floor)->Name("Undo/Floor");
BENCHMARK(Ratio)->Name("Undo/Ratio");

}  // namespace
