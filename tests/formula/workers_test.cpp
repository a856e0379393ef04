// The worker threads: every item once, read back in order, a job left early,
// jobs inside jobs and beside another thread's, the calling thread's
// floating-point settings on the workers, and the workers' own translations
// of formulas edited between jobs.
#include "formula/workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <set>
#include <thread>
#include <vector>

#include "formula/compiler.h"
#include "formula/evaluator.h"

namespace formula {
namespace {

TEST(Workers, EveryItemRunsOnceAndIsReadBackInOrder) {
  for (int threads : {1, 2, 4, 8}) {
    const ScopedComputeThreads scope(threads);
    EXPECT_EQ(ComputeThreads(), threads);
    for (size_t count : {size_t{0}, size_t{1}, size_t{2}, size_t{7}, size_t{1000}}) {
      std::vector<std::atomic<int>> runs(count);
      std::vector<size_t> out(count, 0);
      auto item = [&](size_t i) {
        runs[i].fetch_add(1);
        volatile Real s = 0;
        for (int k = 0; k < 200; ++k) s = s + std::sin(Real(i + k));
        out[i] = i * i;
      };
      PointJob job(count, item);
      for (size_t i = 0; i < count; ++i) {
        job.Wait(i);
        EXPECT_EQ(out[i], i * i) << threads << " threads, item " << i;
      }
      job.WaitAll();
      for (size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i].load(), 1) << i;
    }
  }
}

TEST(Workers, ItemsRunOnTheWorkersToo) {
  const ScopedComputeThreads scope(4);
  // A worker may be slow to wake on a loaded machine: a few tries.
  bool elsewhere = false;
  for (int attempt = 0; attempt < 20 && !elsewhere; ++attempt) {
    std::vector<std::thread::id> ids(400);
    auto item = [&ids](size_t i) {
      volatile Real s = 0;
      for (int k = 0; k < 2000; ++k) s = s + std::sqrt(Real(k + 1));
      ids[i] = std::this_thread::get_id();
    };
    ForEachItem(ids.size(), item);
    for (const std::thread::id& id : ids) elsewhere = elsewhere || id != std::this_thread::get_id();
  }
  EXPECT_TRUE(elsewhere);
}

TEST(Workers, AJobLeftEarlyStartsNothingMoreAndTheRunningItemsEnd) {
  const ScopedComputeThreads scope(4);
  constexpr size_t kCount = 2000;
  std::vector<std::atomic<int>> runs(kCount);
  std::atomic<bool> ended{false};
  std::atomic<int> after_end{0};
  auto item = [&](size_t i) {
    volatile Real s = 0;
    for (int k = 0; k < 2000; ++k) s = s + std::sqrt(Real(k + 1));
    if (ended.load()) after_end.fetch_add(1);
    runs[i].fetch_add(1);
  };
  {
    PointJob job(kCount, item);
    job.Wait(3);
  }
  ended.store(true);
  int done = 0;
  for (auto& r : runs) {
    EXPECT_LE(r.load(), 1);
    done += r.load();
  }
  EXPECT_GE(done, 4);
  EXPECT_LT(done, static_cast<int>(kCount));
  EXPECT_EQ(after_end.load(), 0);
}

TEST(Workers, OnlyTheCallingThreadRunsAJobKeptHereAJobInsideAJobOrBesideAnother) {
  const ScopedComputeThreads scope(4);
  const std::thread::id me = std::this_thread::get_id();
  // Kept here: every item on this thread, each when it is waited for.
  std::vector<std::thread::id> ids(50);
  size_t highest = 0;
  auto here = [&](size_t i) {
    ids[i] = std::this_thread::get_id();
    highest = i;
  };
  {
    PointJob job(ids.size(), here, true);
    job.Wait(9);
    EXPECT_EQ(highest, 9u);
  }
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(ids[i], me);

  // A job begun inside an item runs on that item's thread.
  std::atomic<int> nested_elsewhere{0};
  auto outer = [&](size_t) {
    const std::thread::id runner = std::this_thread::get_id();
    auto inner = [&](size_t) {
      if (std::this_thread::get_id() != runner) nested_elsewhere.fetch_add(1);
    };
    ForEachItem(20, inner);
  };
  ForEachItem(40, outer);
  EXPECT_EQ(nested_elsewhere.load(), 0);

  // Two threads with jobs at once: both complete, each item once.
  std::vector<std::atomic<int>> a(3000), b(3000);
  auto run = [](std::vector<std::atomic<int>>& runs) {
    auto item = [&runs](size_t i) {
      volatile Real s = 0;
      for (int k = 0; k < 100; ++k) s = s + std::sqrt(Real(k + i));
      runs[i].fetch_add(1);
    };
    ForEachItem(runs.size(), item);
  };
  std::thread other([&] { run(b); });
  run(a);
  other.join();
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].load(), 1);
    EXPECT_EQ(b[i].load(), 1);
  }
}

#if defined(__x86_64__) || defined(__i386__)
uint16_t ControlWord() {
  uint16_t cw;
  asm volatile("fnstcw %0" : "=m"(cw));
  return cw;
}
void SetControlWord(uint16_t cw) {
  asm volatile("fldcw %0" : : "m"(cw));
}

TEST(Workers, ItemsRunWithTheCallingThreadsPrecisionAndRounding) {
  const ScopedComputeThreads scope(4);
  // The workers start with the settings of the thread that starts them:
  // started here first, with the usual ones.
  std::vector<int> warm(400);
  ForEachItem(warm.size(), [&warm](size_t i) { warm[i] = 1; });
  const uint16_t saved = ControlWord();
  // Precision control to 53 bits, rounding upwards: 1 + 2^-60 then rounds
  // to 1 + 2^-52, and 1/3 differs from the default's.
  SetControlWord(static_cast<uint16_t>((saved & ~0x0F00) | 0x0200 | 0x0800));
  volatile Real one = 1, tiny = 0x1p-60L, three = 3;
  const Real expected_sum = one + tiny, expected_third = one / three;
  // Items slow enough for the workers to take some (a few tries on a loaded machine).
  std::vector<Real> sums(400), thirds(400);
  std::vector<std::thread::id> ids(400);
  auto item = [&](size_t i) {
    volatile Real s = 0;
    for (int k = 0; k < 2000; ++k) s = s + one;
    sums[i] = one + tiny;
    thirds[i] = one / three;
    ids[i] = std::this_thread::get_id();
  };
  bool elsewhere = false;
  for (int attempt = 0; attempt < 20 && !elsewhere; ++attempt) {
    ForEachItem(sums.size(), item);
    for (const std::thread::id& id : ids) elsewhere = elsewhere || id != std::this_thread::get_id();
  }
  SetControlWord(saved);
  EXPECT_TRUE(elsewhere);
  ASSERT_NE(expected_sum, Real(1) + Real(0x1p-60L));
  for (size_t i = 0; i < sums.size(); ++i) {
    EXPECT_EQ(sums[i], expected_sum) << i;
    EXPECT_EQ(thirds[i], expected_third) << i;
  }
}
#endif

TEST(Workers, WorkersSeeAFormulaAsItIsNow) {
  const ScopedComputeThreads scope(4);
  InitEvaluator();
  FormulaCode f;
  std::vector<Real> xs(2000), out(2000);
  for (size_t i = 0; i < xs.size(); ++i) xs[i] = Real(i) / 7;
  for (const char* text : {"X*X", "SIN(X)+1", "X*X", "2*X-1"}) {
    ASSERT_TRUE(CompileText(text, f));  // the same object, its contents renewed
    auto block = [&](size_t b) {
      const size_t from = b * 100;
      EvaluateFormula(std::span<const Real>(xs).subspan(from, 100), 0, f,
                      std::span<Real>(out).subspan(from, 100));
    };
    ForEachItem(xs.size() / 100, block);
    for (size_t i = 0; i < xs.size(); i += 37)
      ASSERT_EQ(out[i], EvaluateFormulaDirect(xs[i], 0, f)) << text << " at " << double(xs[i]);
  }
}

}  // namespace
}  // namespace formula
