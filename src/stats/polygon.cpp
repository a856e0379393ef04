/*
 * Selects, measures and hatches parts of a polyline given as plain points. Typed numbers pass
 * PolylinePointNumbers, and PolylineStretch turns the resulting 1-based pair into 0-based
 * segments. PolylineLengthOf sums over those same segments, so a caller that draws the stretch
 * shows exactly what was measured. Area and hatching work edge by edge on the points themselves.
 */
#include "stats/polygon.h"

#include <algorithm>
#include <cmath>

namespace stats {
namespace {

Real Distance(const TablePoint& a, const TablePoint& b) {
  const Real dx = b.x - a.x, dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

// A typed point number, range-checked as a real before it is rounded.
bool PointNumber(Real v, int m, int& n) {
  // The limits are wider than 1..m so that the rounded value decides: 0.6 becomes 1 and passes,
  // 0.5 becomes 0 and fails.
  if (!(v > -1 && v < m + 1)) return false;  // NaN fails too
  const long r = objects::mapping::RoundEven(v);
  if (r < 1 || r > m) return false;
  n = static_cast<int>(r);
  return true;
}

}  // namespace

bool PolylinePointNumbers(Real a, Real b, int m, bool closed, int& n1, int& n2) {
  int p = 0, q = 0;
  if (!PointNumber(a, m, p) || !PointNumber(b, m, q)) return false;
  if (!closed && p > q) return false;
  n1 = p;
  n2 = q;
  return true;
}

std::vector<std::pair<int, int>> PolylineStretch(int m, int n1, int n2, bool closed) {
  std::vector<std::pair<int, int>> s;
  if (m < 1 || n1 < 1 || n2 < 1 || n1 > m || n2 > m) return s;
  if (n1 < n2) {
    for (int i = n1; i < n2; ++i) s.push_back({i - 1, i});
  } else if (n1 > n2) {
    if (!closed) return s;
    // For m = 5, n1 = 4, n2 = 2 the pairs are (3,4), (4,0), (0,1).
    for (int i = n1; i < m; ++i) s.push_back({i - 1, i});
    s.push_back({m - 1, 0});
    for (int i = 1; i < n2; ++i) s.push_back({i - 1, i});
  } else if (closed) {
    for (int i = 1; i < m; ++i) s.push_back({i - 1, i});
    s.push_back({m - 1, 0});
  }
  return s;
}

Real PolylineLengthOf(std::span<const TablePoint> points, int n1, int n2, bool closed) {
  Real L = 0;
  const int m = static_cast<int>(points.size());
  for (const auto& [i, j] : PolylineStretch(m, n1, n2, closed))
    L += Distance(points[static_cast<size_t>(i)], points[static_cast<size_t>(j)]);
  return L;
}

Real PolygonAreaOf(std::span<const TablePoint> points, bool closed) {
  if (!closed || points.empty()) return 0;
  Real S = 0;
  for (size_t i = 0; i + 1 < points.size(); ++i)
    S += (points[i].y + points[i + 1].y) * (points[i + 1].x - points[i].x) / 2;
  const TablePoint& last = points.back();
  const TablePoint& first = points.front();
  S += (last.y + first.y) * (first.x - last.x) / 2;
  // The sign depends on the direction of travel: the unit square (0,0), (1,0), (1,1), (0,1) sums
  // to -1.
  return std::fabs(S);
}

std::vector<EdgeStroke> HatchEdgeStrokes(const TablePoint& a, const TablePoint& b,
                                         const objects::Window& w, int W, int H) {
  std::vector<EdgeStroke> strokes;
  const int ca = objects::ScreenX(w, W, a.x), cb = objects::ScreenX(w, W, b.x);
  if (ca == cb) return strokes;
  const int r_axis = objects::ScreenY(w, H, 0);
  // The right end's column is left to the next edge; drawn by both in exclusive-or mode, it would
  // vanish.
  const int from = std::max(std::min(ca, cb), 0), to = std::min(std::max(ca, cb) - 1, W);
  for (int c = from; c <= to; ++c) {
    if (c % 4 != 0) continue;
    const Real x = w.MinX + (w.MaxX - w.MinX) * c / W;
    const Real y = b.x == a.x ? std::max(a.y, b.y) : a.y + (b.y - a.y) / (b.x - a.x) * (x - a.x);
    strokes.push_back({c, objects::ScreenY(w, H, y) + 1, r_axis});
  }
  return strokes;
}

}  // namespace stats
