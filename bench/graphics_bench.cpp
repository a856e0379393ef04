// The hot drawing primitives against plain memory operations on the same
// number of pixels (the baselines, in the same run):
//   Bar (solid, copy)      vs memset of the rows
//   PutImage (copy)        vs memcpy of the rows
//   Line (plotting)        vs PutPixel of the same pixels
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/graphics.h"

using namespace platform;

namespace {

// Times drawing calls on the VGA screen and, for some of them, plain memory or pixel loops over an
// area of the same size. Each drawing benchmark first calls StartVga outside its timed loop, which
// starts the graphics mode only if needed and puts the full-screen viewport back. Fill style,
// colour, text style and viewport are shared state that outlives a benchmark, so one that depends
// on a setting has to make it itself before its loop.
void StartVga() {
  if (!GraphActive() || CurrentDriver() != kDriverVGA) InitGraph(kDriverVGA, 2);
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
}

void BM_Baseline_MemsetScreenRows(benchmark::State& state) {
  std::vector<uint8_t> fb(640 * 480);
  for (auto _ : state) {
    // 460 rows of 620 bytes, 285200 pixels: the rectangle (10, 10) to (629, 469) with both corners
    // included.
    for (int y = 10; y < 470; ++y) std::memset(&fb[y * 640 + 10], 7, 620);
    benchmark::DoNotOptimize(fb.data());
  }
}
BENCHMARK(BM_Baseline_MemsetScreenRows);

void BM_BarSolid(benchmark::State& state) {
  StartVga();
  SetFillStyle(kSolidFill, 7);
  for (auto _ : state) Bar(10, 10, 629, 469);
}
BENCHMARK(BM_BarSolid);

void BM_BarPattern(benchmark::State& state) {
  StartVga();
  SetFillStyle(kLtSlashFill, 7);
  for (auto _ : state) Bar(10, 10, 629, 469);
}
BENCHMARK(BM_BarPattern);

void BM_Baseline_MemcpyRect(benchmark::State& state) {
  std::vector<uint8_t> fb(640 * 480), img(300 * 200);
  for (auto _ : state) {
    for (int y = 0; y < 200; ++y) std::memcpy(&fb[(y + 100) * 640 + 100], &img[y * 300], 300);
    benchmark::DoNotOptimize(fb.data());
  }
}
BENCHMARK(BM_Baseline_MemcpyRect);

void BM_PutImageCopy(benchmark::State& state) {
  StartVga();
  Image img;
  // Captured once before the loop, so only the drawing is timed; corners 0 and 299, 0 and 199 give
  // the 300 by 200 pixels of the memcpy baseline.
  GetImage(0, 0, 299, 199, img);
  for (auto _ : state) PutImage(100, 100, img, kCopyImage);
}
BENCHMARK(BM_PutImageCopy);

void BM_GetImage(benchmark::State& state) {
  StartVga();
  Image img;
  for (auto _ : state) {
    GetImage(100, 100, 399, 299, img);
    benchmark::DoNotOptimize(img.pixels.data());
  }
}
BENCHMARK(BM_GetImage);

// A plotted curve: 2000 short segments of every slope.
void PlotSegments(bool lines) {
  int px = 0, py = 240;
  for (int i = 1; i <= 2000; ++i) {
    const int x = i * 639 / 2000;
    // y stays within 140 to 339 and x within 0 to 639, so no segment leaves the screen and
    // clipping cuts nothing off.
    const int y = 240 + ((i * 37) % 200) - 100;
    if (lines) {
      Line(px, py, x, y);
    } else {
      // The same pixels one by one.
      const int n = std::max(std::abs(x - px), std::abs(y - py));
      for (int k = 0; k <= n; ++k) {
        PutPixel(px + (n ? (x - px) * k / n : 0), py + (n ? (y - py) * k / n : 0), 14);
      }
    }
    px = x;
    py = y;
  }
}

void BM_Baseline_PutPixelSegments(benchmark::State& state) {
  StartVga();
  for (auto _ : state) PlotSegments(false);
}
BENCHMARK(BM_Baseline_PutPixelSegments);

void BM_LineSegments(benchmark::State& state) {
  StartVga();
  SetColor(14);
  for (auto _ : state) PlotSegments(true);
}
BENCHMARK(BM_LineSegments);

void BM_LineHugeClipped(benchmark::State& state) {
  StartVga();
  SetViewPort(100, 100, 500, 400, true);
  SetColor(14);
  for (auto _ : state) {
    // At x = 0 line i lies near y = -500 * i, so only the first, through (0, 0), can reach the
    // viewport; the others measure how fast a line wholly outside is rejected.
    for (int i = 0; i < 100; ++i) Line(-2000000 + i, -1000000, 2000000, 1000000 - i * 1000);
  }
}
BENCHMARK(BM_LineHugeClipped);

void BM_FloodFillScreen(benchmark::State& state) {
  StartVga();
  SetFillStyle(kSolidFill, 3);
  int colour = 0;
  for (auto _ : state) {
    // The colour cycles through 1 to 8, so successive fills differ and none uses the border colour
    // 15, which would stop the next fill at its seed.
    SetFillStyle(kSolidFill, 1 + (colour++ & 7));
    FloodFill(320, 240, 15);
  }
}
BENCHMARK(BM_FloodFillScreen);

void BM_OutTextBitmapLine(benchmark::State& state) {
  StartVga();
  SetTextStyle(kDefaultFont, kHorizDir, 1);
  const std::string line(80, 'W');
  for (auto _ : state) OutTextXY(0, 100, line);
}
BENCHMARK(BM_OutTextBitmapLine);

void BM_OutTextStrokedLabel(benchmark::State& state) {
  StartVga();
  SetTextStyle(kSmallFont, kHorizDir, 4);
  for (auto _ : state) OutTextXY(100, 100, "Min=-1.25E+03");
  // Text style persists, so the default font is put back for whatever draws text next.
  SetTextStyle(kDefaultFont, kHorizDir, 1);
}
BENCHMARK(BM_OutTextStrokedLabel);

}  // namespace
