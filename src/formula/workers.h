// A few worker threads for the points a scan or a pass knows ahead (the rows
// of a relation's or a region's scan, the blocks of an integration pass, of
// an inequality's grid, of an area's weights). A job is a count of items,
// each a function of its index alone that writes only its own output; the
// items run on the workers and on the calling thread, taken in index order.
// The calling thread reads the outputs in its own order through Wait and
// does everything else itself (sums in their written order, marks, stop
// polls, progress), so a result is the same bit for bit on any number of
// threads. Workers never read input, draw or touch module state; each has
// its own translations of formulas (the evaluator's per-thread cache) and
// runs with the calling thread's floating-point control settings.
//
// The threads are started once, at the first job that can use them: as many
// as the cores the process may run on, at most kMostComputeThreads, the
// calling thread included. The browser edition starts none. A job begun
// inside another job, or while another thread's job runs, runs its items on
// its own calling thread as they are waited for.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace formula {

inline constexpr int kMostComputeThreads = 8;

// The threads a job runs on, the calling one included.
int ComputeThreads();
// From now on jobs use n threads (clamped to 1..kMostComputeThreads; 0 goes
// back to the machine's count); returns the setting before (0: the
// machine's). For tests and benchmarks; set between jobs.
int SetComputeThreads(int n);

// Sets the count for a scope and puts the previous one back.
class ScopedComputeThreads {
 public:
  explicit ScopedComputeThreads(int n);
  ~ScopedComputeThreads();
  ScopedComputeThreads(const ScopedComputeThreads&) = delete;
  ScopedComputeThreads& operator=(const ScopedComputeThreads&) = delete;

 private:
  int saved_;
};

// One job: `count` items of `item(i)`. The workers start on it at once
// (unless `here_only`: then every item runs on the calling thread, in
// order, when it is waited for); the destructor lets no further item start
// and returns once the running ones have ended (a job left early, as on
// Esc, computes nothing more). The callable must outlive the job.
class PointJob {
 public:
  template <typename F>
  PointJob(size_t count, F& item, bool here_only = false)
      : PointJob(
            count, const_cast<void*>(static_cast<const void*>(std::addressof(item))),
            [](void* f, size_t i) { (*static_cast<F*>(f))(i); }, here_only) {}
  ~PointJob();
  PointJob(const PointJob&) = delete;
  PointJob& operator=(const PointJob&) = delete;

  // Returns once item i is done (running items itself meanwhile); its output
  // may then be read.
  void Wait(size_t i);
  void WaitAll();
  size_t Count() const { return count_; }

  // The pool's side (workers.cpp): runs items until none is left.
  void RunItems();
  int Threads() const { return threads_; }

 private:
  using Call = void (*)(void*, size_t);
  PointJob(size_t count, void* object, Call call, bool here_only);
  bool RunNext();  // runs the next item not taken yet; false when none is left

  size_t count_;
  void* object_;
  Call call_;
  int threads_ = 1;  // 1: no workers take part
  bool published_ = false;
  std::atomic<size_t> next_{0};
  size_t waited_ = 0;  // every item below it is known to be done
  std::unique_ptr<std::atomic<uint8_t>[]> done_;
  uint32_t control_[2] = {0, 0};  // the caller's floating-point control settings

  friend void ApplyControl(const PointJob& job);
};

// Runs item(i) for every i below count and returns when all are done.
template <typename F>
void ForEachItem(size_t count, F&& item) {
  if (count == 0) return;
  if (count == 1) {
    item(size_t{0});
    return;
  }
  PointJob job(count, item);
  job.WaitAll();
}

}  // namespace formula
