// The worker threads and their jobs. One job is published at a time (the
// thread that publishes it holds `submit` until it ends); a worker that sees
// a new epoch counts itself busy, takes the published job and runs its items
// until none is left. The job's end lets no further item start and waits
// until no worker is busy, so nothing of it is touched afterwards. Between
// jobs a worker spins for a short while (the next row of a scan usually
// follows within microseconds), then sleeps until the next epoch.
#include "formula/workers.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#if defined(__linux__)
#include <sched.h>
#endif

namespace formula {

#if !defined(__EMSCRIPTEN__)
namespace {

// How long a worker spins for the next job before it sleeps.
constexpr std::chrono::microseconds kSpin{200};

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#else
  std::this_thread::yield();
#endif
}

struct Pool {
  std::mutex submit;  // held while a job is published
  std::atomic<PointJob*> current{nullptr};
  std::atomic<uint64_t> epoch{0};
  std::atomic<int> busy{0};
  std::atomic<int> sleepers{0};
  std::atomic<bool> quit{false};
  std::mutex sleep;
  std::condition_variable wake;
  std::vector<std::thread> threads;  // under `submit`
  std::atomic<int> wanted{0};        // 0: the machine's count

  ~Pool() {
    quit.store(true);
    epoch.fetch_add(1);
    { const std::lock_guard<std::mutex> lock(sleep); }
    wake.notify_all();
    for (std::thread& t : threads) t.join();
  }
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

// True on the workers, and on a thread while its job is published.
thread_local bool t_inside_job = false;

int MachineThreads() {
  static const int n = [] {
    int cores = 0;
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) cores = CPU_COUNT(&set);
#endif
    if (cores <= 0) cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, kMostComputeThreads);
  }();
  return n;
}

// Waits for an epoch other than `seen`: spins first, then sleeps.
uint64_t NextEpoch(Pool& pool, uint64_t seen) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point until = Clock::now() + kSpin;
  for (int spins = 1;; ++spins) {
    const uint64_t e = pool.epoch.load();
    if (e != seen) return e;
    if (spins % 64 == 0 && Clock::now() > until) break;
    Pause();
  }
  std::unique_lock<std::mutex> lock(pool.sleep);
  pool.sleepers.fetch_add(1);
  uint64_t e;
  while ((e = pool.epoch.load()) == seen) pool.wake.wait(lock);
  pool.sleepers.fetch_sub(1);
  return e;
}

}  // namespace

void ApplyControl(const PointJob& job);

namespace {

void Work(Pool& pool, int index, uint64_t seen) {
  t_inside_job = true;
  for (;;) {
    seen = NextEpoch(pool, seen);
    if (pool.quit.load()) return;
    pool.busy.fetch_add(1);
    if (PointJob* job = pool.current.load(); job && index < job->Threads()) {
      ApplyControl(*job);
      job->RunItems();
    }
    pool.busy.fetch_sub(1);
  }
}

// Starts workers up to `count` (under `submit`); the number running.
int StartWorkers(Pool& pool, int count) {
  while (static_cast<int>(pool.threads.size()) < count) {
    const int index = static_cast<int>(pool.threads.size()) + 1;
    try {
      pool.threads.emplace_back(Work, std::ref(pool), index, pool.epoch.load());
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the job runs on those there are
    }
  }
  return static_cast<int>(pool.threads.size());
}

// The floating-point control settings: the x87 control word and the SSE
// control bits (the flags left out).
void ReadControl(uint32_t (&c)[2]) {
#if defined(__x86_64__) || defined(__i386__)
  uint16_t cw;
  asm volatile("fnstcw %0" : "=m"(cw));
  c[0] = cw;
  c[1] = _mm_getcsr() & ~0x3Fu;
#else
  c[0] = c[1] = 0;
#endif
}

}  // namespace

// A worker runs with the settings of the thread whose job it takes.
void ApplyControl(const PointJob& job) {
#if defined(__x86_64__) || defined(__i386__)
  uint32_t mine[2];
  ReadControl(mine);
  if (mine[0] != job.control_[0]) {
    const uint16_t cw = static_cast<uint16_t>(job.control_[0]);
    asm volatile("fldcw %0" : : "m"(cw));
  }
  if (mine[1] != job.control_[1]) _mm_setcsr(job.control_[1] | (_mm_getcsr() & 0x3Fu));
#else
  (void)job;
#endif
}

int ComputeThreads() {
  const int wanted = ThePool().wanted.load(std::memory_order_relaxed);
  return wanted > 0 ? wanted : MachineThreads();
}

int SetComputeThreads(int n) {
  return ThePool().wanted.exchange(n <= 0 ? 0 : std::min(n, kMostComputeThreads),
                                   std::memory_order_relaxed);
}

PointJob::PointJob(size_t count, void* object, Call call, bool here_only)
    : count_(count), object_(object), call_(call), done_(new std::atomic<uint8_t>[count]) {
  for (size_t i = 0; i < count; ++i) done_[i].store(0, std::memory_order_relaxed);
  const int threads = here_only ? 1 : ComputeThreads();
  if (threads < 2 || count < 2 || t_inside_job) return;
  Pool& pool = ThePool();
  if (!pool.submit.try_lock()) return;  // another thread's job: this one runs here
  threads_ = std::min(threads, 1 + StartWorkers(pool, threads - 1));
  if (threads_ < 2) {
    threads_ = 1;
    pool.submit.unlock();
    return;
  }
  ReadControl(control_);
  published_ = true;
  t_inside_job = true;
  pool.current.store(this);
  pool.epoch.fetch_add(1);
  if (pool.sleepers.load() > 0) {
    { const std::lock_guard<std::mutex> lock(pool.sleep); }
    pool.wake.notify_all();
  }
}

PointJob::~PointJob() {
  if (!published_) return;
  Pool& pool = ThePool();
  next_.store(count_);
  pool.current.store(nullptr);
  while (pool.busy.load() != 0) Pause();
  t_inside_job = false;
  pool.submit.unlock();
}

#else  // the browser edition: every item on the calling thread

int ComputeThreads() {
  return 1;
}
int SetComputeThreads(int) {
  return 0;
}
void ApplyControl(const PointJob&) {}

namespace {
inline void Pause() {}
}  // namespace

PointJob::PointJob(size_t count, void* object, Call call, bool)
    : count_(count), object_(object), call_(call), done_(new std::atomic<uint8_t>[count]) {
  for (size_t i = 0; i < count; ++i) done_[i].store(0, std::memory_order_relaxed);
}

PointJob::~PointJob() = default;

#endif

bool PointJob::RunNext() {
  const size_t k = next_.fetch_add(1, std::memory_order_relaxed);
  if (k >= count_) return false;
  call_(object_, k);
  done_[k].store(1, std::memory_order_release);
  return true;
}

void PointJob::RunItems() {
  while (RunNext()) {
  }
}

void PointJob::Wait(size_t i) {
  if (i >= count_) return;
  // Every item taken, this one still running elsewhere: spin, and give the
  // core away now and then (its worker may be waiting for one).
  for (int spins = 1; done_[i].load(std::memory_order_acquire) == 0; ++spins) {
    if (RunNext()) continue;
    if (spins % 256 == 0)
      std::this_thread::yield();
    else
      Pause();
  }
}

void PointJob::WaitAll() {
  for (; waited_ < count_; ++waited_) Wait(waited_);
}

ScopedComputeThreads::ScopedComputeThreads(int n) : saved_(SetComputeThreads(n)) {}

ScopedComputeThreads::~ScopedComputeThreads() {
  SetComputeThreads(saved_);
}

}  // namespace formula
