// Index: grid points and evaluation; the root rule and bisection; the scan
// of one inequality; the scan of the system; the root box; the commands.
#include "analysis/inequality.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "analysis/method_lines.h"
#include "formula/evaluator.h"
#include "formula/format_number.h"
#include "formula/grid_point.h"
#include "formula/real_bits.h"
#include "objects/integrate.h"
#include "objects/kinds.h"
#include "objects/scale.h"
#include "objects/selection.h"
#include "objects/slots.h"
#include "platform/graphics.h"
#include "ui/formula_window.h"
#include "ui/help_context.h"
#include "ui/input.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/progress.h"
#include "ui/windows.h"

namespace analysis {
namespace {

using M = ui::MsgId;

struct InequalityState {
  int sign = kSignLess;  // the choice of the sign list, kept until the program ends
};
InequalityState g_inequality;

bool Defined(Real v) {
  return std::fabs(v) < formula::UndefinedValue;
}

// The grid x0..x1 in n steps and f at every point, in one call: the one
// place where a scan evaluates its rows.
void EvaluateRow(const RowFunction& f, Real x0, Real x1, int n, std::vector<Real>& xs,
                 std::vector<Real>& ys) {
  xs.resize(static_cast<size_t>(n) + 1);
  ys.resize(xs.size());
  for (int k = 0; k <= n; ++k) xs[static_cast<size_t>(k)] = formula::GridPoint(x0, x1, k, n);
  f(xs, ys);
}

// f at one point (a bisection's midpoint).
Real ValueAt(const RowFunction& f, Real x) {
  Real y = 0;
  f({&x, 1}, {&y, 1});
  return y;
}

bool Stopped(const StopPoll& stop) {
  return stop && stop();
}

// Tells `progress` the steps done after every block of them.
constexpr size_t kReportSteps = 16;
void TellSteps(const ProgressReport& progress, size_t k, int steps) {
  if (progress && k % kReportSteps == 0) progress(static_cast<double>(k), steps);
}

// The method's entry beside a report just added.
void NoteReport(ScanSteps* method, ReportOrigin origin, Real lo, Real hi) {
  if (!method) return;
  ReportSteps r;
  r.origin = origin;
  r.lo = lo;
  r.hi = hi;
  method->reports.push_back(std::move(r));
}

// Adds the report of an undefined step once per run of such steps.
void ReportUndefinedStep(bool undefined, bool& in_run, InequalityScan& scan, Real x, Real x_next,
                         ScanSteps* method) {
  if (undefined && !in_run) {
    scan.reports.push_back({ScanReport::kAsymptote, x});
    NoteReport(method, ReportOrigin::kUndefinedStep, x, x_next);
  }
  in_run = undefined;
}

struct Bisection {
  Real mid = 0, value = 0;
  bool undefined_mid = false;  // some midpoint had no value
  bool stopped = false;
};

// Bisects the sign change of f - a on [lo, hi] (f(lo) given) until the
// bracket is narrower than kBisectionWidth, f(mid) = a, or the midpoint no
// longer falls between the ends. `record`, when given, receives every step.
Bisection Bisect(const RowFunction& f, Real a, Real lo, Real hi, Real f_lo, const StopPoll& stop,
                 BisectionSteps* record = nullptr) {
  Bisection b;
  const int lo_class = formula::SignClass(f_lo - a);
  for (;;) {
    b.mid = (lo + hi) / 2;
    b.value = ValueAt(f, b.mid);
    if (record) record->steps.push_back({lo, hi, b.mid, b.value});
    if (!Defined(b.value)) b.undefined_mid = true;
    const bool stuck = b.mid == lo || b.mid == hi;
    if (lo_class == formula::SignClass(b.value - a))
      lo = b.mid;
    else
      hi = b.mid;
    if (Stopped(stop)) {
      b.stopped = true;
      if (record) record->end = BisectionEnd::kStopped;
      return b;
    }
    if (stuck || hi - lo < kBisectionWidth || b.value - a == 0) {
      if (record)
        record->end = b.value - a == 0 ? BisectionEnd::kExact
                      : stuck          ? BisectionEnd::kStuck
                                       : BisectionEnd::kNarrow;
      return b;
    }
  }
}

// A bisection ended at a root (rather than at a jump through infinity) when
// f(mid) is no farther from a than f at the end of the step nearer to a, or
// when mid lies right beside that end (the root is then at the sample).
// `rule`, when given, says which of these decided.
bool IsRoot(const Bisection& b, Real a, Real x_left, Real f_left, Real x_right, Real f_right,
            Real h, RootRule* rule = nullptr) {
  RootRule unused = RootRule::kNone;
  RootRule& r = rule ? *rule : unused;
  if (b.undefined_mid || !Defined(b.value)) {
    r = RootRule::kUndefinedMid;
    return false;
  }
  const Real d_left = std::fabs(f_left - a), d_right = std::fabs(f_right - a);
  const Real near_x = d_left <= d_right ? x_left : x_right;
  const Real near_d = d_left <= d_right ? d_left : d_right;
  if (std::fabs(b.value - a) <= near_d) {
    r = RootRule::kNearer;
    return true;
  }
  const Real beside = h / 4 < 2 * kBisectionWidth ? h / 4 : 2 * kBisectionWidth;
  const bool root = std::fabs(b.mid - near_x) <= beside;
  r = root ? RootRule::kBeside : RootRule::kFarther;
  return root;
}

}  // namespace

// --- The scan of one inequality -------------------------------------------------------
namespace {

// The grid x0..x1 in n steps into xs (n + 1 long). True when every step
// advances x, as it does unless the step is too small for the numbers.
bool FillGrid(Real x0, Real x1, int n, std::span<Real> xs) {
  bool advances = true;
  Real prev = xs[0] = formula::GridPoint(x0, x1, 0, n);
  for (int k = 1; k <= n; ++k) {
    const Real x = formula::GridPoint(x0, x1, k, n);
    advances = advances && x != prev;
    xs[static_cast<size_t>(k)] = prev = x;
  }
  return advances;
}

// What the walk needs of a sample y, in one byte: y defined, y inside the set
// (defined and on the asked side of a), y equal to a, and the sign class of
// y - a (plus 1) in the bits above.
constexpr unsigned kDefinedBit = 1, kInsideBit = 2, kEqualBit = 4, kClassShift = 3;
// Bit 4 * p + q set where the classes p and q (plus 1) of neighbouring samples
// make a sign change: both nonzero and different.
constexpr unsigned kSignChanges = [] {
  unsigned m = 0;
  for (unsigned p = 0; p < 4; ++p)
    for (unsigned q = 0; q < 4; ++q)
      if (p != 1 && q != 1 && p != q) m |= 1u << (4 * p + q);
  return m;
}();

[[gnu::noinline]] unsigned SampleBitsCompared(const Real& y, const Real& a, int sign) {
  const bool defined = Defined(y);
  const bool inside = defined && (sign == kSignGreater ? y > a : y < a);
  const auto c = static_cast<unsigned>(formula::SignClass(y - a) + 1);
  return (defined ? kDefinedBit : 0) | (inside ? kInsideBit : 0) | (y == a ? kEqualBit : 0) |
         c << kClassShift;
}

// Where long double is the x87 extended format, samples are compared with a
// as integers: loading an 80-bit number to compare it costs more than the rest
// of a step. Only plain numbers go that way: 0 and the normal numbers below
// 2^331 in size, whose order is that of their bits, and whose differences stay
// below UndefinedValue (2^332 < 1e100), so the comparisons give what they give
// in floating point. Any other number (undefined values, the subnormal ones
// and encodings no arithmetic makes) takes the comparisons of floating point.
constexpr bool kExtendedBits = formula::kX87Bits;
using OrderKey = __int128;

// v's place in the order of the plain numbers (0 for both zeros), or false.
[[gnu::always_inline]] inline bool PlainKey(const Real& v, OrderKey& key) {
  const formula::RealBits bits = formula::BitsOf(v);
  const uint64_t significand = bits.significand;
  const uint16_t top = bits.top;
  constexpr unsigned kLargestExponent = formula::kExponentBias + 330;  // below 2^331
  const unsigned exponent = top & 0x7FFFu;
  const bool normal = exponent - 1 < kLargestExponent && (significand >> 63) != 0;
  if (!normal && (exponent != 0 || significand != 0)) return false;
  const OrderKey size = static_cast<OrderKey>(exponent) << 64 | significand;
  key = (top & 0x8000u) ? -size : size;
  return true;
}

// The comparison value a, with its key when it is plain.
struct Comparison {
  Real a = 0;
  int sign = kSignLess;
  bool plain = false;
  OrderKey key = 0;
  Comparison(Real value, int s) : a(value), sign(s) {
    if constexpr (kExtendedBits) plain = PlainKey(a, key);
  }
};

// The bits of every sample, in one loop of its own (the comparison's fields
// copied out: the stores of bytes could otherwise change them).
[[gnu::noinline]] void ClassifySamples(std::span<const Real> ys, const Comparison& c,
                                       std::span<uint8_t> bits) {
  const Real a = c.a;
  const int sign = c.sign;
  const bool greater = sign == kSignGreater;
  const bool plain = c.plain;
  const OrderKey a_key = c.key;
  for (size_t k = 0; k < ys.size(); ++k) {
    unsigned b = 0;
    OrderKey key;
    if (kExtendedBits && plain && PlainKey(ys[k], key)) [[likely]] {
      const bool above = key > a_key, below = key < a_key;
      const unsigned cls = above ? 2 : below ? 0 : 1;
      b = kDefinedBit | ((greater ? above : below) ? kInsideBit : 0) |
          (above || below ? 0 : kEqualBit) | cls << kClassShift;
    } else {
      b = SampleBitsCompared(ys[k], a, sign);
    }
    bits[k] = static_cast<uint8_t>(b);
  }
}

// The sign change of f - a in the step [xp, x] (f there yp and y), bisected
// and reported. False when `stop` ended the bisection.
bool ReportSignChange(const RowFunction& f, Real a, Real xp, Real yp, Real x, Real y, Real h,
                      const StopPoll& stop, InequalityScan& scan, ScanSteps* method) {
  BisectionSteps record;
  const Bisection b = Bisect(f, a, xp, x, yp, stop, method ? &record : nullptr);
  if (b.stopped) return false;
  RootRule rule = RootRule::kNone;
  const bool root = IsRoot(b, a, xp, yp, x, y, h, &rule);
  scan.reports.push_back({root ? ScanReport::kRoot : ScanReport::kAsymptote, b.mid});
  if (method) {
    NoteReport(method, ReportOrigin::kSignChange, xp, x);
    ReportSteps& r = method->reports.back();
    r.f_lo = yp;
    r.f_hi = y;
    r.rule = rule;
    record.f_lo = yp;
    record.f_hi = y;
    r.bisections.push_back(std::move(record));
  }
  return true;
}

}  // namespace

InequalityScan ScanInequality(const RowFunction& f, Real a, int sign, Real x0, Real x1, int steps,
                              const StopPoll& stop, const ProgressReport& progress,
                              ScanSteps* method) {
  InequalityScan scan;
  if (method) *method = ScanSteps{};
  if (!(x0 < x1) || steps < 1) return scan;
  const size_t n = static_cast<size_t>(steps) + 1;
  std::vector<Real> xs(n), ys(n);
  const bool advances = FillGrid(x0, x1, steps, xs);
  f(xs, ys);
  scan.scanned = true;
  scan.first = xs.front();
  scan.last = xs.back();
  // The left ends of the steps inside go straight into place (copied as
  // bytes); the vector is cut to their count at the end.
  scan.inside.resize(xs.size());
  size_t inside = 0;
  const Real h = (x1 - x0) / steps;
  if (method) method->step = h;
  bool in_undefined_run = false;
  // Most steps only mark their left end, or not: each sample is looked at
  // once, and the values are read again only where something is reported.
  const Real* const x = xs.data();
  const Real* const y = ys.data();
  Real* const marks = scan.inside.data();
  const bool polls = static_cast<bool>(stop);
  std::vector<uint8_t> samples(n);
  ClassifySamples(ys, Comparison(a, sign), samples);
  for (size_t k = 1; k < n; ++k) {
    const unsigned bits_p = samples[k - 1], bits = samples[k];
    if (advances || x[k] != x[k - 1]) {  // else a step too small to advance x
      if (bits_p & kInsideBit) std::memcpy(marks + inside++, x + k - 1, sizeof(Real));
      const bool undefined = !(bits_p & bits & kDefinedBit);
      if (undefined || in_undefined_run)
        ReportUndefinedStep(undefined, in_undefined_run, scan, x[k - 1], x[k], method);
      if (bits_p & kEqualBit) {
        scan.reports.push_back({ScanReport::kRoot, x[k - 1]});
        NoteReport(method, ReportOrigin::kSampleEqual, x[k - 1], x[k]);
      }
      // A sign change between defined values: the boundary lies in the step.
      // (A step to an undefined value is the edge of the domain, reported above.)
      const unsigned classes = (bits_p >> kClassShift) << 2 | bits >> kClassShift;
      if (!undefined && (kSignChanges >> classes & 1) &&
          !ReportSignChange(f, a, x[k - 1], y[k - 1], x[k], y[k], h, stop, scan, method)) {
        scan.stopped = true;
        break;
      }
      if (polls && stop()) {
        scan.stopped = true;
        break;
      }
    }
    TellSteps(progress, k, steps);
  }
  scan.inside.resize(inside);
  return scan;
}

// --- The scan of the system -----------------------------------------------------------
InequalityScan ScanSystem(std::span<const RowFunction> functions, Real x0, Real x1, int steps,
                          const StopPoll& stop, const ProgressReport& progress, ScanSteps* method) {
  InequalityScan scan;
  if (method) *method = ScanSteps{};
  if (functions.empty() || !(x0 < x1) || steps < 1) return scan;
  if (method) method->step = (x1 - x0) / steps;
  const size_t n = functions.size();
  std::vector<std::vector<Real>> ys(n);
  std::vector<Real> xs;
  for (size_t i = 0; i < n; ++i) EvaluateRow(functions[i], x0, x1, steps, xs, ys[i]);
  scan.scanned = true;
  scan.first = xs.front();
  scan.last = xs.back();
  // Whether the system holds at sample k: every function defined and >= 0.
  auto holds = [&](size_t k) {
    for (size_t i = 0; i < n; ++i)
      if (!Defined(ys[i][k]) || ys[i][k] < 0) return false;
    return true;
  };
  auto all_defined = [&](size_t k) {
    for (size_t i = 0; i < n; ++i)
      if (!Defined(ys[i][k])) return false;
    return true;
  };
  bool in_undefined_run = false;
  bool in_prev = holds(0);
  for (size_t k = 1; k < xs.size(); ++k) {
    const Real x = xs[k - 1], xn = xs[k];
    const bool in_next = holds(k);
    if (x == xn) continue;
    if (in_prev) scan.inside.push_back(x);
    ReportUndefinedStep(!all_defined(k - 1) || !all_defined(k), in_undefined_run, scan, x, xn,
                        method);
    bool all_zero = true;
    for (size_t i = 0; i < n; ++i) all_zero = all_zero && ys[i][k - 1] == 0;
    if (all_zero) {
      scan.reports.push_back({ScanReport::kRoot, x});
      NoteReport(method, ReportOrigin::kAllZero, x, xn);
    }
    if (in_next != in_prev) {
      // Entering: where the last function becomes non-negative; leaving:
      // where the first one turns negative.
      Real w = in_next ? -formula::UndefinedValue : formula::UndefinedValue;
      bool found = false;
      std::vector<BisectionSteps> records;  // the method's, of the functions that gave w
      for (size_t i = 0; i < n; ++i) {
        const Real fa = ys[i][k - 1], fb = ys[i][k];
        const int ca = formula::SignClass(fa), cb = formula::SignClass(fb);
        if (!Defined(fa) || !Defined(fb) || ca == cb) continue;
        BisectionSteps record;
        record.function = static_cast<int>(i);
        record.f_lo = fa;
        record.f_hi = fb;
        // A function that is 0 at an end of the step changes sign there.
        if (ca == 0 || cb == 0) {
          const Real r = ca == 0 ? x : xn;
          if (in_next ? r > w : r < w) w = r;
          found = true;
          if (method) {
            record.zero_at_end = true;
            records.push_back(std::move(record));
          }
          continue;
        }
        const Bisection b = Bisect(functions[i], 0, x, xn, fa, stop, method ? &record : nullptr);
        if (b.stopped) {
          scan.stopped = true;
          return scan;
        }
        if (b.undefined_mid) {
          scan.reports.push_back({ScanReport::kAsymptote, b.mid});
          if (method) {
            NoteReport(method, ReportOrigin::kUndefinedMid, x, xn);
            method->reports.back().bisections.push_back(std::move(record));
          }
          continue;
        }
        if (in_next ? b.mid > w : b.mid < w) w = b.mid;
        found = true;
        if (method) records.push_back(std::move(record));
      }
      if (found) {
        scan.reports.push_back({ScanReport::kRoot, w});
        if (method) {
          NoteReport(method, ReportOrigin::kBoundary, x, xn);
          method->reports.back().entering = in_next;
          method->reports.back().bisections = std::move(records);
        }
      }
    }
    in_prev = in_next;
    if (Stopped(stop)) {
      scan.stopped = true;
      return scan;
    }
    TellSteps(progress, k, steps);
  }
  return scan;
}

// --- Drawing and the root box -----------------------------------------------------------
void ShowRootBox(Real x, bool with_line, const objects::GraphObject* object,
                 const ui::Method* method) {
  const platform::ScopedDrawState saved;
  if (with_line && object && object->Plotted) {
    objects::SetGraphViewPort();
    platform::SetSolidPen(14, platform::kCopyPut);
    const int c = objects::ScreenX(x);
    platform::Line(c, objects::ScreenY(object->PointY(x)), c, objects::ScreenY(0));
  }
  const int h = ui::CellHeight();
  ui::OpenWindow(400, 11 * h, 580, (method ? 16 : 15) * h, ui::Colours().ResultWindow,
                 ui::Msg(M::kRootTitle));
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizDir, 1);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  platform::SetColor(ui::Colours().WindowText);
  platform::OutTextXY(8, h, std::string(ui::Msg(M::kStripX)) + formula::FormatNumber(x));
  if (method) platform::OutTextXY(8, 2 * h, ui::MethodKeyLine());
  ui::WaitResultKey(method);
  ui::CloseWindow();
}

namespace {

// Esc or the right button ends a scan.
constexpr auto kPollStop = [] { return ui::PollKeyOrClick() == ui::kCharEsc; };

// The red circles on the x axis at the left ends of the steps in the set.
void MarkSolution(const InequalityScan& scan) {
  const platform::ScopedDrawState saved;
  objects::SetGraphViewPort();
  platform::SetSolidPen(4, platform::kCopyPut);
  const int row = objects::ScreenY(0);
  for (Real x : scan.inside) platform::Circle(objects::ScreenX(x), row, 2);
}

// Shows the reports in order, each offering the method window (opened on
// its own report) when the scan recorded its steps.
void ShowReports(const InequalityScan& scan, bool with_line, const objects::GraphObject* object,
                 const ScanSteps& steps, Real a, bool system, int help_context) {
  for (size_t k = 0; k < scan.reports.size(); ++k) {
    const ScanReport& r = scan.reports[k];
    const ui::Method method{[&, k] { return ScanLines(scan, steps, a, system, k); }, help_context};
    const ui::Method* offered = k < steps.reports.size() ? &method : nullptr;
    if (r.kind == ScanReport::kRoot)
      ShowRootBox(r.x, with_line, object, offered);
    else
      ui::MessageBox(ui::Msg(M::kAsymptote), offered ? ui::MethodKeyLine() : "", offered);
  }
}

}  // namespace

bool SolveInequality(Real a, int sign, objects::GraphObject& object) {
  const objects::Window& w = objects::Scale().window;
  const Real x0 = ui::MaxOf(w.MinX, object.DomainMin());
  const Real x1 = ui::MinOf(w.MaxX, object.DomainMax());
  std::vector<Real> scratch;
  auto f = [&object, &scratch](std::span<const Real> xs, std::span<Real> ys) {
    scratch.resize(xs.size());
    objects::EvaluatePoints(object, xs, scratch, ys);
  };
  ui::ProgressHint hint(ui::ProgressUnit::kShare);
  ScanSteps steps;
  const InequalityScan scan = ScanInequality(
      f, a, sign, x0, x1, objects::Scale().PlotPoints, kPollStop,
      [&hint](double done, double total) { hint.Report(done, total); }, &steps);
  hint.Finish();
  {
    const platform::ScopedDrawState saved;
    if (scan.scanned && object.Plotted) {
      objects::SetGraphViewPort();
      platform::SetSolidPen(14, platform::kCopyPut);
      const int row = objects::ScreenY(a);
      platform::Line(objects::ScreenX(scan.first), row, objects::ScreenX(scan.last), row);
    }
    MarkSolution(scan);
  }
  ShowReports(scan, true, &object, steps, a, false, ui::kHelpMethodInequality);
  return !scan.stopped;
}

void InitInequality() {
  g_inequality = InequalityState{};
}

void InequalityCommand() {
  objects::RefreshSelection();
  const objects::SelectionState& s = objects::Selection();
  std::array<ui::MenuItem, 2> items;
  items[0].text = std::string(ui::Msg(M::kSignLess));
  items[1].text = std::string(ui::Msg(M::kSignGreater));
  int choice = g_inequality.sign;
  const uint8_t key = ui::PopupMenu(260, 4 * ui::CellHeight() - 4, 88, 1, items.data(), choice);
  if (key != ui::kCharEnter && key != ui::kZoneMenu) return;
  g_inequality.sign = choice == kSignGreater ? kSignGreater : kSignLess;

  Real a = 0;
  bool ok = false;
  ui::OpenFormulaWindow(' ', ui::Msg(M::kFunctionValueTitle));
  ui::InputNumber(ui::Msg(M::kLabelComparison), a, ok);
  ui::CloseWindow();
  if (!ok) return;

  // The list first: the scans show boxes, which do not change the slots.
  std::vector<int> list;
  for (int i = 1; i <= s.MarkedCount; ++i) list.push_back(s.MarkedList[static_cast<size_t>(i)]);
  for (int n : list) {
    objects::GraphObject* o = objects::SlotObject(n);
    if (o && o->IsFunctionOfX()) SolveInequality(a, g_inequality.sign, *o);
  }
}

void SystemInequalityCommand() {
  std::vector<objects::GraphObject*> list;
  for (int n = 1; n <= 5; ++n) {
    objects::GraphObject* o = objects::SlotObject(n);
    if (o && o->Marked && o->KindCode() == objects::kKindExplicit && o->Plotted) list.push_back(o);
  }
  if (list.empty()) return;
  const objects::Window& w = objects::Scale().window;
  Real lo = w.MinX, hi = w.MaxX;
  for (const objects::GraphObject* o : list) {
    lo = ui::MaxOf(lo, o->DomainMin());
    hi = ui::MinOf(hi, o->DomainMax());
  }
  std::vector<Real> scratch;
  std::vector<std::function<void(std::span<const Real>, std::span<Real>)>> bodies;
  std::vector<RowFunction> functions;
  bodies.reserve(list.size());
  for (objects::GraphObject* o : list)
    bodies.push_back([o, &scratch](std::span<const Real> xs, std::span<Real> ys) {
      scratch.resize(xs.size());
      objects::EvaluatePoints(*o, xs, scratch, ys);
    });
  for (const auto& b : bodies) functions.emplace_back(b);
  ui::ProgressHint hint(ui::ProgressUnit::kShare);
  ScanSteps steps;
  const InequalityScan scan = ScanSystem(
      functions, lo, hi, objects::Scale().PlotPoints, kPollStop,
      [&hint](double done, double total) { hint.Report(done, total); }, &steps);
  hint.Finish();
  MarkSolution(scan);
  ShowReports(scan, false, nullptr, steps, 0, true, ui::kHelpMethodSystem);
}

}  // namespace analysis
