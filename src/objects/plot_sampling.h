// The sampling of the curve plotter as templates, so that the plotter's own
// callers (the drawing, the tests' collectors) are inlined into its loop.
// Included by plot_curve.cpp and by plotters of other kinds; everyone else
// uses the functions of plot_curve.h. `emit` is called as
// emit(x0, y0, x1, y1, continues) with the fields of a Segment.
#pragma once

#include <cmath>
#include <cstdint>

#include "objects/plot_curve.h"

namespace objects::sampling {

inline bool Defined(Real v) {
  return formula::IsDefined(v);
}

// Defined(v), mostly decided on v rounded to double: rounding to nearest
// keeps the order, so only a value that rounds to the bound itself needs the
// long double comparison. (The walk asks this of every value.)
// vd is v rounded to double, for a caller that needs it anyway.
[[gnu::always_inline]] inline bool DefinedFast(double vd, const Real& v) {
  constexpr double kBound = static_cast<double>(formula::UndefinedValue);
  const double d = std::fabs(vd);
  if (d < kBound) [[likely]]
    return true;
  if (d > kBound) return false;
  return Defined(v);  // also NaN
}
inline bool DefinedFast(Real v) {
  return DefinedFast(static_cast<double>(v), v);
}

// a <= b for a bound b known with its rounding bd = double(b): rounding to
// nearest keeps the order, so only a tie in double needs the long double
// comparison (which also decides NaN).
// (The long double comparisons are out of line: the walk's loop then loads
// no bound in long double.)
[[gnu::noinline, gnu::cold]] inline bool AtMostExact(const Real& a, const Real& b) {
  return a <= b;
}
// With ad = double(a) given, for a caller that rounds a once for several uses.
[[gnu::always_inline]] inline bool AtMost(double ad, const Real& a, const Real& b, double bd) {
  if (ad < bd) [[likely]]
    return true;
  if (ad > bd) return false;
  return AtMostExact(a, b);
}
[[gnu::always_inline]] inline bool AtMost(const Real& a, const Real& b, double bd) {
  return AtMost(static_cast<double>(a), a, b, bd);
}
// The rise |y1 - y0| of a step against a bound b, decided on doubles where
// their rounding cannot change the answer, and in long double otherwise.
// With y1d, y0d the roundings of y1, y0 to double, r = |y1d - y0d| lies
// within 2^-52 (|y1d| + |y0d|) + 2^-1073 of the rise; the spread m is four
// times that. Where the rise is near b, b <= |y1| + |y0| and so double(b)
// lies within 2^-53 |b|, a small part of m, of b. So r + m < double(b)
// means a rise below b and r - m > double(b) one above it; between them,
// and for every NaN or infinity, the rise is made in long double (out of
// line).
[[gnu::noinline, gnu::cold]] inline bool RiseAtMostExact(const Real& y1, const Real& y0,
                                                         const Real& b) {
  return std::fabs(y1 - y0) <= b;
}
[[gnu::noinline, gnu::cold]] inline bool RiseAboveExact(const Real& y1, const Real& y0,
                                                        const Real& b) {
  return std::fabs(y1 - y0) > b;
}
[[gnu::always_inline]] inline double RiseSpread(double y1d, double y0d) {
  return (std::fabs(y1d) + std::fabs(y0d)) * 0x1p-50 + 0x1p-1000;
}
// r = |y1d - y0d|, m = RiseSpread(y1d, y0d), bd = double(b).
[[gnu::always_inline]] inline bool RiseAtMost(double r, double m, double bd, const Real& y1,
                                              const Real& y0, const Real& b) {
  if (r + m < bd) [[likely]]
    return true;
  if (r - m > bd) return false;
  return RiseAtMostExact(y1, y0, b);
}
[[gnu::always_inline]] inline bool RiseAbove(double r, double m, double bd, const Real& y1,
                                             const Real& y0, const Real& b) {
  if (r - m > bd) return true;
  if (r + m < bd) [[likely]]
    return false;
  return RiseAboveExact(y1, y0, b);
}

// The jump rule with its threshold computed once: 0.9 of the window height.
inline Real JumpLimit(Real height) {
  return Real(0.9) * height;
}
inline bool JoinableWithin(Real x0, Real y0, Real x1, Real y1, Real limit) {
  return Defined(y0) && Defined(y1) && Defined(x0) && Defined(x1) && std::fabs(y0 - y1) <= limit;
}
inline bool Joinable(Real x0, Real y0, Real x1, Real y1, Real height) {
  return JoinableWithin(x0, y0, x1, y1, JumpLimit(height));
}

// The point of parameter t; for most kinds x is t itself.
inline Real XOf(const GraphObject& o, bool x_is_t, Real t) {
  return x_is_t ? t : o.PointX(t);
}

// PointY of the object, or a faster equal of it (PointYOf). Returns the
// steps it walked.
template <typename Emit, typename PointY>
int64_t RefineEdge(const GraphObject& o, Real t, Real h, Real x0, Real y0, Real height, Emit&& emit,
                   PointY&& point_y) {
  const bool x_is_t = o.PointXIsParameter();
  const Real limit = JumpLimit(height);
  Real s = t - 10 * h;
  Real xs0 = x0, ys0 = y0;
  Real hs = h / 10;
  Real e = 0;
  bool refining = false;
  bool chained = false;  // the last segment handed out ended at (xs0, ys0)
  int64_t steps = 0;
  while (s <= t + h) {
    ++steps;
    const Real xs1 = XOf(o, x_is_t, s), ys1 = point_y(s);
    const bool joined = JoinableWithin(xs0, ys0, xs1, ys1, limit);
    if (joined) emit(xs0, ys0, xs1, ys1, chained);
    chained = joined;
    if (Defined(ys0) != Defined(ys1) && !refining) {
      e = s;
      s = s - hs;
      hs = hs / 10;
      refining = true;
    }
    if (refining && s >= e) {
      refining = false;
      hs = 10 * hs;
    }
    const Real next = s + hs;
    if (!(next > s)) break;  // the step vanished against s: nothing more to walk
    s = next;
    xs0 = xs1;
    ys0 = ys1;
  }
  return steps;
}

// x of the point of parameter t, with XIsT known at compile time.
template <bool XIsT>
inline Real XAt(const GraphObject& o, Real t) {
  if constexpr (XIsT) {
    static_cast<void>(o);
    return t;
  } else {
    return o.PointX(t);
  }
}

// An emit that is told of every point of the walk as it is evaluated
// (Point(x, y, xd, yd), for defined points, with xd and yd the coordinates
// rounded to double, which the walk has made for its own tests) and then of
// each segment of the walk between the point before and that point only by
// Join(continues). The walk then keeps no copy of the point before for the
// segments; segments of RefineEdge still come as emit(x0, y0, x1, y1,
// continues).
template <typename Emit>
concept TracksPoints = requires(Emit& e, const Real& v, double d, bool b) {
  e.Point(v, v, d, d);
  e.Join(b);
};

// A walk's progress report that reports nowhere.
struct NoProgress {
  void operator()(double, double) const {}
};

// The walk with x known to be the parameter (XIsT) or asked of the object.
// After every kWalkBlock steps (those of the edges' walks counted too) it
// ends when it has spent the plan's budget, and otherwise reports how far
// its parameter has come: progress(t - tA, tB - tA).
template <bool XIsT, typename Stop, typename Emit, typename PointY, typename Progress>
WalkEnd SampleCurveOf(const GraphObject& o, const CurvePlan& plan, Stop&& stop, Emit&& emit,
                      PointY&& point_y, Progress&& progress) {
  const Real h0 = plan.h0;
  // An empty or unusable window (the extent of an object without defined
  // points) gives no usable step: nothing to walk.
  if (!(h0 > 0) || !std::isfinite(h0)) return WalkEnd::kComplete;
  const Real tA = plan.tA, tB = plan.tB;
  const Real fine = h0 / 10;
  // The step and the rise beyond which the next step is fine (10 h), by
  // whether the step is fine now.
  const Real steps[2] = {h0, fine};
  const Real rise_limits[2] = {10 * h0, 10 * fine};
  const double rise_limits_d[2] = {static_cast<double>(rise_limits[0]),
                                   static_cast<double>(rise_limits[1])};
  const Real limit = JumpLimit(plan.height);
  const double limit_d = static_cast<double>(limit), tB_d = static_cast<double>(tB);
  auto x_of = [&o](Real t) { return XAt<XIsT>(o, t); };
  // Every t of the walk lies between tA and tB, so where x is t and both
  // ends are defined, so is every x.
  const bool all_x_defined = XIsT && Defined(tA) && Defined(tB);
  int fine_step = 0;
  constexpr bool kTracks = TracksPoints<Emit>;
  // The parameter and the point of the current step and of the one before,
  // each in one place in memory (every long double in a register is lost at
  // the call of PointY, and a copy of one costs as much as a step's sums):
  // slot cur is the current step, cur ^ 1 the one before. Where x is t, xs
  // is not used.
  Real ts[2] = {tA, tA + h0};
  Real xs[2] = {0, 0}, ys[2] = {0, 0};
  int cur = 1;
  xs[0] = x_of(tA);
  ys[0] = point_y(tA);
  auto x0_of = [&]() -> const Real& {
    if constexpr (XIsT) return ts[cur ^ 1];
    return xs[cur ^ 1];
  };
  auto y0_of = [&]() -> const Real& { return ys[cur ^ 1]; };
  bool x0_defined = all_x_defined || DefinedFast(x0_of()), y0_defined = DefinedFast(y0_of());
  if constexpr (kTracks) {
    if (x0_defined && y0_defined)
      emit.Point(x0_of(), y0_of(), static_cast<double>(x0_of()), static_cast<double>(y0_of()));
  }
  bool chained = false;  // the last segment handed out ended at (x0, y0)
  int64_t spent = 0;     // steps of the blocks before this one
  int64_t block_left = kWalkBlock;
  // Each of t, x and y is rounded to double once, for all its tests and for
  // the emit; the next t is made and rounded where no call lies between it
  // and its uses. The rise is told on doubles (RiseAtMost).
  double td = static_cast<double>(ts[cur]);
  double y0d = static_cast<double>(y0_of());
  while (AtMost(td, ts[cur], tB, tB_d)) {
    if constexpr (!XIsT) xs[cur] = o.PointX(ts[cur]);
    ys[cur] = point_y(ts[cur]);
    const Real& x1 = XIsT ? ts[cur] : xs[cur];
    const Real& y1 = ys[cur];
    const Real& y0 = ys[cur ^ 1];
    double x1d = td;
    if constexpr (!XIsT) x1d = static_cast<double>(x1);
    const double y1d = static_cast<double>(y1);
    const bool x1_defined = all_x_defined || DefinedFast(x1d, x1);
    const bool y1_defined = DefinedFast(y1d, y1);
    const double rise_d = std::fabs(y1d - y0d), spread = RiseSpread(y1d, y0d);
    const bool joined = x0_defined && x1_defined && y0_defined && y1_defined &&
                        RiseAtMost(rise_d, spread, limit_d, y1, y0, limit);
    if constexpr (kTracks) {
      if (x1_defined && y1_defined) [[likely]]
        emit.Point(x1, y1, x1d, y1d);
      if (joined) emit.Join(chained);
    } else {
      if (joined) emit(x0_of(), y0, x1, y1, chained);
    }
    chained = joined;
    // Once fine, the step stays fine while the curve rises by more than h0 a step.
    fine_step =
        RiseAbove(rise_d, spread, rise_limits_d[fine_step], y1, y0, rise_limits[fine_step]) ? 1 : 0;
    if (y0_defined != y1_defined) [[unlikely]] {
      block_left -=
          RefineEdge(o, ts[cur], steps[fine_step], x0_of(), y0, plan.height, emit, point_y);
      chained = false;
    }
    x0_defined = x1_defined;
    y0_defined = y1_defined;
    y0d = y1d;
    if (stop()) return WalkEnd::kStopped;
    if (--block_left <= 0) [[unlikely]] {
      spent += kWalkBlock - block_left;
      block_left = kWalkBlock;
      // Cut short: what was walked stays drawn, without the closing segment.
      if (spent >= plan.budget) return WalkEnd::kCutShort;
      progress(static_cast<double>(ts[cur] - tA), static_cast<double>(tB - tA));
    }
    const Real next = ts[cur] + steps[fine_step];
    if (!(next > ts[cur])) [[unlikely]] {
      // The step vanished against t: the closing segment starts at this
      // point (where x is t, at the t before it, as it always has).
      ys[cur ^ 1] = ys[cur];
      if constexpr (!XIsT) xs[cur ^ 1] = xs[cur];
      break;
    }
    ts[cur ^ 1] = next;
    td = static_cast<double>(next);
    cur ^= 1;
  }
  // The closing segment to the end of the interval (the sums of the steps may
  // stop short of it); an interval wholly outside the window has none.
  if (tA <= tB) {
    const Real x1 = x_of(tB), y1 = point_y(tB);
    if (JoinableWithin(x0_of(), y0_of(), x1, y1, limit)) emit(x0_of(), y0_of(), x1, y1, chained);
  }
  return WalkEnd::kComplete;
}

template <typename Stop, typename Emit, typename PointY, typename Progress = NoProgress>
WalkEnd SampleCurve(const GraphObject& o, const CurvePlan& plan, Stop&& stop, Emit&& emit,
                    PointY&& point_y, Progress&& progress = {}) {
  if (o.PointXIsParameter()) return SampleCurveOf<true>(o, plan, stop, emit, point_y, progress);
  return SampleCurveOf<false>(o, plan, stop, emit, point_y, progress);
}

template <typename Emit>
void RefineEdge(const GraphObject& o, Real t, Real h, Real x0, Real y0, Real height, Emit&& emit) {
  RefineEdge(o, t, h, x0, y0, height, emit, [&o](const Real& s) { return o.PointY(s); });
}
template <typename Stop, typename Emit>
WalkEnd SampleCurve(const GraphObject& o, const CurvePlan& plan, Stop&& stop, Emit&& emit) {
  return SampleCurve(o, plan, stop, emit, [&o](const Real& t) { return o.PointY(t); });
}

}  // namespace objects::sampling
