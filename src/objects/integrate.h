// The integration driver and its passes: definite integrals by composite
// Simpson sums and arc lengths by chord sums, each pass with twice the
// subintervals of the one before until two agree. Everything here is pure:
// it reads an object only through its point operations and draws nothing;
// the commands draw and report what these return (the integral commands
// and arc length of analysis; Pearson's test of stats, whose density must
// integrate to about 1).
//
// A point where the object is undefined (|X| or |Y| at least UndefinedValue)
// adds nothing to a sum. A sum that reaches UndefinedValue in magnitude makes
// the whole result UndefinedValue.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "objects/graph_object.h"
#include "objects/plot_curve.h"

namespace objects {

using formula::Real;

// What is integrated: 1 the function itself, 2 its square (volume about Ox),
// 3 |X| times the function (volume about Oy). Any other kind integrates 0.
enum IntegralKind : int { kPlainIntegral = 1, kVolumeOx = 2, kVolumeOy = 3 };

// The first pass has this many subintervals; the passes stop once the
// count is above kLastPassAbove (at 320) or two passes differ by less than
// kAgreement.
inline constexpr int kFirstPass = 20;
inline constexpr int kLastPassAbove = 300;
inline constexpr Real kAgreement = 1e-5L;
// The most passes one integration runs (20, 40, ... 320 subintervals).
constexpr int MostPasses() {
  int passes = 1;
  for (int n = kFirstPass; n <= kLastPassAbove; n *= 2) ++passes;
  return passes;
}
inline constexpr int kMostPasses = MostPasses();

// A pass looks at `stop` once per this many points (and after its last):
// a call inside the sum's loop would make the running sum go through memory
// at every point, and an Esc still ends the pass within a few points.
inline constexpr int kPollBlock = 16;
static_assert(kPollBlock % 2 == 0, "a pass's blocks of points start at odd points");

// The k-th of n grid points of [a, b] (formula::GridPoint): a + (k (b - a))
// / n, the product taken before the division; the n-th point is b itself.
Real GridPoint(Real a, Real b, int k, int n);

// The function under the integral sign at a point of the object.
Real IntegralKernel(Real X, Real Y, int kind);

// The points of the object at the parameters t, into x and y (of t's size),
// by the object's batch point operation: bit for bit what PointX and PointY
// give one by one. Where the object allows it (PointsOnAnyThread), blocks of
// kPointBlock parameters go to the worker threads when there are at least two.
// x may be t itself where the object's PointsXY allows it.
inline constexpr size_t kPointBlock = 32;
void EvaluatePoints(const GraphObject& o, std::span<const Real> t, std::span<Real> x,
                    std::span<Real> y);

// One pass: its value, and whether `stop` ended it early (the value is then
// the sum so far, scaled as a whole pass would be).
struct PassResult {
  Real value = 0;
  bool interrupted = false;
};

// What the passes of one integration hold from the pass before: per grid
// point the kernel's value (Simpson) or the point (chords). The even points
// of a pass of 2n subintervals are the points of the pass of n, bit for bit
// (k (b - a) / n = 2k (b - a) / 2n exactly), so a pass that follows one of
// half its count evaluates only its n new points, in one call.
//
// Its room is one block, taken once for the passes of one integration and
// not cleared (every value is written before it is read, and clearing would
// cost a pass over memory); a pass of more points takes a larger block and
// holds nothing from before.
class PassScratch {
 public:
  const GraphObject* object = nullptr;
  Real a = 0, b = 0;
  int n = 0;             // 0: nothing held
  int kind = 0;          // of the Simpson values held; -1 for chord points
  int magnitude = 0;     // the Simpson values held are below 2^magnitude
  Real* held = nullptr;  // per point: g, or x and y
  Real* next = nullptr;  // the same for the grid being made
  Real* t = nullptr;     // the points being evaluated
  Real* x = nullptr;
  Real* y = nullptr;
  // The new points of the grid of `prepared` subintervals over the [a, b] of
  // the grid held (0: none), made by a Simpson pass while its sum ran.
  Real* t_next = nullptr;
  int prepared = 0;

  // Room for grids of `points` points.
  void Reserve(size_t points);
  // Makes `next` the grid held.
  void SwapGrids() { std::swap(held, next); }

 private:
  std::unique_ptr<Real[]> block_;
  size_t points_ = 0;
};

// One composite Simpson sum of the kernel over [a, b] with n subintervals
// (n even, at least 2). `stop` is asked after every kPollBlock interior
// points and after the last.
PassResult SimpsonPass(const GraphObject& o, Real a, Real b, int n, int kind, const StopPoll& stop,
                       PassScratch& scratch);
// The length of the polyline through n + 1 grid points of [a, b]; a chord
// with an undefined end adds nothing. `stop` is asked after every
// kPollBlock chords and after the last.
PassResult ChordPass(const GraphObject& o, Real a, Real b, int n, const StopPoll& stop,
                     PassScratch& scratch);

// What the method window lists of one integration: every pass run, in order,
// with its value as the stopping test saw it, and why the passes ended.
struct PassRecord {
  int subintervals = 0;
  Real value = 0;         // the pass's value (of a stopped pass: its sum so far)
  Real difference = 0;    // |previous - value|, from the second whole pass on
  bool complete = true;   // false: `stop` ended the pass
  bool compared = false;  // difference holds the stopping test's figure
};
enum class PassEnd : uint8_t {
  kOutside,    // [a, b] misses the domain: no pass, the result is 0
  kAgreed,     // two passes differ by less than kAgreement
  kPassLimit,  // the count passed kLastPassAbove
  kStopped,    // `stop` (Esc): the last whole pass stands (the first pass's partial sum)
  kUndefined,  // a sum reached UndefinedValue
  kCrossesAxis,
};
struct PassSteps {
  std::vector<PassRecord> passes;
  PassEnd end = PassEnd::kOutside;
  int result_pass = -1;  // the pass whose value is the result; -1 when none is
};

// The whole computation for one object.
struct Integration {
  Real value = 0;
  Real a = 0, b = 0;     // the interval after clipping to the domain
  int passes = 0;        // passes run (the interrupted one included)
  int subintervals = 0;  // of the last pass run
  bool interrupted = false;
  bool crosses_axis = false;  // a volume about Oy over an interval around x = 0: refused
};

// The integral of the kernel over [a, b] clipped to the object's domain: 0
// when [a, b] misses the domain, UndefinedValue when a pass overflows. When
// `stop` ends a pass, the value of the pass before it (the first pass's
// partial sum if the first pass was stopped). A volume about Oy whose clipped
// interval has x < 0 and x > 0 is refused (UndefinedValue, crosses_axis set):
// the formula measures no solid there. `progress` is told the passes done
// (of kMostPasses) after each. `steps`, when given, receives every pass as
// the driver saw it (nothing is recorded without it).
Integration Integrate(Real a, Real b, int kind, const GraphObject& o, const StopPoll& stop = {},
                      const ProgressReport& progress = {}, PassSteps* steps = nullptr);
Real IntegrateObject(Real a, Real b, int kind, const GraphObject& o, const StopPoll& stop = {},
                     const ProgressReport& progress = {});

// The length of the object's arc for t in [a, b] clipped to its domain, by the
// same doubling rule with chord passes.
Integration MeasureArc(Real a, Real b, const GraphObject& o, const StopPoll& stop = {},
                       const ProgressReport& progress = {}, PassSteps* steps = nullptr);
Real ArcLength(Real a, Real b, const GraphObject& o, const StopPoll& stop = {},
               const ProgressReport& progress = {});

// Whether a volume about Oy of the object over [a, b] would be refused.
bool CrossesYAxis(Real a, Real b, const GraphObject& o);

}  // namespace objects
