#include "analysis/integrate.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "formula/evaluator.h"
#include "formula/grid_point.h"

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

// Room for the points of the last pass (kFirstPass doubled until above
// kLastPassAbove), so that the passes of one integration allocate once.
void Reserve(PassScratch& s, size_t stride) {
  size_t n = kFirstPass;
  while (n <= static_cast<size_t>(kLastPassAbove)) n *= 2;
  const size_t count = n + 1;
  s.held.reserve(count * stride);
  s.next.reserve(count * stride);
  s.t.reserve(count);
  s.x.reserve(count);
  s.y.reserve(count);
}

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
    s.t[i] = GridPoint(a, b, static_cast<int>(k), n);
  EvaluatePoints(o, s.t, s.x, s.y);
  s.next.resize(count * stride);
  Real* out = s.next.data();
  if (halves) {
    const Real* old = s.held.data();
    // The held values are moved as bytes: a copy through the FPU's registers
    // costs a slow 80-bit load and store per value.
    const size_t bytes = stride * sizeof(Real);
    for (size_t i = 0; i < fresh; ++i) {
      std::memcpy(out + 2 * i * stride, old + i * stride, bytes);
      store(s.x[i], s.y[i], out + (2 * i + 1) * stride);
    }
    std::memcpy(out + (count - 1) * stride, old + fresh * stride, bytes);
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
  return formula::GridPoint(a, b, k, n);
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
  o.PointsXY(t, x, y);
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
  for (int i = 1; i < n;) {
    const int block_end = i + kPollBlock < n ? i + kPollBlock : n;
    for (; i < block_end; ++i) {
      S += (i & 1 ? Real(4) : Real(2)) * g[i];
      if (!Defined(S)) {
        r.value = kUndefined;
        return r;
      }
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
  const size_t chords = static_cast<size_t>(n);
  for (size_t i = 1; i <= chords;) {
    const size_t block_end = i + kPollBlock <= chords ? i + kPollBlock : chords + 1;
    for (; i < block_end; ++i) {
      const Real X0 = p[2 * i - 2], Y0 = p[2 * i - 1], X = p[2 * i], Y = p[2 * i + 1];
      if (Defined(X) && Defined(Y) && Defined(X0) && Defined(Y0)) {
        const Real dx = X - X0, dy = Y - Y0;
        L += std::sqrt(dx * dx + dy * dy);
      }
      if (!Defined(L)) {
        r.value = kUndefined;
        return r;
      }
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
  Reserve(scratch, 1);
  return Drive(a, b, o, stop, [&](Real from, Real to, int n) {
    return SimpsonPass(o, from, to, n, kind, stop, scratch);
  });
}

Real IntegrateObject(Real a, Real b, int kind, const GraphObject& o, const StopPoll& stop) {
  return Integrate(a, b, kind, o, stop).value;
}

Integration MeasureArc(Real a, Real b, const GraphObject& o, const StopPoll& stop) {
  PassScratch scratch;
  Reserve(scratch, 2);
  return Drive(a, b, o, stop,
               [&](Real from, Real to, int n) { return ChordPass(o, from, to, n, stop, scratch); });
}

Real ArcLength(Real a, Real b, const GraphObject& o, const StopPoll& stop) {
  return MeasureArc(a, b, o, stop).value;
}

}  // namespace analysis
