// Index: relation state; the region scan; shading; the area count; the
// area-by-points command.
#include "analysis/regions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "formula/evaluator.h"
#include "formula/format_number.h"
#include "formula/grid_point.h"
#include "formula/real_bits.h"
#include "formula/workers.h"
#include "objects/graph_cursor.h"
#include "objects/kinds.h"
#include "objects/relation.h"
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

constexpr int kCell = 10;  // pixels of a coarse cell
constexpr int kFinePointsPerPoll = 64;

}  // namespace

namespace {

constexpr bool kExtendedBits = formula::kX87Bits;
using formula::RealBits;
constexpr RealBits kLimitBits = formula::UndefinedBits();

// A point's code for one relation: bit 1 set where the value is undefined
// (|v| >= UndefinedValue, infinities and NaN), else bit 0 set where it is not
// below 0; so 1 is kStateInside, 0 kStateOutside, and 2 or 3 undefined.
constexpr uint8_t kCodeUndefined = 0x02;

// The code from the bits: comparisons of 80-bit numbers cost more than the
// rest of the region scan together. Without branches: the signs of
// neighbouring points differ at every edge.
[[maybe_unused]] inline uint8_t CodeFromBits(const RealBits& b, const RealBits& limit) {
  using Wide = unsigned __int128;
  const unsigned exponent = b.top & 0x7FFFu;
  const bool undefined = (Wide{exponent} << 64 | b.significand) >=
                         (Wide{limit.top & 0x7FFFu} << 64 | limit.significand);
  // Below 0: the sign set and anything but -0, in the bits' order.
  const bool below = (Wide{b.top} << 64 | b.significand) > (Wide{0x8000u} << 64);
  return static_cast<uint8_t>((unsigned{undefined} << 1) | unsigned{!below});
}

// The same, from the sign alone when the exponent is that of a normal value
// below the limit (nearly every value a scan meets, though not 0); from the
// full comparison otherwise. The branch follows the exponent, which changes
// little from point to point, not the sign.
inline uint8_t CodeOf(const Real& v, const RealBits& limit) {
  if constexpr (kExtendedBits) {
    const uint16_t top = formula::TopOf(v);
    const unsigned exponent = top & 0x7FFFu;
    if (exponent - 1u < (limit.top & 0x7FFFu) - 1u) [[likely]]
      return static_cast<uint8_t>((top >> 15) ^ 1u);
    return CodeFromBits(formula::BitsOf(v), limit);
  } else {
    if (!(std::fabs(v) < formula::UndefinedValue)) return kCodeUndefined;
    return v < 0 ? kStateOutside : kStateInside;
  }
}

// The codes of n values into out: sixteen at a time from their sign and
// exponent words where all sixteen are normal values below the limit, the
// rest one by one, each code the same as CodeOf's.
void CodesOf(const Real* v, size_t n, uint8_t* out, const RealBits& limit) {
  size_t m = 0;
#if defined(__SSE2__)
  if constexpr (kExtendedBits && sizeof(Real) == 16) {
    const __m128i exponent_mask = _mm_set1_epi16(0x7FFF);
    const __m128i one = _mm_set1_epi16(1);
    // Exponent e in 1 .. limit's - 1 (a normal value below the limit): e - 1
    // below limit's - 1 as unsigned numbers, so with 0x8000 taken off both
    // as signed ones.
    const __m128i bias = _mm_set1_epi16(static_cast<int16_t>(0x8001));
    const __m128i below_limit =
        _mm_set1_epi16(static_cast<int16_t>((limit.top & 0x7FFF) - 1 - 0x8000));
    // Word 4 of each of eight values (its sign and exponent), in order.
    auto tops = [](const Real* p) {
      __m128i w[8];
      for (int i = 0; i < 8; ++i) w[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      const __m128i w01 = _mm_unpackhi_epi16(w[0], w[1]), w23 = _mm_unpackhi_epi16(w[2], w[3]);
      const __m128i w45 = _mm_unpackhi_epi16(w[4], w[5]), w67 = _mm_unpackhi_epi16(w[6], w[7]);
      return _mm_unpacklo_epi64(_mm_unpacklo_epi32(w01, w23), _mm_unpacklo_epi32(w45, w67));
    };
    auto normal = [&](__m128i top) {
      return _mm_cmplt_epi16(_mm_sub_epi16(_mm_and_si128(top, exponent_mask), bias), below_limit);
    };
    for (; m + 16 <= n; m += 16) {
      const __m128i top0 = tops(v + m), top1 = tops(v + m + 8);
      if (_mm_movemask_epi8(_mm_and_si128(normal(top0), normal(top1))) != 0xFFFF) {
        for (size_t i = m; i < m + 16; ++i) out[i] = CodeOf(v[i], limit);
        continue;
      }
      const __m128i codes0 = _mm_xor_si128(_mm_srli_epi16(top0, 15), one);
      const __m128i codes1 = _mm_xor_si128(_mm_srli_epi16(top1, 15), one);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + m), _mm_packus_epi16(codes0, codes1));
    }
  }
#endif
  for (; m < n; ++m) out[m] = CodeOf(v[m], limit);
}

}  // namespace

int ValueState(Real v) {
  const uint8_t code = CodeOf(v, kLimitBits);
  return code & kCodeUndefined ? kStateUndefined : code;
}

int RelationState(std::span<const FormulaCode* const> relations, Real x, Real y) {
  int state = kStateInside;
  for (const FormulaCode* g : relations) {
    const int s = ValueState(formula::EvaluateFormula(x, y, *g));
    if (s != kStateInside) state = s;
  }
  return state;
}

// --- The region scan --------------------------------------------------------------------
//
// The scan works on the grid points it can reach with the fine step p: point
// (k, t) is grid point (k p, t p), and a cell spans q = 10 / p steps. A band
// of cells needs the rows t0 .. t0 + q + 1; which points of them are known
// follows from the band's and the band above's active cells, and those from
// the cells' corners alone. So every corner is computed first; then, a few
// bands at a time, the points those bands still need are planned as whole
// runs of a row (the coarse rows' runs from the x values between the cells)
// and computed as one job (formula/workers.h) while the calling thread dots
// the bands in order, each once its runs are done. The states are kept in a
// ring of rows as wide as the rectangle, enough for the bands of one job, so
// memory grows with the width only.
namespace {

// kShaded is added to a dotted point of a band's last row, which is the next
// band's first (cells of a band share their edge points too: an edge point
// of two cells of a run is dotted by the first).
constexpr uint8_t kShaded = 0x40;

// The bands whose points one job computes.
constexpr int kBandsPerJob = 8;

// A dot goes where column + row is a multiple of 5.
int Mod5(int v) {
  return (v % 5 + 5) % 5;
}

// Inclusive ranges of points of a row, or of cells.
struct Run {
  int from = 0, to = 0;
};

// The runs of `a` outside every run of `b` (both ascending and disjoint).
void Subtract(const std::vector<Run>& a, const std::vector<Run>& b, std::vector<Run>& out) {
  out.clear();
  size_t k = 0;
  for (const Run& r : a) {
    int from = r.from;
    while (k < b.size() && b[k].to < from) ++k;
    for (size_t m = k; m < b.size() && b[m].from <= r.to && from <= r.to; ++m) {
      if (b[m].from > from) out.push_back({from, b[m].from - 1});
      from = std::max(from, b[m].to + 1);
    }
    if (from <= r.to) out.push_back({from, r.to});
  }
}

// The points of one batch of evaluations (every relation once at each):
// corners from .. to of row t (as cell indices), points from .. to of row t,
// or the points from .. to of row t that are not corners of cells. At most
// kMostBatch points, so that a batch needs no room but its own.
enum class BatchKind : uint8_t { kCorners, kPoints, kBetween };
struct Batch {
  int t = 0;
  BatchKind kind = BatchKind::kPoints;
  int from = 0, to = 0;
};
constexpr int kMostBatch = 256;

// The states of the scan's grid points (index 0 at xlo and at yhi): the
// corners of every row of cells, and a ring of rows of all points.
class StateGrid {
 public:
  StateGrid(std::span<const FormulaCode* const> relations, const RegionRect& rect, int nx, int ny,
            int p, int cells, int bands)
      : relations_(relations),
        q_(kCell / p),
        cells_(cells),
        width_(cells * q_ + 2),
        ring_(kBandsPerJob * q_ + 2),
        bytes_(static_cast<size_t>(width_) * static_cast<size_t>(ring_)),
        corners_(static_cast<size_t>(bands + 1) * static_cast<size_t>(cells + 1)),
        xs_(static_cast<size_t>(width_)),
        ys_(static_cast<size_t>(bands * q_ + 2)),
        corner_x_(static_cast<size_t>(cells) + 1),
        inner_x_(static_cast<size_t>(cells) * static_cast<size_t>(q_ - 1) + 1) {
    for (int k = 0; k < width_; ++k)
      xs_[static_cast<size_t>(k)] = formula::GridPoint(rect.xlo, rect.xhi, k * p, nx);
    for (size_t t = 0; t < ys_.size(); ++t)
      ys_[t] = formula::GridPoint(rect.yhi, rect.ylo, static_cast<int>(t) * p, ny);
    size_t m = 0;
    for (int k = 0; k < width_; ++k) {
      if (k % q_ == 0) {
        if (k / q_ <= cells) corner_x_[static_cast<size_t>(k / q_)] = xs_[static_cast<size_t>(k)];
      } else if (m < inner_x_.size()) {
        inner_x_[m++] = xs_[static_cast<size_t>(k)];
      }
    }
  }

  int Width() const { return width_; }
  uint8_t* Row(int t) {
    return bytes_.data() + static_cast<size_t>(t % ring_) * static_cast<size_t>(width_);
  }
  // The states of the corners of the cells in row t (a multiple of q).
  const uint8_t* Corners(int t) const {
    return corners_.data() + static_cast<size_t>(t / q_) * static_cast<size_t>(cells_ + 1);
  }
  // Puts them into their places in the ring's row t.
  void PlaceCorners(int t) {
    const uint8_t* s = Corners(t);
    uint8_t* row = Row(t);
    for (int c = 0; c <= cells_; ++c) row[c * q_] = s[c];
  }
  Real X(int k) const { return xs_[static_cast<size_t>(k)]; }
  Real Y(int t) const { return ys_[static_cast<size_t>(t)]; }

  // The batches of the corners of the cells in row t.
  void AddCorners(int t, std::vector<Batch>& out) const {
    for (int c = 0; c <= cells_; c += kMostBatch)
      out.push_back({t, BatchKind::kCorners, c, std::min(c + kMostBatch - 1, cells_)});
  }
  // The batches of the points of r in row t.
  static void AddPoints(int t, const Run& r, std::vector<Batch>& out) {
    for (int k = r.from; k <= r.to; k += kMostBatch)
      out.push_back({t, BatchKind::kPoints, k, std::min(k + kMostBatch - 1, r.to)});
  }
  // The batches of the points of r in row t that are not corners of cells.
  void AddBetween(int t, const Run& r, std::vector<Batch>& out) const {
    for (int k = r.from; k <= r.to; k += kMostBatch) {
      int from = k, to = std::min(k + kMostBatch - 1, r.to);
      from += from % q_ == 0;
      to -= to % q_ == 0;
      if (from <= to) out.push_back({t, BatchKind::kBetween, from, to});
    }
  }

  // The states of a batch's points into the grid. Writes nothing else (it
  // runs on any thread, beside other batches of other points).
  void Compute(const Batch& b) {
    switch (b.kind) {
      case BatchKind::kPoints:
        States(b.t, xs_.data() + b.from, Count(b), Row(b.t) + b.from);
        break;
      case BatchKind::kCorners:
        States(b.t, corner_x_.data() + b.from, Count(b),
               corners_.data() + static_cast<size_t>(b.t / q_) * static_cast<size_t>(cells_ + 1) +
                   b.from);
        break;
      case BatchKind::kBetween: {
        uint8_t s[kMostBatch];
        States(b.t, inner_x_.data() + Inner(b.from), Count(b), s);
        uint8_t* row = Row(b.t);
        const uint8_t* from = s;
        int phase = b.from % q_;
        for (int k = b.from; k <= b.to; ++k) {
          if (phase != 0) row[k] = *from++;
          phase = phase + 1 == q_ ? 0 : phase + 1;
        }
        break;
      }
    }
  }

  // The points a batch evaluates every relation at.
  RegionBatch Points(const Batch& b) const {
    const Real* x = b.kind == BatchKind::kPoints    ? xs_.data() + b.from
                    : b.kind == BatchKind::kCorners ? corner_x_.data() + b.from
                                                    : inner_x_.data() + Inner(b.from);
    return {Y(b.t), std::vector<Real>(x, x + Count(b))};
  }

 private:
  size_t Inner(int k) const { return static_cast<size_t>(k / q_ * (q_ - 1) + k % q_ - 1); }
  size_t Count(const Batch& b) const {
    if (b.kind != BatchKind::kBetween) return static_cast<size_t>(b.to - b.from + 1);
    return Inner(b.to) - Inner(b.from) + 1;
  }

  // Every relation at the n points (x[m], Y(t)) in one call each; their
  // states into `out`. In list order: every negative relation sets 0, every
  // undefined one 2.
  void States(int t, const Real* x, size_t n, uint8_t* out) const {
    const Real y = Y(t);
    Real v[kMostBatch];
    const std::span<Real> values(v, n);
    const RealBits limit = kLimitBits;
    bool first = true;
    for (const FormulaCode* g : relations_) {
      formula::EvaluateFormula(std::span<const Real>(x, n), y, *g, values);
      if (first) {
        CodesOf(v, n, out, limit);
      } else {
        uint8_t codes[kMostBatch];
        CodesOf(v, n, codes, limit);
        for (size_t m = 0; m < n; ++m) {
          const uint8_t c = codes[m];
          const uint8_t keep = static_cast<uint8_t>(-static_cast<int>(c == kStateInside));
          out[m] = static_cast<uint8_t>((out[m] & keep) | (c & ~keep));
        }
      }
      first = false;
    }
  }

  std::span<const FormulaCode* const> relations_;
  int q_, cells_, width_, ring_;
  std::vector<uint8_t> bytes_, corners_;
  std::vector<Real> xs_, ys_, corner_x_, inner_x_;
};

}  // namespace

RegionShading ScanRegion(std::span<const FormulaCode* const> relations, const RegionRect& rect,
                         const objects::Window& window, int W, int H, int fine,
                         const objects::StopPoll& stop, bool keep_batches,
                         const objects::ProgressReport& progress) {
  RegionShading out;
  if (relations.empty() || !(rect.xlo < rect.xhi) || !(rect.ylo < rect.yhi)) return out;
  const int nx =
      std::abs(objects::ScreenX(window, W, rect.xhi) - objects::ScreenX(window, W, rect.xlo));
  const int ny =
      std::abs(objects::ScreenY(window, H, rect.yhi) - objects::ScreenY(window, H, rect.ylo));
  if (nx < 1 || ny < 1) return out;  // narrower than a pixel
  const int p = fine == 2 ? 2 : 1, q = kCell / p;

  // Cells start at every tenth grid point up to nx and ny; a cell's fine
  // points reach one step beyond its far edges. Bands start at rows 0, q, ...
  const int cells = nx / kCell + 1;
  const int bands = ny / p / q + 1;
  StateGrid grid(relations, rect, nx, ny, p, cells, bands);
  const objects::PixelMapper mapper(window, W, H);
  const int width = grid.Width();

  // Each point's pixel column, and for each class of columns (mod 5) 0xFF
  // at the points in it.
  std::vector<int> column_of(static_cast<size_t>(width));
  std::array<std::vector<uint8_t>, 5> dot_mask;
  for (std::vector<uint8_t>& m : dot_mask) m.assign(static_cast<size_t>(width), 0);
  for (int k = 0; k < width; ++k) {
    column_of[static_cast<size_t>(k)] = mapper.X(grid.X(k));
    dot_mask[static_cast<size_t>(Mod5(column_of[static_cast<size_t>(k)]))][static_cast<size_t>(k)] =
        0xFF;
  }

  // Every corner, a row of cells' corners at a time.
  std::vector<Batch> batches;
  for (int b = 0; b <= bands; ++b) grid.AddCorners(b * q, batches);
  auto compute = [&grid, &batches](size_t i) { grid.Compute(batches[i]); };
  {
    formula::PointJob corners(batches.size(), compute);
    corners.WaitAll();
  }
  if (keep_batches)
    for (const Batch& b : batches) out.batches.push_back(grid.Points(b));
  grid.PlaceCorners(0);

  int polls = 0;
  auto stopped = [&] {
    if (stop && stop()) out.stopped = true;
    return out.stopped;
  };
  // Each band's runs of cells with a corner in the set, and the band above's;
  // the points of a fine row they need (reaching one step beyond the cells),
  // of the row below the band (as far as the cells' s3 points reach).
  auto inside = [](const uint8_t* row, int c) { return (row[c] & 0x03) == kStateInside; };
  std::vector<Run> active, above, need, need_below, above_need, above_below, left;
  auto points_of = [q](const std::vector<Run>& cell_runs, int reach, std::vector<Run>& points) {
    points.clear();
    for (const Run& r : cell_runs) points.push_back({r.from * q, r.to * q + reach});
  };
  std::vector<Run> band_runs;  // the active runs of the bands of a job
  std::array<size_t, kBandsPerJob> runs_end{}, batches_end{};
  std::array<uint8_t*, kCell + 2> band_row{};
  std::array<int, kCell + 1> row_of{};
  std::array<const uint8_t*, kCell + 1> masks_of{};
  const int last_k = (nx - p + 1) / p;  // only points of the common rectangle are shaded
  const int last_t = (ny - p + 1) / p;
  const size_t words = static_cast<size_t>(width) / 64 + 2;
  std::vector<uint64_t> dot_bits(static_cast<size_t>(kCell + 1) * words);
  // Room for one point in five of every row and one more (a hint: more only
  // grows the list).
  out.pixels.reserve(static_cast<size_t>((last_k + 1) / 5 + 2) * static_cast<size_t>(last_t + 1));
  for (int b0 = 0; b0 < bands; b0 += kBandsPerJob) {
    const int b1 = std::min(b0 + kBandsPerJob, bands);
    batches.clear();
    band_runs.clear();
    for (int b = b0; b < b1; ++b) {
      const int t0 = b * q;
      grid.PlaceCorners(t0 + q);
      const uint8_t *top = grid.Corners(t0), *bottom = grid.Corners(t0 + q);
      std::swap(above, active);
      std::swap(above_need, need);
      std::swap(above_below, need_below);
      active.clear();
      for (int c = 0; c < cells; ++c) {
        if (!(inside(top, c) || inside(top, c + 1) || inside(bottom, c) || inside(bottom, c + 1)))
          continue;
        if (!active.empty() && active.back().to == c - 1)
          active.back().to = c;
        else
          active.push_back({c, c});
      }
      points_of(active, q + 1, need);
      points_of(active, q, need_below);
      // Rows t0 and t0 + 1 are the band above's last two; its cells computed
      // some of their points.
      Subtract(need, above_need, left);
      for (const Run& r : left) grid.AddBetween(t0, r, batches);
      Subtract(need, above_below, left);
      for (const Run& r : left) StateGrid::AddPoints(t0 + 1, r, batches);
      for (int t = t0 + 2; t < t0 + q; ++t)
        for (const Run& r : need) StateGrid::AddPoints(t, r, batches);
      for (const Run& r : need) grid.AddBetween(t0 + q, r, batches);
      for (const Run& r : need_below) StateGrid::AddPoints(t0 + q + 1, r, batches);
      band_runs.insert(band_runs.end(), active.begin(), active.end());
      runs_end[static_cast<size_t>(b - b0)] = band_runs.size();
      batches_end[static_cast<size_t>(b - b0)] = batches.size();
    }
    if (keep_batches)
      for (const Batch& b : batches) out.batches.push_back(grid.Points(b));
    formula::PointJob points(batches.size(), compute);

    size_t waited = 0;
    for (int b = b0; b < b1; ++b) {
      const int t0 = b * q;
      const size_t i = static_cast<size_t>(b - b0);
      for (; waited < batches_end[i]; ++waited) points.Wait(waited);
      const Run* runs = band_runs.data() + (i == 0 ? 0 : runs_end[i - 1]);
      const Run* runs_stop = band_runs.data() + runs_end[i];
      if (runs == runs_stop) {
        // No cell of the band has a corner in the set: nothing to dot, but
        // Esc is still asked after every cell.
        for (int c = 0; c < cells; ++c)
          if (stopped()) return out;
        if (progress) progress(std::min((t0 + q) * p, ny), ny);
        continue;
      }

      // The band's fine rows: their places in the ring, pixel rows and dot columns.
      const int t_end = std::min(t0 + q, last_t);
      for (int t = t0; t <= t0 + q + 1; ++t) band_row[static_cast<size_t>(t - t0)] = grid.Row(t);
      for (int t = t0; t <= t_end; ++t) {
        const int r = mapper.Y(grid.Y(t));
        row_of[static_cast<size_t>(t - t0)] = r;
        masks_of[static_cast<size_t>(t - t0)] =
            dot_mask[static_cast<size_t>((5 - Mod5(r)) % 5)].data();
      }
      // The dots of the band's rows, one bit per point: in the set, not
      // looked at yet, and both neighbours defined. A point on the edge of
      // two cells of a run is the first one's.
      for (int u = 0; u <= t_end - t0; ++u) {
        uint64_t* bits = dot_bits.data() + static_cast<size_t>(u) * words;
        std::fill(bits, bits + words, uint64_t{0});
        uint8_t* row = band_row[static_cast<size_t>(u)];
        const uint8_t* below = band_row[static_cast<size_t>(u) + 1];
        const uint8_t* dots = masks_of[static_cast<size_t>(u)];
        // Only the band's last row is looked at again (as the next band's first).
        const bool mark = u == q;
        for (const Run* run = runs; run < runs_stop; ++run) {
          const int k_end = std::min(run->to * q + q, last_k);
          int k = run->from * q;
#if defined(__SSE2__)
          // Sixteen points at a time, reading no byte beyond the run's points
          // (other threads may be computing the bytes beside them).
          const __m128i inside = _mm_set1_epi8(kStateInside);
          const __m128i undefined = _mm_set1_epi8(kCodeUndefined);
          const __m128i zero = _mm_setzero_si128();
          for (; k + 15 <= k_end; k += 16) {
            const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + k));
            const __m128i right = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + k + 1));
            const __m128i down = _mm_loadu_si128(reinterpret_cast<const __m128i*>(below + k));
            const __m128i dot = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dots + k));
            const __m128i defined =
                _mm_cmpeq_epi8(_mm_and_si128(_mm_or_si128(right, down), undefined), zero);
            const __m128i take =
                _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(here, inside), defined), dot);
            const uint64_t found = static_cast<uint32_t>(_mm_movemask_epi8(take));
            if (!found) continue;
            const int shift = k & 63;
            bits[k >> 6] |= found << shift;
            if (shift > 48) bits[(k >> 6) + 1] |= found >> (64 - shift);
            if (mark)
              for (uint64_t f = found; f; f &= f - 1) row[k + std::countr_zero(f)] |= kShaded;
          }
#endif
          for (; k <= k_end; ++k) {
            const unsigned take = unsigned{dots[k] != 0} & unsigned{row[k] == kStateInside} &
                                  unsigned{((row[k + 1] | below[k]) & kCodeUndefined) == 0};
            bits[k >> 6] |= uint64_t{take} << (k & 63);
            if (mark) row[k] = static_cast<uint8_t>(row[k] | (take * kShaded));
          }
        }
      }
      // Dotted cell by cell, each cell's rows in order.
      const Run* next_run = runs;
      for (int c = 0; c < cells; ++c) {
        while (next_run < runs_stop && next_run->to < c) ++next_run;
        if (next_run < runs_stop && next_run->from <= c) {
          const int k_first = c * q + (c != next_run->from);
          const int k_last = std::min(c * q + q, last_k);
          const int shift = k_first & 63;
          const size_t word = static_cast<size_t>(k_first >> 6);
          const uint64_t mask = k_first <= k_last ? (uint64_t{1} << (k_last - k_first + 1)) - 1 : 0;
          for (int u = 0; u <= t_end - t0; ++u) {
            const uint64_t* bits = dot_bits.data() + static_cast<size_t>(u) * words + word;
            uint64_t chunk = ((bits[0] >> shift) | ((bits[1] << 1) << (63 - shift))) & mask;
            if (chunk) {
              const int r = row_of[static_cast<size_t>(u)];
              do {
                const int column =
                    column_of[static_cast<size_t>(k_first + std::countr_zero(chunk))];
                out.pixels.push_back(p == 1 ? RegionPixel{column, r}
                                            : RegionPixel{column + 1, r + 1});
                chunk &= chunk - 1;
              } while (chunk);
            }
            polls += q + 1;
            if (polls >= kFinePointsPerPoll) {
              polls = 0;
              if (stopped()) return out;
            }
          }
        }
        if (stopped()) return out;
      }
      if (progress) progress(std::min((t0 + q) * p, ny), ny);
    }
  }
  return out;
}

bool ShadeRegion(std::span<const FormulaCode* const> relations, const RegionRect& rect) {
  objects::SetGraphViewPort();
  const objects::ScaleState& s = objects::Scale();
  auto poll = [] { return ui::PollKeyOrClick() == ui::kCharEsc; };
  ui::ProgressHint hint(ui::ProgressUnit::kRows);
  auto progress = [&hint](double done, double total) { hint.Report(done, total); };
  const RegionShading shading = ScanRegion(relations, rect, s.window, s.W, s.H,
                                           s.PlotPoints >= 100 ? 1 : 2, poll, false, progress);
  hint.Finish();
  const int colour = ui::Colours().EditFrame;
  for (const RegionPixel& px : shading.pixels) platform::PutPixel(px.column, px.row, colour);
  return !shading.stopped;
}

void RelationSystemCommand() {
  std::vector<const objects::Relation*> list;
  for (int n = 1; n <= 5; ++n) {
    const auto* r = dynamic_cast<const objects::Relation*>(objects::SlotObject(n));
    if (r && r->Marked && r->KindCode() == objects::kKindRelation && r->Plotted) list.push_back(r);
  }
  if (list.empty()) return;
  ui::ShowHint(ui::Msg(M::kCounting));
  const objects::Window& w = objects::Scale().window;
  RegionRect rect{w.MinX, w.MaxX, w.MinY, w.MaxY};
  std::vector<const FormulaCode*> formulas;
  for (const objects::Relation* r : list) {
    rect.xlo = ui::MaxOf(rect.xlo, r->DomainMin());
    rect.xhi = ui::MinOf(rect.xhi, r->DomainMax());
    rect.ylo = ui::MaxOf(rect.ylo, r->DomainMinY());
    rect.yhi = ui::MinOf(rect.yhi, r->DomainMaxY());
    formulas.push_back(&r->Formula);
  }
  const platform::ScopedDrawState saved;
  ShadeRegion(formulas, rect);
}

// --- The area count ------------------------------------------------------------------------
Real CountArea(const PixelMap& map, int c0, int c1, int r_top, int r_bottom,
               const FormulaCode* weight, Real x_start, Real y_start, Real sx, Real sy) {
  auto colour = [&](int c, int r) {
    // Outside the rectangle nothing is filled (an axis or an earlier fill there does not count).
    return c < c0 || c > c1 ? -1 : map.At(c, r);
  };
  // The filled pixels of row r, in order.
  auto filled = [&](int r, auto&& take) {
    int previous = colour(c0 - 1, r);
    for (int c = c0; c <= c1; ++c) {
      const int here = colour(c, r);
      if (here == kAreaFill ||
          (here == kAreaBoundary && (previous == kAreaFill || colour(c + 1, r) == kAreaFill)))
        take(c);
      previous = here;
    }
  };
  Real sum = 0;
  if (!weight) {
    for (int r = r_top; r <= r_bottom; ++r) filled(r, [&sum](int) { sum += 1; });
    return sum;
  }
  if (r_bottom < r_top) return sum;
  // The weights of each row's filled pixels in one call, a row per item;
  // the sum on this thread, pixel by pixel in order.
  std::vector<std::vector<Real>> weights(static_cast<size_t>(r_bottom - r_top) + 1);
  auto row = [&](size_t i) {
    const int r = r_top + static_cast<int>(i);
    std::vector<Real>& w = weights[i];
    filled(r, [&](int c) { w.push_back(x_start + (c - c0) * sx); });
    formula::EvaluateFormula(w, y_start - (r - r_top) * sy, *weight, w);
  };
  formula::PointJob job(weights.size(), row);
  for (size_t i = 0; i < weights.size(); ++i) {
    job.Wait(i);
    for (Real w : weights[i])
      if (std::fabs(w) < formula::UndefinedValue) sum += w;
  }
  return sum;
}

// --- Area by points ----------------------------------------------------------------------------
namespace {

PixelMap ReadGraphArea() {
  const objects::ScaleState& s = objects::Scale();
  PixelMap map;
  map.width = s.W + 1;
  map.height = s.H + 1;
  map.pixels.resize(static_cast<size_t>(map.width) * static_cast<size_t>(map.height));
  for (int r = 0; r < map.height; ++r)
    for (int c = 0; c < map.width; ++c)
      map.pixels[static_cast<size_t>(r) * static_cast<size_t>(map.width) + static_cast<size_t>(c)] =
          static_cast<uint8_t>(platform::GetPixel(c, r));
  return map;
}

// The weight formula in x and y, "1" proposed; false on Esc.
bool AskWeight(FormulaCode& weight) {
  const std::string key = ui::SetSecondKey("Y");
  ui::OpenFormulaWindow('X', ui::Msg(M::kWeightTitle));
  formula::SetFormulaText(weight, "1");
  uint8_t k = 0;
  bool ok = false;
  ui::EditFormula(ui::Msg(M::kLabelWeight), weight, false, k, ok);
  ui::CloseWindow();
  ui::SetSecondKey(key);
  return ok;
}

}  // namespace

void AreaByPointsCommand() {
  objects::SetGraphViewPort();
  const objects::ScaleState& s = objects::Scale();
  const objects::Window& w = s.window;
  const Real pixel_area = std::fabs(w.MaxY - w.MinY) * std::fabs(w.MaxX - w.MinX) / (s.W * s.H);
  if (pixel_area == 0) return;
  const Real sx = std::fabs(w.MaxX - w.MinX) / (s.W + 1),
             sy = std::fabs(w.MaxY - w.MinY) / (s.H + 1);

  objects::Window rect;
  bool cancelled = false;
  objects::PickRectangle(rect, cancelled);
  if (cancelled || !(rect.MinX < rect.MaxX) || !(rect.MinY < rect.MaxY)) return;

  objects::SetGraphViewPort();
  const int c0 = objects::ScreenX(rect.MinX), c1 = objects::ScreenX(rect.MaxX);
  const int r_top = objects::ScreenY(rect.MaxY), r_bottom = objects::ScreenY(rect.MinY);
  {
    const platform::ScopedDrawState saved;
    platform::SetSolidPen(kAreaBoundary, platform::kCopyPut);
    platform::Rectangle(c0, r_top, c1, r_bottom);
    // Curves, axes and texts inside become the boundaries of the regions.
    const int back = ui::Colours().GraphBack;
    for (int r = r_top; r <= r_bottom; ++r)
      for (int c = c0; c <= c1; ++c)
        if (platform::GetPixel(c, r) != back) platform::PutPixel(c, r, kAreaBoundary);

    ui::ShowHint(ui::Msg(M::kFillHint));
    int column = c0, row = r_top;
    for (;;) {
      uint8_t key = 0;
      objects::GraphCursor(column, row, ui::PointPickStops(), ui::kHelpAreaByPoints, key, false);
      const bool inside = column >= c0 && column <= c1 && row >= r_top && row <= r_bottom;
      if (inside) {
        objects::SetGraphViewPort();
        platform::SetFillStyle(platform::kSolidFill, kAreaFill);
        platform::FloodFill(column, row, kAreaBoundary);
      }
      if (!inside || key == ui::kStopEsc) break;
    }
  }

  FormulaCode weight;
  if (!AskWeight(weight)) return;
  ui::ShowHint(ui::Msg(M::kCounting));
  objects::SetGraphViewPort();
  const PixelMap map = ReadGraphArea();
  const bool unit = weight.Text().View() == "1";
  const Real sum = CountArea(map, c0, c1, r_top, r_bottom, unit ? nullptr : &weight, rect.MinX,
                             rect.MaxY, sx, sy);

  const int h = ui::CellHeight();
  const platform::ScopedDrawState before;
  ui::OpenWindow(440, 14 * h, 610, 18 * h, ui::Colours().ResultWindow, ui::Msg(M::kAreaTitle));
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizDir, 1);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  platform::SetColor(ui::Colours().WindowText);
  platform::OutTextXY(
      8, h, std::string(ui::Msg(M::kLabelArea)) + formula::FormatNumber(sum * pixel_area));
  ui::WaitEnterOrEsc();
  ui::CloseWindow();
}

}  // namespace analysis
