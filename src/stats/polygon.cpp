#include "stats/polygon.h"

#include <algorithm>
#include <cmath>

#include "formula/rounding.h"
#include "objects/pointing.h"

namespace stats {
namespace {

Real Distance(const TablePoint& a, const TablePoint& b) {
  const Real dx = b.x - a.x, dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

// A typed point number, range-checked as a real before it is rounded.
bool PointNumber(Real v, int m, int& n) {
  if (!(v > -1 && v < m + 1)) return false;  // NaN fails too
  const long r = formula::RoundHalfEven(v);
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

namespace {

// The sign of the turn a -> b -> c: 1 left, -1 right, 0 on one line.
int Turn(const TablePoint& a, const TablePoint& b, const TablePoint& c) {
  const Real v = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  return (v > 0) - (v < 0);
}

// Whether q, on the line of segment ab, lies within its bounding box.
bool WithinBox(const TablePoint& a, const TablePoint& b, const TablePoint& q) {
  return std::min(a.x, b.x) <= q.x && q.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= q.y &&
         q.y <= std::max(a.y, b.y);
}

// Whether segments ab and cd have a point in common: they cross, or an end
// of one lies on the other.
bool SegmentsMeet(const TablePoint& a, const TablePoint& b, const TablePoint& c,
                  const TablePoint& d) {
  const int t1 = Turn(c, d, a), t2 = Turn(c, d, b), t3 = Turn(a, b, c), t4 = Turn(a, b, d);
  if (t1 * t2 < 0 && t3 * t4 < 0) return true;
  return (t1 == 0 && WithinBox(c, d, a)) || (t2 == 0 && WithinBox(c, d, b)) ||
         (t3 == 0 && WithinBox(a, b, c)) || (t4 == 0 && WithinBox(a, b, d));
}

// Adjacent edges overlap beyond their common end: the chain turns back on
// itself (b lies on one line with a and c, and c is not beyond b).
bool FoldsBack(const TablePoint& a, const TablePoint& b, const TablePoint& c) {
  if (Turn(a, b, c) != 0) return false;
  return (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y) < 0;
}

// The vertices without repeated neighbours (the closing pair included):
// a zero-length edge neither crosses nor joins anything.
std::vector<TablePoint> DistinctVertices(std::span<const TablePoint> points) {
  std::vector<TablePoint> v;
  for (const TablePoint& p : points)
    if (v.empty() || !(p == v.back())) v.push_back(p);
  while (v.size() > 1 && v.back() == v.front()) v.pop_back();
  return v;
}

bool Crosses(const std::vector<TablePoint>& v) {
  const size_t n = v.size();
  if (n < 3) return false;  // a point or a segment there and back: no area either way
  for (size_t i = 0; i < n; ++i)
    if (FoldsBack(v[(i + n - 1) % n], v[i], v[(i + 1) % n])) return true;
  // The edges by the left end of their x span: an edge meets only those
  // that begin before its span ends.
  struct Span {
    Real lo, hi;
    size_t edge;
  };
  std::vector<Span> spans(n);
  for (size_t i = 0; i < n; ++i) {
    const TablePoint &a = v[i], &b = v[(i + 1) % n];
    spans[i] = {std::min(a.x, b.x), std::max(a.x, b.x), i};
  }
  std::sort(spans.begin(), spans.end(), [](const Span& p, const Span& q) { return p.lo < q.lo; });
  for (size_t k = 0; k < n; ++k) {
    const size_t i = spans[k].edge;
    const TablePoint &a = v[i], &b = v[(i + 1) % n];
    for (size_t l = k + 1; l < n && spans[l].lo <= spans[k].hi; ++l) {
      const size_t j = spans[l].edge;
      // Neighbours share an end: edge i and i + 1, edge n - 1 and 0.
      if ((i + 1) % n == j || (j + 1) % n == i) continue;
      const TablePoint &c = v[j], &d = v[(j + 1) % n];
      if (std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y))
        continue;
      if (SegmentsMeet(a, b, c, d)) return true;
    }
  }
  return false;
}

// The even-odd area: between two neighbouring abscissas of a vertex or a
// crossing no edge begins, ends or passes another, so the length inside on a
// vertical line (from the lowest edge up, every other gap) changes linearly
// and its value at the middle times the width is the strip's area.
Real EvenOddArea(const std::vector<TablePoint>& v) {
  const size_t n = v.size();
  std::vector<Real> xs;
  for (const TablePoint& p : v) xs.push_back(p.x);
  for (size_t i = 0; i < n; ++i) {
    const TablePoint &a = v[i], &b = v[(i + 1) % n];
    for (size_t j = i + 1; j < n; ++j) {
      const TablePoint &c = v[j], &d = v[(j + 1) % n];
      // The crossing of the two lines, where it lies inside both segments.
      const Real den = (b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x);
      if (den == 0) continue;
      const Real s = ((c.x - a.x) * (d.y - c.y) - (c.y - a.y) * (d.x - c.x)) / den;
      const Real u = ((c.x - a.x) * (b.y - a.y) - (c.y - a.y) * (b.x - a.x)) / den;
      if (s > 0 && s < 1 && u > 0 && u < 1) xs.push_back(a.x + s * (b.x - a.x));
    }
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  Real area = 0;
  std::vector<Real> ys;
  for (size_t k = 0; k + 1 < xs.size(); ++k) {
    const Real x = xs[k] / 2 + xs[k + 1] / 2;
    ys.clear();
    for (size_t i = 0; i < n; ++i) {
      const TablePoint &a = v[i], &b = v[(i + 1) % n];
      if (std::min(a.x, b.x) < x && x < std::max(a.x, b.x))
        ys.push_back(a.y + (b.y - a.y) * ((x - a.x) / (b.x - a.x)));
    }
    std::sort(ys.begin(), ys.end());
    Real inside = 0;
    for (size_t i = 0; i + 1 < ys.size(); i += 2) inside += ys[i + 1] - ys[i];
    area += inside * (xs[k + 1] - xs[k]);
  }
  return area;
}

}  // namespace

PolygonMeasure MeasurePolygon(std::span<const TablePoint> points, bool closed) {
  PolygonMeasure r;
  if (!closed || points.empty()) return r;
  const std::vector<TablePoint> v = DistinctVertices(points);
  if (Crosses(v)) {
    r.crosses = true;
    r.area = EvenOddArea(v);
    return r;
  }
  Real S = 0;
  for (size_t i = 0; i + 1 < points.size(); ++i)
    S += (points[i].y + points[i + 1].y) * (points[i + 1].x - points[i].x) / 2;
  const TablePoint& last = points.back();
  const TablePoint& first = points.front();
  S += (last.y + first.y) * (first.x - last.x) / 2;
  r.area = std::fabs(S);
  return r;
}

Real PolygonAreaOf(std::span<const TablePoint> points, bool closed) {
  return MeasurePolygon(points, closed).area;
}

std::vector<EdgeStroke> HatchEdgeStrokes(const TablePoint& a, const TablePoint& b,
                                         const objects::Window& w, int W, int H) {
  std::vector<EdgeStroke> strokes;
  const int ca = objects::ScreenX(w, W, a.x), cb = objects::ScreenX(w, W, b.x);
  if (ca == cb) return strokes;
  const int r_axis = objects::ScreenY(w, H, 0);
  const int from = std::max(std::min(ca, cb), 0), to = std::min(std::max(ca, cb) - 1, W);
  for (int c = from; c <= to; ++c) {
    if (c % 4 != 0) continue;
    const Real x = objects::WorldX(w, W, c);
    const Real y = b.x == a.x ? std::max(a.y, b.y) : a.y + (b.y - a.y) / (b.x - a.x) * (x - a.x);
    strokes.push_back({c, objects::ScreenY(w, H, y) + 1, r_axis});
  }
  return strokes;
}

}  // namespace stats
