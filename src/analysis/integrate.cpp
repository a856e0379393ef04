#include "analysis/integrate.h"

#include <cmath>
#include <numbers>

#include "formula/evaluator.h"

namespace analysis {
namespace {

constexpr Real kUndefined = formula::UndefinedValue;

bool Defined(Real v) {
  return std::fabs(v) < kUndefined;
}
Real Max(Real a, Real b) {
  return a > b ? a : b;
}
Real Min(Real a, Real b) {
  return a < b ? a : b;
}

constexpr int kChordPoints = -1;

// Fills s.held for the grid of n subintervals of [a, b]: `stride` values per
// point made by `store(x, y, out)` from the object's point. Only the odd
// points are evaluated when s holds the grid of n / 2 of the same work.
template <typename Store>
void HoldGrid(const GraphObject& o, Real a, Real b, int n, int kind, size_t stride, PassScratch& s,
              Store&& store) {
  const size_t count = static_cast<size_t>(n) + 1;
  const bool halves =
      s.object == &o && s.kind == kind && s.n > 0 && 2 * s.n == n && s.a == a && s.b == b;
  const size_t step = halves ? 2 : 1;
  const size_t fresh = halves ? count / 2 : count;
  s.t.resize(fresh);
  s.x.resize(fresh);
  s.y.resize(fresh);
  for (size_t i = 0, k = halves ? 1 : 0; i < fresh; ++i, k += step)
    s.t[i] = k == count - 1 ? b : GridPoint(a, b, static_cast<int>(k), n);
  EvaluatePoints(o, s.t, s.x, s.y);
  s.next.resize(count * stride);
  Real* out = s.next.data();
  if (halves) {
    const Real* old = s.held.data();
    for (size_t i = 0; i < fresh; ++i) {
      for (size_t j = 0; j < stride; ++j) out[2 * i * stride + j] = old[i * stride + j];
      store(s.x[i], s.y[i], out + (2 * i + 1) * stride);
    }
    for (size_t j = 0; j < stride; ++j) out[(count - 1) * stride + j] = old[fresh * stride + j];
  } else {
    for (size_t i = 0; i < count; ++i) store(s.x[i], s.y[i], out + i * stride);
  }
  s.held.swap(s.next);
  s.object = &o;
  s.a = a;
  s.b = b;
  s.n = n;
  s.kind = kind;
}

// The doubling rule shared by integrals and arc lengths; `pass(a, b, n)` runs one
// pass over the clipped interval.
template <typename Pass>
Integration Drive(Real a, Real b, const GraphObject& o, const StopPoll& stop, Pass&& pass) {
  Integration r;
  if (b < o.DomainMin() || a > o.DomainMax()) return r;
  a = Max(a, o.DomainMin());
  b = Min(b, o.DomainMax());
  r.a = a;
  r.b = b;
  int n = kFirstPass;
  PassResult p = pass(a, b, n);
  r.passes = 1;
  r.subintervals = n;
  if (!Defined(p.value)) {
    r.value = kUndefined;
    return r;
  }
  r.value = p.value;
  if (p.interrupted) {
    r.interrupted = true;
    return r;
  }
  for (;;) {
    const Real previous = p.value;
    n *= 2;
    p = pass(a, b, n);
    ++r.passes;
    r.subintervals = n;
    if (p.interrupted) {
      // The stopped pass is incomplete: the last whole one stands.
      r.interrupted = true;
      r.value = previous;
      return r;
    }
    if (!Defined(p.value)) {
      r.value = kUndefined;
      return r;
    }
    r.value = p.value;
    if (stop && stop()) {
      r.interrupted = true;
      r.value = previous;
      return r;
    }
    if (std::fabs(previous - p.value) < kAgreement || n > kLastPassAbove) return r;
  }
}

}  // namespace

Real GridPoint(Real a, Real b, int k, int n) {
  return a + (static_cast<Real>(k) * (b - a)) / static_cast<Real>(n);
}

Real IntegralKernel(Real X, Real Y, int kind) {
  switch (kind) {
    case kPlainIntegral:
      return Y;
    case kVolumeOx:
      return Y * Y;
    case kVolumeOy:
      // The radius of the shell is the distance from the axis: on an interval
      // left of the axis X itself would give the volume with its sign turned.
      return std::fabs(X) * Y;
    default:
      return 0;
  }
}

void EvaluatePoints(const GraphObject& o, std::span<const Real> t, std::span<Real> x,
                    std::span<Real> y) {
  const size_t n = t.size();
  if (o.PointXIsParameter()) {
    for (size_t i = 0; i < n; ++i) x[i] = t[i];
  } else {
    for (size_t i = 0; i < n; ++i) x[i] = o.PointX(t[i]);
  }
  if (const formula::FormulaCode* f = o.PointYFormula()) {
    for (size_t i = 0; i < n; ++i) y[i] = formula::EvaluateFormula(t[i], 0, *f);
  } else {
    for (size_t i = 0; i < n; ++i) y[i] = o.PointY(t[i]);
  }
}

PassResult SimpsonPass(const GraphObject& o, Real a, Real b, int n, int kind, const StopPoll& stop,
                       PassScratch& scratch) {
  PassResult r;
  if (n < 2) n = 2;
  const Real h = (b - a) / n;
  HoldGrid(o, a, b, n, kind, 1, scratch, [kind](Real X, Real Y, Real* out) {
    *out = Defined(X) && Defined(Y) ? IntegralKernel(X, Y, kind) : Real(0);
  });
  const Real* g = scratch.held.data();
  // Interior points in order with the weights 4, 2, 4, ... (exact multiples).
  Real S = g[0] + g[n];
  for (int i = 1; i < n; ++i) {
    S += (i & 1 ? Real(4) : Real(2)) * g[i];
    if (!Defined(S)) {
      r.value = kUndefined;
      return r;
    }
    if (stop && stop()) {
      r.interrupted = true;
      break;
    }
  }
  r.value = S * h / 3;
  return r;
}

PassResult ChordPass(const GraphObject& o, Real a, Real b, int n, const StopPoll& stop,
                     PassScratch& scratch) {
  PassResult r;
  if (n < 1) n = 1;
  HoldGrid(o, a, b, n, kChordPoints, 2, scratch, [](Real X, Real Y, Real* out) {
    out[0] = X;
    out[1] = Y;
  });
  const Real* p = scratch.held.data();
  Real L = 0;
  for (size_t i = 1; i <= static_cast<size_t>(n); ++i) {
    const Real X0 = p[2 * i - 2], Y0 = p[2 * i - 1], X = p[2 * i], Y = p[2 * i + 1];
    if (Defined(X) && Defined(Y) && Defined(X0) && Defined(Y0)) {
      const Real dx = X - X0, dy = Y - Y0;
      L += std::sqrt(dx * dx + dy * dy);
    }
    if (!Defined(L)) {
      r.value = kUndefined;
      return r;
    }
    if (stop && stop()) {
      r.interrupted = true;
      break;
    }
  }
  r.value = L;
  return r;
}

bool CrossesYAxis(Real a, Real b, const GraphObject& o) {
  if (b < o.DomainMin() || a > o.DomainMax()) return false;
  a = Max(a, o.DomainMin());
  b = Min(b, o.DomainMax());
  return a < 0 && b > 0;
}

Integration Integrate(Real a, Real b, int kind, const GraphObject& o, const StopPoll& stop) {
  if (kind == kVolumeOy && CrossesYAxis(a, b, o)) {
    Integration r;
    r.value = kUndefined;
    r.crosses_axis = true;
    return r;
  }
  PassScratch scratch;
  return Drive(a, b, o, stop, [&](Real from, Real to, int n) {
    return SimpsonPass(o, from, to, n, kind, stop, scratch);
  });
}

Real IntegrateObject(Real a, Real b, int kind, const GraphObject& o, const StopPoll& stop) {
  return Integrate(a, b, kind, o, stop).value;
}

Integration MeasureArc(Real a, Real b, const GraphObject& o, const StopPoll& stop) {
  PassScratch scratch;
  return Drive(a, b, o, stop,
               [&](Real from, Real to, int n) { return ChordPass(o, from, to, n, stop, scratch); });
}

Real ArcLength(Real a, Real b, const GraphObject& o, const StopPoll& stop) {
  return MeasureArc(a, b, o, stop).value;
}

}  // namespace analysis
