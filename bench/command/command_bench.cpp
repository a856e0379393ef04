// Whole commands through the headless driver (the key sent, the program's
// work, the driver's wait until the program waits again), on one thread and
// on the worker threads, in alternating blocks of one run:
//   Command/F5Relation   F5 of the relation SIN(X*Y)-0.3 on its default
//                        domain in the default window: clearing, axes, the
//                        scan, the marks; counters one_ms and many_ms (the
//                        command's time on 1 and on `threads` threads) and
//                        speedup = one_ms / many_ms
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "driver/driver.h"
#include "ui/messages.h"
#if __has_include("formula/workers.h")
#include "formula/workers.h"
#define TALX1_BENCH_WORKERS 1
#endif

namespace {

// The program on the VGA screen in a directory of its own (removed at the
// end), with the relation typed in and plotted once.
class Program {
 public:
  Program() {
    char name[] = "/tmp/talx1_command_bench_XXXXXX";
    if (!mkdtemp(name)) return;
    dir_ = name;
    std::ofstream(dir_ + "/TALX1.DSK", std::ios::binary)
        .write("\x00\xff\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 12);
    driver::DriverOptions o;
    o.edition = std::string(ui::Edition());
    o.words = {"VGA"};
    o.dir = dir_;
    ok_ = d_.Start(o) && d_.Key("Alt-G") && d_.Key("F4") && d_.Type("SIN(X*Y)-0.3");
    for (int i = 0; ok_ && i < 5; ++i) ok_ = d_.Key("Enter");
    ok_ = ok_ && d_.Key("F5");
  }
  ~Program() {
    d_.Stop();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  bool Ok() const { return ok_; }
  bool Key(const char* name) { return d_.Key(name); }

 private:
  driver::Driver d_;
  std::string dir_;
  bool ok_ = false;
};

void BM_F5Relation(benchmark::State& state) {
  Program program;
  if (!program.Ok()) {
    state.SkipWithError("the program did not start or take the relation");
    return;
  }
  using Clock = std::chrono::steady_clock;
#if defined(TALX1_BENCH_WORKERS)
  const int many = formula::ComputeThreads();
  auto set_threads = [](int n) { formula::SetComputeThreads(n); };
#else
  const int many = 1;
  auto set_threads = [](int) {};
#endif
  double one_s = 0, many_s = 0, blocks = 0;
  bool ok = true;
  for (auto _ : state) {
    for (int threads : {1, 0}) {
      set_threads(threads);
      const auto t0 = Clock::now();
      for (int i = 0; i < 3; ++i) ok = program.Key("F5") && ok;
      (threads == 1 ? one_s : many_s) += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    blocks += 3;
  }
  set_threads(0);
  if (!ok) state.SkipWithError("F5 failed");
  state.counters["threads"] = many;
  state.counters["one_ms"] = one_s * 1e3 / blocks;
  state.counters["many_ms"] = many_s * 1e3 / blocks;
  state.counters["speedup"] = many_s > 0 ? one_s / many_s : 0;
}
BENCHMARK(BM_F5Relation)->Name("Command/F5Relation")->Unit(benchmark::kMillisecond);

}  // namespace
