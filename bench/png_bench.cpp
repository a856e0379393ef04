// A screenshot as the replay tool writes it, beside the
// 24-bit RGB file at the default compression that screenshots used to be:
//   Png/Palette4Bit   SavePng: 4-bit indices into the palette, fast compression
//   Png/Rgb24         SavePngRgb of the same screen (the baseline)
//   Png/Ratio         both in alternating blocks of the same run; reports
//                     ratio = rgb / palette and the bytes of each file
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace {

std::string BenchPath() {
  return (std::filesystem::temp_directory_path() /
          ("talx1_png_bench_" + std::to_string(getpid()) + ".png"))
      .string();
}

bool WriteRgb(const std::string& path) {
  const int w = platform::ScreenWidth(), h = platform::ScreenHeight();
  std::vector<uint32_t> rgb(size_t(w) * size_t(h));
  const uint8_t* fb = platform::FrameBuffer();
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = platform::ColorRGB(fb[i]);
  return platform::SavePngRgb(path, w, h, rgb);
}

// A VGA screen of panels, text and lines, drawn once.
struct Fixture {
  Fixture() {
    platform::InitGraph(platform::kDriverVGA, 2);
    platform::SetFillStyle(platform::kSolidFill, 3);
    platform::Bar(0, 0, 639, 479);
    platform::SetColor(15);
    for (int i = 0; i < 40; ++i) platform::OutTextXY(8, 12 * i, "y(X)=SIN(X)/X  Min=-5  Max=5");
    platform::SetColor(14);
    for (int x = 0; x < 640; x += 3) platform::Line(x, 240, 639 - x, 479);
  }
};

void BM_Palette4Bit(benchmark::State& state) {
  static Fixture fixture;
  const std::string path = BenchPath();
  for (auto _ : state) benchmark::DoNotOptimize(platform::SavePng(path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_Palette4Bit)->Name("Png/Palette4Bit")->Unit(benchmark::kMicrosecond);

void BM_Rgb24(benchmark::State& state) {
  static Fixture fixture;
  const std::string path = BenchPath();
  for (auto _ : state) benchmark::DoNotOptimize(WriteRgb(path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_Rgb24)->Name("Png/Rgb24")->Unit(benchmark::kMicrosecond);

void BM_Ratio(benchmark::State& state) {
  static Fixture fixture;
  const std::string path = BenchPath();
  using clock = std::chrono::steady_clock;
  clock::duration palette{}, rgb{};
  uintmax_t palette_bytes = 0, rgb_bytes = 0;
  for (auto _ : state) {
    auto t0 = clock::now();
    platform::SavePng(path);
    auto t1 = clock::now();
    palette_bytes = std::filesystem::file_size(path);
    WriteRgb(path);
    auto t2 = clock::now();
    rgb_bytes = std::filesystem::file_size(path);
    palette += t1 - t0;
    rgb += t2 - t1;
  }
  state.counters["ratio"] = double(rgb.count()) / double(std::max<clock::rep>(palette.count(), 1));
  state.counters["palette_bytes"] = double(palette_bytes);
  state.counters["rgb_bytes"] = double(rgb_bytes);
  std::filesystem::remove(path);
}
BENCHMARK(BM_Ratio)->Name("Png/Ratio")->Unit(benchmark::kMicrosecond);

}  // namespace
