// The chooser's listing of a directory of 1000 files against the directory
// search alone (FindFiles), in the same run: what the shown texts, their
// order and the title entry cost on top of reading the directory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "ui/file_chooser.h"

namespace {

std::string& BenchDir() {
  static std::string dir;
  return dir;
}

// A directory of 1000 files with mixed-case names, made once and removed at exit.
const std::string& ThousandFiles() {
  static const std::string dir = [] {
    const std::filesystem::path p = std::filesystem::temp_directory_path() /
                                    ("talx1_bench_chooser_" + std::to_string(getpid()));
    std::filesystem::create_directories(p);
    for (int i = 0; i < 1000; ++i)
      std::ofstream(p / ((i % 2 ? "Data" : "data") + std::to_string(1000 - i) + ".Txt"));
    BenchDir() = p.string();
    std::atexit([] { std::filesystem::remove_all(BenchDir()); });
    return p.string();
  }();
  return dir;
}

void BM_FindFiles(benchmark::State& state) {
  const std::string mask = ThousandFiles() + "/*.*";
  std::vector<platform::FoundFile> found;
  for (auto _ : state) {
    platform::FindFiles(mask, platform::kAttrDirectory | platform::kAttrReadOnly, found);
    benchmark::DoNotOptimize(found.data());
  }
}
BENCHMARK(BM_FindFiles);

void BM_ReadDirectory(benchmark::State& state) {
  const std::string dir = ThousandFiles();
  std::vector<ui::ChooserEntry> entries;
  for (auto _ : state) {
    ui::ReadDirectory(dir, "title", entries);
    benchmark::DoNotOptimize(entries.data());
  }
}
BENCHMARK(BM_ReadDirectory);

}  // namespace
