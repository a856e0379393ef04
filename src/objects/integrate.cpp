#include "objects/integrate.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "formula/evaluator.h"
#include "formula/grid_point.h"

namespace objects {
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

// The points of the last pass (kFirstPass doubled until above kLastPassAbove),
// so that the passes of one integration allocate once.
size_t LastPassPoints() {
  size_t n = kFirstPass;
  while (n <= static_cast<size_t>(kLastPassAbove)) n *= 2;
  return n + 1;
}

void Reserve(PassScratch& s, size_t stride) {
  const size_t count = LastPassPoints();
  s.held.Take(count * stride);
  s.next.Take(count * stride);
  s.t.Take(count);
  s.x.Take(count);
  s.y.Take(count);
}

// Whether s holds the grid of n / 2 subintervals of the same work, so that
// only the odd points of the grid of n are new.
bool HoldsHalf(const PassScratch& s, const GraphObject& o, Real a, Real b, int n, int kind) {
  return s.object == &o && s.kind == kind && s.n > 0 && 2 * s.n == n && s.a == a && s.b == b;
}

// Evaluates the new points of the grid of n subintervals of [a, b] (all of
// them, or the odd ones when `halves`) into s.x and s.y; returns their count.
size_t EvaluateFresh(const GraphObject& o, Real a, Real b, int n, bool halves, PassScratch& s) {
  const size_t count = static_cast<size_t>(n) + 1;
  const size_t step = halves ? 2 : 1;
  const size_t fresh = halves ? count / 2 : count;
  Real* t = s.t.Take(fresh);
  for (size_t i = 0, k = halves ? 1 : 0; i < fresh; ++i, k += step)
    t[i] = GridPoint(a, b, static_cast<int>(k), n);
  EvaluatePoints(o, std::span<const Real>(t, fresh), std::span<Real>(s.x.Take(fresh), fresh),
                 std::span<Real>(s.y.Take(fresh), fresh));
  return fresh;
}

// Marks s as holding the grid of n (its values now in s.held).
void Hold(PassScratch& s, const GraphObject& o, Real a, Real b, int n, int kind) {
  s.held.swap(s.next);
  s.object = &o;
  s.a = a;
  s.b = b;
  s.n = n;
  s.kind = kind;
}

// Fills s.held for the grid of n subintervals of [a, b] with the chords'
// points, x and y per point. Only the odd points are evaluated when s holds
// the grid of n / 2 of the same work.
void HoldChordPoints(const GraphObject& o, Real a, Real b, int n, PassScratch& s) {
  constexpr size_t stride = 2;
  const size_t count = static_cast<size_t>(n) + 1;
  const bool halves = HoldsHalf(s, o, a, b, n, kChordPoints);
  const size_t fresh = EvaluateFresh(o, a, b, n, halves, s);
  Real* out = s.next.Take(count * stride);
  const Real* x = s.x.data();
  const Real* y = s.y.data();
  // Values are moved as bytes: a copy through the FPU's registers costs a
  // slow 80-bit load and store per value.
  if (halves) {
    const Real* old = s.held.data();
    const size_t bytes = stride * sizeof(Real);
    for (size_t i = 0; i < fresh; ++i) {
      std::memcpy(out + 2 * i * stride, old + i * stride, bytes);
      std::memcpy(out + (2 * i + 1) * stride, x + i, sizeof(Real));
      std::memcpy(out + (2 * i + 1) * stride + 1, y + i, sizeof(Real));
    }
    std::memcpy(out + (count - 1) * stride, old + fresh * stride, bytes);
  } else {
    for (size_t i = 0; i < count; ++i) {
      std::memcpy(out + i * stride, x + i, sizeof(Real));
      std::memcpy(out + i * stride + 1, y + i, sizeof(Real));
    }
  }
  Hold(s, o, a, b, n, kChordPoints);
}

// The Simpson sum of one pass, fused with the making of its grid of kernel
// values: each new value is put in place and added while it is in a
// register, so the sum's chain of additions runs beside the kernel's work.
// `fresh_value(j)` is the kernel at the j-th new point; with `halves` the
// even points are the held ones. The values are added in index order with
// the weights 4, 2, 4, ... exactly as a sum over the finished grid would.
template <bool halves, typename Value>
PassResult SimpsonSum(int n, Real h, const StopPoll& stop, PassScratch& s, Value&& fresh_value) {
  PassResult r;
  const size_t count = static_cast<size_t>(n) + 1;
  Real* g = s.next.Take(count);
  const Real* old = s.held.data();
  if constexpr (halves) {
    std::memcpy(g, old, sizeof(Real));
    std::memcpy(g + n, old + n / 2, sizeof(Real));
  } else {
    g[0] = fresh_value(0);
    g[n] = fresh_value(static_cast<size_t>(n));
  }
  Real S = g[0] + g[n];
  for (int i = 1; i < n;) {
    const int block_end = i + kPollBlock < n ? i + kPollBlock : n;
    for (; i < block_end; ++i) {
      Real v;
      if (!halves || (i & 1)) {
        v = fresh_value(static_cast<size_t>(halves ? i / 2 : i));
        g[i] = v;
      } else {
        // Read from the held value, not from its copy just stored (a load
        // that waits for a store of another width stalls).
        v = old[i / 2];
        std::memcpy(g + i, old + i / 2, sizeof(Real));
      }
      S += (i & 1 ? Real(4) : Real(2)) * v;
      if (!Defined(S)) {
        s.n = 0;  // the grid is not complete
        r.value = kUndefined;
        return r;
      }
    }
    if (stop && stop()) {
      s.n = 0;
      r.interrupted = true;
      break;
    }
  }
  r.value = S * h / 3;
  return r;
}

// The kernel at the j-th new point, 0 where the point is undefined.
template <int kind>
struct FreshKernel {
  const Real* x;
  const Real* y;
  Real operator()(size_t j) const {
    const Real X = x[j], Y = y[j];
    return Defined(X) && Defined(Y) ? IntegralKernel(X, Y, kind) : Real(0);
  }
};

template <int kind>
PassResult SimpsonPassOf(const GraphObject& o, Real a, Real b, int n, Real h, const StopPoll& stop,
                         PassScratch& s) {
  const bool halves = HoldsHalf(s, o, a, b, n, kind);
  EvaluateFresh(o, a, b, n, halves, s);
  const FreshKernel<kind> value{s.x.data(), s.y.data()};
  PassResult r =
      halves ? SimpsonSum<true>(n, h, stop, s, value) : SimpsonSum<false>(n, h, stop, s, value);
  if (!r.interrupted && Defined(r.value)) Hold(s, o, a, b, n, kind);
  return r;
}

// The method's record of the passes: each pass as it ends, then the reason
// the driver stopped and the pass that stands as the result.
void NotePass(PassSteps* steps, int n, const PassResult& p) {
  if (steps) steps->passes.push_back({n, p.value, 0, !p.interrupted, false});
}
void NoteEnd(PassSteps* steps, PassEnd end, int result_pass) {
  if (!steps) return;
  steps->end = end;
  steps->result_pass = result_pass;
}

// The doubling rule shared by integrals and arc lengths; `pass(a, b, n)` runs one
// pass over the clipped interval.
template <typename Pass>
Integration Drive(Real a, Real b, const GraphObject& o, const StopPoll& stop,
                  const ProgressReport& progress, PassSteps* steps, Pass&& pass) {
  Integration r;
  if (steps) *steps = PassSteps{};
  if (b < o.DomainMin() || a > o.DomainMax()) return r;
  a = Max(a, o.DomainMin());
  b = Min(b, o.DomainMax());
  r.a = a;
  r.b = b;
  int n = kFirstPass;
  PassResult p = pass(a, b, n);
  r.passes = 1;
  r.subintervals = n;
  NotePass(steps, n, p);
  if (!Defined(p.value)) {
    r.value = kUndefined;
    NoteEnd(steps, PassEnd::kUndefined, -1);
    return r;
  }
  r.value = p.value;
  if (p.interrupted) {
    r.interrupted = true;
    NoteEnd(steps, PassEnd::kStopped, 0);
    return r;
  }
  if (progress) progress(r.passes, kMostPasses);
  for (;;) {
    const Real previous = p.value;
    n *= 2;
    p = pass(a, b, n);
    ++r.passes;
    r.subintervals = n;
    NotePass(steps, n, p);
    if (p.interrupted) {
      // The stopped pass is incomplete: the last whole one stands.
      r.interrupted = true;
      r.value = previous;
      NoteEnd(steps, PassEnd::kStopped, r.passes - 2);
      return r;
    }
    if (!Defined(p.value)) {
      r.value = kUndefined;
      NoteEnd(steps, PassEnd::kUndefined, -1);
      return r;
    }
    r.value = p.value;
    const Real difference = std::fabs(previous - p.value);
    if (steps) {
      steps->passes.back().difference = difference;
      steps->passes.back().compared = true;
    }
    if (progress) progress(r.passes, kMostPasses);
    if (stop && stop()) {
      r.interrupted = true;
      r.value = previous;
      NoteEnd(steps, PassEnd::kStopped, r.passes - 2);
      return r;
    }
    if (difference < kAgreement) {
      NoteEnd(steps, PassEnd::kAgreed, r.passes - 1);
      return r;
    }
    if (n > kLastPassAbove) {
      NoteEnd(steps, PassEnd::kPassLimit, r.passes - 1);
      return r;
    }
  }
}

}  // namespace

Real* RealBuffer::Take(size_t count) {
  if (count > size_) {
    data_.reset(new Real[count]);  // not value-initialised: nothing is cleared
    size_ = count;
  }
  return data_.get();
}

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
  if (n < 2) n = 2;
  const Real h = (b - a) / n;
  switch (kind) {
    case kPlainIntegral:
      return SimpsonPassOf<kPlainIntegral>(o, a, b, n, h, stop, scratch);
    case kVolumeOx:
      return SimpsonPassOf<kVolumeOx>(o, a, b, n, h, stop, scratch);
    case kVolumeOy:
      return SimpsonPassOf<kVolumeOy>(o, a, b, n, h, stop, scratch);
    default:
      return SimpsonPassOf<0>(o, a, b, n, h, stop, scratch);
  }
}

PassResult ChordPass(const GraphObject& o, Real a, Real b, int n, const StopPoll& stop,
                     PassScratch& scratch) {
  PassResult r;
  if (n < 1) n = 1;
  HoldChordPoints(o, a, b, n, scratch);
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

Integration Integrate(Real a, Real b, int kind, const GraphObject& o, const StopPoll& stop,
                      const ProgressReport& progress, PassSteps* steps) {
  if (kind == kVolumeOy && CrossesYAxis(a, b, o)) {
    Integration r;
    r.value = kUndefined;
    r.crosses_axis = true;
    if (steps) *steps = PassSteps{};
    NoteEnd(steps, PassEnd::kCrossesAxis, -1);
    return r;
  }
  PassScratch scratch;
  Reserve(scratch, 1);
  return Drive(a, b, o, stop, progress, steps, [&](Real from, Real to, int n) {
    return SimpsonPass(o, from, to, n, kind, stop, scratch);
  });
}

Real IntegrateObject(Real a, Real b, int kind, const GraphObject& o, const StopPoll& stop,
                     const ProgressReport& progress) {
  return Integrate(a, b, kind, o, stop, progress).value;
}

Integration MeasureArc(Real a, Real b, const GraphObject& o, const StopPoll& stop,
                       const ProgressReport& progress, PassSteps* steps) {
  PassScratch scratch;
  Reserve(scratch, 2);
  return Drive(a, b, o, stop, progress, steps,
               [&](Real from, Real to, int n) { return ChordPass(o, from, to, n, stop, scratch); });
}

Real ArcLength(Real a, Real b, const GraphObject& o, const StopPoll& stop,
               const ProgressReport& progress) {
  return MeasureArc(a, b, o, stop, progress).value;
}

}  // namespace objects
