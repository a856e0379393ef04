// Any bytes as a polyline's data file, read as the program reads it (the
// numbers taken in pairs, in the order of the file), measured and hatched:
// the length of any stretch and the area are numbers, not negative; a
// stretch's segments join neighbouring points of the table; the hatching of
// every edge stays in the graph area's columns.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "formula/evaluator.h"
#include "platform/files.h"
#include "stats/polyfit.h"
#include "stats/polygon.h"
#include "stats/value_table.h"

namespace {

using formula::Real;
using stats::TablePoint;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "polyline file: %s\n", what);
  std::abort();
}

bool Number(Real v) {
  return std::isfinite(v) && v >= 0;
}

constexpr int kW = 361, kH = 401;  // the graph area of the VGA screen

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    formula::InitEvaluator();
    return true;
  }();
  (void)ready;
  platform::TextFile file;
  file.OpenBytes({reinterpret_cast<const char*>(data), size});
  const std::vector<TablePoint> points = stats::PairNumbers(stats::ReadTableNumbers(file));
  if (points.size() > static_cast<size_t>(objects::kMaxTablePoints)) Fail("too many points");
  if (points.size() < 2) return 0;  // refused
  const int m = static_cast<int>(points.size());

  // The stretch from the first byte's point to the second byte's, both shapes.
  const Real a = 1 + (size > 0 ? data[0] : 0) % m, b = 1 + (size > 1 ? data[1] : 0) % m;
  for (bool closed : {true, false}) {
    if (!Number(stats::PolygonAreaOf(points, closed))) Fail("an area that is no number");
    if (!Number(stats::PolylineLengthOf(points, 1, m, closed))) Fail("a length that is no number");
    int n1 = 0, n2 = 0;
    if (!stats::PolylinePointNumbers(a, b, m, closed, n1, n2)) {
      if (closed || a <= b) Fail("point numbers in range refused");
      continue;
    }
    if (!Number(stats::PolylineLengthOf(points, n1, n2, closed))) Fail("a stretch of no length");
    for (const auto& [i, j] : stats::PolylineStretch(m, n1, n2, closed)) {
      if (i < 0 || i >= m || j < 0 || j >= m) Fail("a segment beyond the table");
      if (j != i + 1 && !(closed && i == m - 1 && j == 0)) Fail("a segment of no neighbours");
    }
  }

  // The hatching in the window that fits the points, and in the default one.
  objects::Window fit{points[0].x, points[0].x, points[0].y, points[0].y};
  for (const TablePoint& p : points) {
    fit.MinX = std::min(fit.MinX, p.x);
    fit.MaxX = std::max(fit.MaxX, p.x);
    fit.MinY = std::min(fit.MinY, p.y);
    fit.MaxY = std::max(fit.MaxY, p.y);
  }
  objects::AddMargins(fit, kW, kH);
  for (const objects::Window& w : {fit, objects::Window{}}) {
    for (int i = 0; i < m; ++i) {
      const auto strokes = stats::HatchEdgeStrokes(
          points[static_cast<size_t>(i)], points[static_cast<size_t>((i + 1) % m)], w, kW, kH);
      if (strokes.size() > static_cast<size_t>(kW / 4 + 1)) Fail("more strokes than columns");
      for (const stats::EdgeStroke& s : strokes)
        if (s.c < 0 || s.c > kW || s.c % 4 != 0) Fail("a stroke outside the graph area");
    }
  }
  return 0;
}
