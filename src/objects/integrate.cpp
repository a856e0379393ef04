#include "objects/integrate.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>

#include "formula/evaluator.h"
#include "formula/grid_point.h"
#include "formula/real_bits.h"
#include "formula/workers.h"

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

// Defined(v) read from the bits in memory where the format is the x87 one:
// loading an 80-bit value to compare it costs more than the rest of a
// point's work in a pass.
constexpr bool kExtendedBits = formula::kX87Bits;
inline bool DefinedInMemory(const Real& v) {
  if constexpr (kExtendedBits) {
    using Wide = unsigned __int128;
    constexpr formula::RealBits limit = formula::UndefinedBits();
    const formula::RealBits b = formula::BitsOf(v);
    return (Wide{b.Exponent()} << 64 | b.significand) <
           (Wide{limit.Exponent()} << 64 | limit.significand);
  } else {
    return Defined(v);
  }
}

// The points of the last pass (kFirstPass doubled until above kLastPassAbove),
// so that the passes of one integration take their room once.
size_t LastPassPoints() {
  size_t n = kFirstPass;
  while (n <= static_cast<size_t>(kLastPassAbove)) n *= 2;
  return n + 1;
}

// Whether s holds the grid of n / 2 subintervals of the same work, so that
// only the odd points of the grid of n are new.
bool HoldsHalf(const PassScratch& s, const GraphObject& o, Real a, Real b, int n, int kind) {
  return s.object == &o && s.kind == kind && s.n > 0 && 2 * s.n == n && s.a == a && s.b == b;
}

// Evaluates the new points of the grid of n subintervals of [a, b] (all of
// them, or the odd ones when `halves`) into x and s.y; returns their count.
// The points are those a pass prepared when they are there. x is s.t itself
// where the object's x is its parameter, else s.x.
size_t EvaluateFresh(const GraphObject& o, Real a, Real b, int n, bool halves, PassScratch& s,
                     const Real*& x_out) {
  const size_t count = static_cast<size_t>(n) + 1;
  const size_t fresh = halves ? count / 2 : count;
  if (halves && s.prepared == n) {
    std::swap(s.t, s.t_next);
  } else {
    // GridPoint's arithmetic, the counts k exact in a running sum; the
    // last point is b itself.
    Real* t = s.t;
    const Real width = b - a, subintervals = static_cast<Real>(n), step = halves ? 2 : 1;
    Real k = halves ? 1 : 0;
    for (size_t i = 0; i < fresh; ++i, k += step) t[i] = a + (k * width) / subintervals;
    if (!halves) t[n] = b;
  }
  s.prepared = 0;
  const Real* t = s.t;
  Real* x = o.PointXIsParameter() ? s.t : s.x;
  EvaluatePoints(o, std::span<const Real>(t, fresh), std::span<Real>(x, fresh),
                 std::span<Real>(s.y, fresh));
  x_out = x;
  return fresh;
}

// Marks s as holding the grid of n (its values now in s.held).
void Hold(PassScratch& s, const GraphObject& o, Real a, Real b, int n, int kind) {
  s.SwapGrids();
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
  const Real* x = nullptr;
  const size_t fresh = EvaluateFresh(o, a, b, n, halves, s, x);
  Real* out = s.next;
  const Real* y = s.y;
  // Values are moved as bytes: a copy through the FPU's registers costs a
  // slow 80-bit load and store per value.
  if (halves) {
    const Real* old = s.held;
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

// A bound on a value's magnitude from its exponent's bits: |v| <
// 2^Magnitude(v), kZeroMagnitude for 0. Formats other than the x87 one give
// kNoBound.
inline constexpr int kNoBound = 1 << 20;
inline int Magnitude(const Real& v) {
  if constexpr (kExtendedBits) {
    return (formula::TopOf(v) & 0x7FFF) - 16382;
  } else {
    return kNoBound;
  }
}
inline constexpr int kZeroMagnitude = -16382;
// The bytes that hold a value (the x87 format pads 10 to sizeof(Real)).
inline constexpr size_t kValueBytes = kExtendedBits ? 10 : sizeof(Real);

// Whether no partial sum of a Simpson sum of n subintervals over values
// below 2^magnitude can reach UndefinedValue in magnitude, so that the sum
// need not look at itself after every addition. The weights add up to 3n and
// each rounding grows a sum by at most a factor 1 + 2^-64, so every partial
// sum is below 6n 2^magnitude < 2^(bit_width(6n) + magnitude), which is at
// most 2^332 < UndefinedValue.
bool SumStaysDefined(int magnitude, int n) {
  return magnitude + std::bit_width(6 * static_cast<uint64_t>(n)) <= 332;
}

// The Simpson sum of the n + 1 kernel values of g: the values added in index
// order with the weights 1, 4, 2, 4, ..., 4, 1 (the two ends first), `stop`
// asked after every kPollBlock interior points and after the last. `checked`
// looks at the sum after every addition; without it the caller has shown that
// no look could find it undefined (SumStaysDefined), so both give the same
// bits. With `prepare` the new points of the grid of 2n subintervals of
// [a, b] are made into s.t_next beside the sum; s.prepared tells the next
// pass when all of them are there.
template <bool checked, bool prepare>
PassResult SimpsonSum(const Real* g, int n, Real a, Real b, Real h, const StopPoll& stop,
                      PassScratch& s) {
  PassResult r;
  auto undefined = [&] {
    s.n = 0;  // the grid is not complete
    r.value = kUndefined;
    return r;
  };
  // The new points of the grid of 2n in order, point 2j + 1 as GridPoint
  // makes it (none of them is the last point); the odd counts are exact.
  Real* next = s.t_next;
  const Real width = b - a, doubled = static_cast<Real>(2 * n);
  Real odd = 1;
  auto make_next = [&] {
    if constexpr (prepare) {
      *next++ = a + (odd * width) / doubled;
      odd += 2;
    }
  };
  Real S = g[0] + g[n];
  // Blocks start at odd points: pairs of an odd and an even point, and the
  // last odd point alone (n is even).
  for (int i = 1; i < n;) {
    const int block_end = i + kPollBlock < n ? i + kPollBlock : n;
    for (; i + 1 < block_end; i += 2) {
      make_next();
      make_next();
      S += Real(4) * g[i];
      if (checked && !Defined(S)) return undefined();
      S += Real(2) * g[i + 1];
      if (checked && !Defined(S)) return undefined();
    }
    if (i < block_end) {
      make_next();
      make_next();
      S += Real(4) * g[i];
      if (checked && !Defined(S)) return undefined();
      ++i;
    }
    if (stop && stop()) {
      s.n = 0;
      r.interrupted = true;
      break;
    }
  }
  if (prepare && !r.interrupted) s.prepared = 2 * n;
  r.value = S * h / 3;
  return r;
}

// Puts the kernel at the j-th new point into *g, 0 where the point is
// undefined (the plain integral's by its bytes, the value being Y itself:
// copies through the FPU's registers cost a slow 80-bit load and store), and
// returns a bound on its magnitude (Magnitude) taken from the bits of x and y:
// a product rounds to at most the product of the bounds.
template <int kind>
struct FreshKernel {
  const Real* x;
  const Real* y;
  // Both looks, without a branch between them.
  bool Counts(size_t j) const {
    return (static_cast<unsigned>(DefinedInMemory(x[j])) &
            static_cast<unsigned>(DefinedInMemory(y[j]))) != 0;
  }
  int Put(size_t j, Real* g) const {
    if (!Counts(j)) {
      std::memset(g, 0, sizeof(Real));  // the bits of +0
      return kZeroMagnitude;
    }
    if constexpr (kind == kPlainIntegral) {
      // The value's own bytes only: a copy of the padding beside them would
      // wait for the evaluator's store of the value to leave the core.
      std::memcpy(g, y + j, kValueBytes);
      return Magnitude(y[j]);
    } else if constexpr (kind == kVolumeOx) {
      *g = IntegralKernel(x[j], y[j], kind);
      return 2 * Magnitude(y[j]);
    } else if constexpr (kind == kVolumeOy) {
      *g = IntegralKernel(x[j], y[j], kind);
      return Magnitude(x[j]) + Magnitude(y[j]);
    } else {
      std::memset(g, 0, sizeof(Real));  // the kernel of an unknown kind: +0
      return kZeroMagnitude;
    }
  }
};

// Makes the grid of the kernel's n + 1 values in s.next, the even points from
// the held grid of n / 2 when `halves`, and sums it; `magnitude` receives the
// bound on the grid's values.
template <bool halves, typename Value>
PassResult MakeAndSum(int n, Real a, Real b, Real h, bool prepare, const StopPoll& stop,
                      PassScratch& s, const Value& fresh, int& magnitude) {
  Real* g = s.next;
  int m = kZeroMagnitude;
  if constexpr (halves) {
    const Real* old = s.held;
    const size_t half = static_cast<size_t>(n) / 2;
    for (size_t j = 0; j < half; ++j) {
      std::memcpy(g + 2 * j, old + j, sizeof(Real));
      m = std::max(m, fresh.Put(j, g + 2 * j + 1));
    }
    std::memcpy(g + n, old + half, sizeof(Real));
    m = std::max(m, s.magnitude);
  } else {
    for (size_t i = 0; i <= static_cast<size_t>(n); ++i) m = std::max(m, fresh.Put(i, g + i));
  }
  magnitude = m;
  if (SumStaysDefined(m, n))
    return prepare ? SimpsonSum<false, true>(g, n, a, b, h, stop, s)
                   : SimpsonSum<false, false>(g, n, a, b, h, stop, s);
  return prepare ? SimpsonSum<true, true>(g, n, a, b, h, stop, s)
                 : SimpsonSum<true, false>(g, n, a, b, h, stop, s);
}

template <int kind>
PassResult SimpsonPassOf(const GraphObject& o, Real a, Real b, int n, Real h, bool prepare,
                         const StopPoll& stop, PassScratch& s) {
  s.Reserve(static_cast<size_t>(n) + 1);
  const bool halves = HoldsHalf(s, o, a, b, n, kind);
  const Real* x = nullptr;
  EvaluateFresh(o, a, b, n, halves, s, x);
  const FreshKernel<kind> value{x, s.y};
  int magnitude = kNoBound;
  PassResult r = halves ? MakeAndSum<true>(n, a, b, h, prepare, stop, s, value, magnitude)
                        : MakeAndSum<false>(n, a, b, h, prepare, stop, s, value, magnitude);
  if (!r.interrupted && Defined(r.value)) {
    Hold(s, o, a, b, n, kind);
    s.magnitude = magnitude;
  } else {
    s.prepared = 0;  // points for a grid that is not held
  }
  return r;
}

// SimpsonPass; with `prepare` it makes the new points of the pass of 2n
// beside its sum.
PassResult RunSimpsonPass(const GraphObject& o, Real a, Real b, int n, int kind, bool prepare,
                          const StopPoll& stop, PassScratch& scratch) {
  if (n < 2) n = 2;
  const Real h = (b - a) / n;
  switch (kind) {
    case kPlainIntegral:
      return SimpsonPassOf<kPlainIntegral>(o, a, b, n, h, prepare, stop, scratch);
    case kVolumeOx:
      return SimpsonPassOf<kVolumeOx>(o, a, b, n, h, prepare, stop, scratch);
    case kVolumeOy:
      return SimpsonPassOf<kVolumeOy>(o, a, b, n, h, prepare, stop, scratch);
    default:
      return SimpsonPassOf<0>(o, a, b, n, h, prepare, stop, scratch);
  }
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

// The doubling rule shared by integrals and arc lengths; `pass(a, b, n, more)`
// runs one pass over the clipped interval, `more` telling it whether a pass of
// 2n is likely to follow: always after the first (unless stopped), after a
// later one while the last difference was so large that the next is not
// expected to agree (a smooth kernel's Simpson differences shrink about
// sixteenfold per doubling). It guides only what a pass prepares, never a
// value.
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
  PassResult p = pass(a, b, n, n <= kLastPassAbove);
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
  Real last_difference = -1;  // none yet
  for (;;) {
    const Real previous = p.value;
    n *= 2;
    p = pass(a, b, n, n <= kLastPassAbove && last_difference >= 16 * kAgreement);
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
    last_difference = difference;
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

void PassScratch::Reserve(size_t points) {
  if (points <= points_) return;
  // Two grids of up to two values per point, and t, x, y and t_next.
  block_.reset(new Real[8 * points]);  // not value-initialised: nothing is cleared
  points_ = points;
  Real* p = block_.get();
  held = p;
  next = p + 2 * points;
  t = p + 4 * points;
  x = p + 5 * points;
  y = p + 6 * points;
  t_next = p + 7 * points;
  n = 0;  // nothing held
  prepared = 0;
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
  const size_t n = t.size();
  if (n < 2 * kPointBlock || !o.PointsOnAnyThread() || formula::ComputeThreads() < 2) {
    o.PointsXY(t, x, y);
    return;
  }
  auto block = [&](size_t i) {
    const size_t from = i * kPointBlock, count = std::min(kPointBlock, n - from);
    o.PointsXY(t.subspan(from, count), x.subspan(from, count), y.subspan(from, count));
  };
  formula::ForEachItem((n + kPointBlock - 1) / kPointBlock, block);
}

PassResult SimpsonPass(const GraphObject& o, Real a, Real b, int n, int kind, const StopPoll& stop,
                       PassScratch& scratch) {
  return RunSimpsonPass(o, a, b, n, kind, false, stop, scratch);
}

PassResult ChordPass(const GraphObject& o, Real a, Real b, int n, const StopPoll& stop,
                     PassScratch& scratch) {
  PassResult r;
  if (n < 1) n = 1;
  scratch.Reserve(static_cast<size_t>(n) + 1);
  HoldChordPoints(o, a, b, n, scratch);
  const Real* p = scratch.held;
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
  scratch.Reserve(LastPassPoints());
  return Drive(a, b, o, stop, progress, steps, [&](Real from, Real to, int n, bool more) {
    return RunSimpsonPass(o, from, to, n, kind, more, stop, scratch);
  });
}

Real IntegrateObject(Real a, Real b, int kind, const GraphObject& o, const StopPoll& stop,
                     const ProgressReport& progress) {
  return Integrate(a, b, kind, o, stop, progress).value;
}

Integration MeasureArc(Real a, Real b, const GraphObject& o, const StopPoll& stop,
                       const ProgressReport& progress, PassSteps* steps) {
  PassScratch scratch;
  scratch.Reserve(LastPassPoints());
  return Drive(a, b, o, stop, progress, steps, [&](Real from, Real to, int n, bool) {
    return ChordPass(o, from, to, n, stop, scratch);
  });
}

Real ArcLength(Real a, Real b, const GraphObject& o, const StopPoll& stop,
               const ProgressReport& progress) {
  return MeasureArc(a, b, o, stop, progress).value;
}

}  // namespace objects
