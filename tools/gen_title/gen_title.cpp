// Draws the program's own title picture and writes it as G.PCX: a histogram
// under a bell curve, a sine wave and a parabola over a dotted grid, in the
// screen palette (16 colours, 320 x 132 pixels).
//
//   talx1-gen-title OUTPUT
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

#include "shell/pcx.h"

namespace {

constexpr int kW = 320, kH = 132;

struct Canvas {
  std::vector<uint8_t> p = std::vector<uint8_t>(kW * kH, 7);
  void Put(int x, int y, int c) {
    if (x >= 0 && x < kW && y >= 0 && y < kH)
      p[static_cast<size_t>(y * kW + x)] = static_cast<uint8_t>(c);
  }
  void Bar(int x1, int y1, int x2, int y2, int c) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) Put(x, y, c);
  }
  // A curve y = f(x) in pixels, drawn two pixels thick and joined column to column.
  template <class F>
  void Curve(int x1, int x2, int c, F f) {
    int last = static_cast<int>(std::lround(f(x1)));
    for (int x = x1; x <= x2; ++x) {
      const int y = static_cast<int>(std::lround(f(x)));
      for (int t = std::min(last, y); t <= std::max(last, y); ++t) {
        Put(x, t, c);
        Put(x, t + 1, c);
      }
      last = y;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
    return 2;
  }
  Canvas c;
  const int ox = 160, oy = 100;  // the origin
  for (int y = 10; y < kH - 4; y += 10)
    for (int x = 10; x < kW - 4; x += 10) c.Put(x, y, 8);
  // A histogram in the slot colours under the density of the normal law.
  const int colours[5] = {11, 5, 10, 4, 13};
  for (int i = -4; i < 4; ++i) {
    const double mid = (i + 0.5) * 14.0;
    const int top = oy - static_cast<int>(80.0 * std::exp(-mid * mid / (2 * 30.0 * 30.0)));
    c.Bar(ox + i * 14 + 1, top, ox + i * 14 + 13, oy - 1, colours[(i + 4) % 5]);
  }
  c.Curve(ox - 70, ox + 70, 0, [&](int x) {
    const double d = x - ox;
    return oy - 84.0 * std::exp(-d * d / (2 * 30.0 * 30.0));
  });
  // A sine wave on the left, a parabola on the right.
  c.Curve(8, 80, 9, [&](int x) { return 40 + 22 * std::sin((x - 8) / 11.5); });
  c.Curve(240, 312, 2, [&](int x) { return 20 + (x - 276) * (x - 276) / 16.0; });
  // The axes with arrows.
  c.Bar(4, oy, kW - 5, oy, 0);
  c.Bar(ox, 4, ox, kH - 5, 0);
  for (int k = 1; k <= 3; ++k) {
    c.Bar(kW - 5 - k, oy - k, kW - 5 - k, oy + k, 0);
    c.Bar(ox - k, 4 + k, ox + k, 4 + k, 0);
  }
  // A frame in the window colours.
  c.Bar(0, 0, kW - 1, 0, 15);
  c.Bar(0, 0, 0, kH - 1, 15);
  c.Bar(0, kH - 1, kW - 1, kH - 1, 8);
  c.Bar(kW - 1, 0, kW - 1, kH - 1, 8);

  const std::vector<uint8_t> bytes = shell::EncodePcx(kW, kH, c.p);
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  return out ? 0 : 1;
}
