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

// The grid of a pass: t[k] for k = 0..n, then the object's points there, in
// one call.
void EvaluateGrid(const GraphObject& o, Real a, Real b, int n, PassScratch& s) {
  const size_t count = static_cast<size_t>(n) + 1;
  s.t.resize(count);
  s.x.resize(count);
  s.y.resize(count);
  for (int k = 0; k < n; ++k) s.t[static_cast<size_t>(k)] = GridPoint(a, b, k, n);
  s.t[static_cast<size_t>(n)] = b;
  EvaluatePoints(o, s.t, s.x, s.y);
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
  EvaluateGrid(o, a, b, n, scratch);
  const Real* X = scratch.x.data();
  const Real* Y = scratch.y.data();
  auto g = [&](size_t k) -> Real {
    return Defined(X[k]) && Defined(Y[k]) ? IntegralKernel(X[k], Y[k], kind) : Real(0);
  };
  Real S = g(0) + g(static_cast<size_t>(n));
  Real w = 4;
  for (int i = 1; i < n; ++i) {
    S += w * g(static_cast<size_t>(i));
    w = 6 - w;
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
  EvaluateGrid(o, a, b, n, scratch);
  const Real* X = scratch.x.data();
  const Real* Y = scratch.y.data();
  Real L = 0;
  for (size_t i = 1; i <= static_cast<size_t>(n); ++i) {
    if (Defined(X[i]) && Defined(Y[i]) && Defined(X[i - 1]) && Defined(Y[i - 1])) {
      const Real dx = X[i] - X[i - 1], dy = Y[i] - Y[i - 1];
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
