#include "objects/plot_relation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "formula/evaluator.h"
#include "formula/grid_point.h"
#include "formula/real_bits.h"
#include "formula/workers.h"
#include "objects/slots.h"
#include "platform/graphics.h"
#include "ui/input.h"
#include "ui/progress.h"

namespace objects {

RelationPlan PlanRelation(const RelationDomain& d, const Window& w, int W, int H, int N) {
  RelationPlan p;
  p.m = N < 100 ? 2 : 1;
  p.xa = w.MinX > d.MinX ? w.MinX : d.MinX;
  p.xb = w.MaxX < d.MaxX ? w.MaxX : d.MaxX;
  p.ya = w.MinY > d.MinY ? w.MinY : d.MinY;
  p.yb = w.MaxY < d.MaxY ? w.MaxY : d.MaxY;
  if (!(p.xa <= p.xb) || !(p.ya <= p.yb)) return p;  // outside the window (or no values)
  const int columns = std::abs(ScreenX(w, W, p.xb) - ScreenX(w, W, p.xa));
  const int rows = std::abs(ScreenY(w, H, p.yb) - ScreenY(w, H, p.ya));
  if (columns == 0 || rows == 0) return p;  // narrower than a pixel, within one pixel
  p.columns = columns;
  p.rows = rows;
  p.dx = (p.xb - p.xa) / columns;
  p.dy = (p.yb - p.ya) / rows;
  p.empty = !(p.dx > 0 && p.dy > 0 && std::isfinite(p.dx) && std::isfinite(p.dy));
  return p;
}

namespace {

// formula::SignClass of an evaluator's result, inlined into the row loop: 2
// from UndefinedValue up, else the sign (a large negative value is -1). The
// evaluator gives no not-a-number. On the x87 format the class is read from
// the bits in memory (loading the 80-bit value to compare it costs more than
// the rest of the scan's work on it).
inline int8_t SignOf(const Real& v) {
  if constexpr (formula::kX87Bits) {
    constexpr formula::RealBits kUndefined = formula::UndefinedBits();
    const uint16_t se = formula::TopOf(v);
    const uint16_t exponent = se & 0x7FFF;
    // Between the smallest normal value and 2^(exponent of UndefinedValue)
    // the sign alone decides (most values; the significand is not read).
    if (static_cast<uint16_t>(exponent - 1) < kUndefined.Exponent() - 1) [[likely]]
      return static_cast<int8_t>((se & 0x8000) ? -1 : 1);
    uint64_t significand;
    std::memcpy(&significand, &v, 8);
    const bool zero = exponent == 0 && significand == 0;
    const bool large = exponent > kUndefined.Exponent() ||
                       (exponent == kUndefined.Exponent() && significand >= kUndefined.significand);
    const int8_t nonzero = (se & 0x8000) ? int8_t{-1} : (large ? int8_t{2} : int8_t{1});
    return zero ? int8_t{0} : nonzero;
  } else {
    if (v >= formula::UndefinedValue) return 2;
    return static_cast<int8_t>((v > 0) - (v < 0));
  }
}

}  // namespace

// The one place the scan's evaluations go through: a row of corners at a
// time, in one batch call.
void RelationCornerValues(const FormulaCode& g, std::span<const Real> xs, Real y,
                          std::span<Real> values) {
  formula::EvaluateFormula(xs, y, g, values);
}

namespace {

// The scan with its three calls known to the compiler where they can be
// (the plot's own), or through FunctionRef (everyone else's).
//
// Every corner is a point of the pixel grid of the visible domain: column i
// is GridPoint(xa, xb, i, columns), row i is GridPoint(yb, ya, i, rows), so
// that the loops count pixels rather than add steps (a sum of steps may
// stop moving, or pass an end one column early or late), and the coarse
// corners are the very points of the fine grids on their lines. The grid's
// points are computed only where they are read, up to the edges of the last
// cells beyond the domain's ends: the coarse ones before the coarse lines,
// the fine ones (and the pixels of those that may be marked) along the rows
// and columns of the cells scanned again, before the fine cells.
//
// The signs are found in two jobs (formula/workers.h): first every coarse
// line of corners, one item per line; then every cell whose corners differ,
// one item per cell. The marks follow on the calling thread in the order of
// the cells, each cell's signs waited for, with `stop` and `progress` asked
// as a scan of one cell after the other asks them. With `here_only` every
// item runs on the calling thread (a caller's CornerValues may not be safe
// on another).
//
// `stop` is looked at on every kEvery-th ask (the count kept in a register
// of the scan's loops, where a callable's own count would go through memory
// at every cell).
// An array whose elements are set before they are read (so not on making it).
template <typename T>
class Array {
 public:
  void Make(size_t n) {
    data_.reset(new T[n]);  // default-initialised: nothing is cleared
    size_ = n;
  }
  size_t size() const { return size_; }
  T* data() { return data_.get(); }
  const T* data() const { return data_.get(); }
  T& operator[](size_t i) { return data_[i]; }
  const T& operator[](size_t i) const { return data_[i]; }

 private:
  std::unique_ptr<T[]> data_;
  size_t size_ = 0;
};

template <int kEvery, typename Values, typename Stop, typename Mark, typename Progress>
class Scan {
 public:
  Scan(const RelationPlan& p, const Window& w, int W, int H, Values& values, Stop& stop, Mark& mark,
       Progress& progress, bool here_only)
      : p_(p),
        map_(w, W, H),
        evaluate_(values),
        stop_(stop),
        mark_(mark),
        progress_(progress),
        here_only_(here_only) {}

  bool Run() {
    // Cells start at columns 0, 10, ... while they are inside the domain;
    // the stored rows of signs hold their corners, one more than the cells.
    const int cells = p_.columns / 10 + 1;
    const int row_count = p_.rows / 10 + 1;
    // The coarse points now, the fine ones only beside the cells scanned again.
    Coarse(p_.xa, p_.xb, p_.columns, 10 * cells + p_.m, columns_);
    Coarse(p_.yb, p_.ya, p_.rows, 10 * row_count + p_.m, rows_);
    column_pixels_.Make(columns_.size());
    row_pixels_.Make(rows_.size());
    const size_t corners = static_cast<size_t>(cells) + 1;
    xs_.Make(corners);
    for (size_t j = 0; j < corners; ++j) xs_[j] = columns_[10 * j];

    // The coarse lines of corners.
    const size_t lines = static_cast<size_t>(row_count) + 1;
    values_.Make(lines * corners);
    coarse_.assign(lines * corners + 8, 0);  // to be read eight at a time
    auto line = [this, corners](size_t l) {
      Real* v = values_.data() + l * corners;
      evaluate_(std::span<const Real>(xs_.data(), corners), rows_[10 * l],
                std::span<Real>(v, corners));
      int8_t* out = coarse_.data() + l * corners;
      for (size_t i = 0; i < corners; ++i) out[i] = SignOf(v[i]);
    };
    {
      formula::PointJob job(lines, line, here_only_);
      job.WaitAll();
    }

    // The cells to scan again, in the order of the scan: eight cells at a
    // time, a byte of `differ` not 0 where a cell's corners are not all equal.
    fine_cells_.clear();
    for (int r = 0; r < row_count; ++r) {
      const int8_t* top = coarse_.data() + static_cast<size_t>(r) * corners;
      const int8_t* bottom = top + corners;
      for (size_t j0 = 0; j0 < static_cast<size_t>(cells); j0 += 8) {
        const uint64_t a = Load8(top + j0);
        uint64_t differ =
            (a ^ Load8(top + j0 + 1)) | (a ^ Load8(bottom + j0)) | (a ^ Load8(bottom + j0 + 1));
        if (cells - j0 < 8) differ &= (uint64_t{1} << (8 * (cells - j0))) - 1;
        while (differ != 0) {
          const int byte = std::countr_zero(differ) / 8;
          differ &= ~(uint64_t{0xFF} << (8 * byte));
          const size_t j = j0 + static_cast<size_t>(byte);
          fine_cells_.push_back({10 * static_cast<int>(j), 10 * r,
                                 static_cast<size_t>(r) * static_cast<size_t>(cells) + j});
        }
      }
    }
    // The fine points of those cells, before any worker reads them.
    column_blocks_.assign(static_cast<size_t>(cells), 0);
    row_blocks_.assign(static_cast<size_t>(row_count), 0);
    for (const Cell& c : fine_cells_) {
      if (column_blocks_[static_cast<size_t>(c.column / 10)] == 0)
        FinePoints<true>(c.column, column_blocks_, columns_, column_pixels_);
      if (row_blocks_[static_cast<size_t>(c.row / 10)] == 0)
        FinePoints<false>(c.row, row_blocks_, rows_, row_pixels_);
    }
    fine_signs_.resize(fine_cells_.size() * kCellSigns);
    auto fine = [this](size_t k) {
      FineSigns(fine_cells_[k], fine_signs_.data() + k * kCellSigns);
    };
    formula::PointJob job(fine_cells_.size(), fine, here_only_);

    // The marks, cell by cell; `stop` after every cell (the asks of a run
    // of cells with nothing to mark counted at once).
    size_t next = 0;
    int countdown = kEvery;
    for (int r = 0; r < row_count; ++r) {
      const size_t row_end = static_cast<size_t>(r + 1) * static_cast<size_t>(cells);
      size_t cell = static_cast<size_t>(r) * static_cast<size_t>(cells);
      while (cell < row_end) {
        const size_t fine = next < fine_cells_.size() ? fine_cells_[next].index : SIZE_MAX;
        if (cell == fine) {
          job.Wait(next);
          if (!Fine(fine_cells_[next], fine_signs_.data() + next * kCellSigns, countdown))
            return false;
          ++next;
          ++cell;
          if (Ask(countdown)) return false;
          continue;
        }
        // The cells before the next to mark, or to the row's end.
        const size_t plain = std::min(fine, row_end) - cell;
        if (AskMany(plain, countdown)) return false;
        cell += plain;
      }
      progress_(r + 1, row_count);
    }
    return true;
  }

 private:
  // The top-left pixel of a cell to scan again, and its place in the scan.
  struct Cell {
    int column = 0, row = 0;
    size_t index = 0;
  };

  // Room for points 0..last of the grid of n steps from a to b (beyond b
  // past n), with every tenth point set (the corners of the coarse cells).
  static void Coarse(Real a, Real b, int n, int last, Array<Real>& out) {
    out.Make(static_cast<size_t>(last) + 1);
    for (int i = 0; i <= last; i += 10)
      out[static_cast<size_t>(i)] = formula::GridPoint(a, b, i, n);
  }
  // The points a fine scan of the cell starting at grid point `first` reads
  // (every m-th, to the last of a fine row, within `out`), set once per cell
  // of the line (`blocks` holds 1 for the cells done), and the pixels of
  // those it may mark, mapped in one loop.
  template <bool kColumns>
  void FinePoints(int first, std::vector<uint8_t>& blocks, Array<Real>& out, Array<int>& pixels) {
    blocks[static_cast<size_t>(first / 10)] = 1;
    const int m = p_.m;
    const int corners = 10 / m + 2;  // of a fine row
    const int last = std::min(first + m * (corners - 1), static_cast<int>(out.size()) - 1);
    for (int i = first + m; i <= last; i += m)
      if (i != first + 10)  // a coarse point, set
        out[static_cast<size_t>(i)] = kColumns ? formula::GridPoint(p_.xa, p_.xb, i, p_.columns)
                                               : formula::GridPoint(p_.yb, p_.ya, i, p_.rows);
    const int marked = std::min(first + 10, last);
    for (int i = first; i <= marked; i += m) {
      const Real v = out[static_cast<size_t>(i)];
      pixels[static_cast<size_t>(i)] = kColumns ? map_.X(v) : map_.Y(v);
    }
  }

  static uint64_t Load8(const int8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
  }

  // The fine corners of the cell whose top-left corner is pixel (column,
  // row): fine rows and columns m pixels apart up to its bottom and right
  // edges included, evaluated a row at a time and classed into `signs`:
  // rows kStride apart, zeros after each, so that eight cells at a time can
  // be compared as words. Touches nothing but `signs` (it runs on any thread).
  void FineSigns(const Cell& cell, int8_t* signs) const {
    const int m = p_.m;
    const size_t corners = static_cast<size_t>(10 / m + 1) + 1;
    Real spaced[kMostCorners];
    Real values[kMostCorners];
    // One pixel apart the row's points lie side by side in the grid.
    const Real* xs = columns_.data() + cell.column;
    if (m != 1) {
      for (size_t k = 0; k < corners; ++k) spaced[k] = xs[static_cast<size_t>(m) * k];
      xs = spaced;
    }
    std::memset(signs, 0, kCellSigns);
    for (size_t i = 0; i < corners; ++i) {
      evaluate_(std::span<const Real>(xs, corners),
                rows_[static_cast<size_t>(cell.row) + static_cast<size_t>(m) * i],
                std::span<Real>(values, corners));
      for (size_t k = 0; k < corners; ++k) signs[i * kStride + k] = SignOf(values[k]);
    }
  }

  // The marks of a cell from its fine signs, row by row, `stop` asked after
  // each row.
  bool Fine(const Cell& cell, const int8_t* signs, int& countdown) {
    const int m = p_.m, shift = m == 2 ? 1 : 0;
    const int column = cell.column, row = cell.row;
    const int cells = 10 / m + 1;  // in each row and each column
    // Fine cells from this one on start beyond the domain's right end.
    int inside = 0;
    while (inside < cells && column + m * inside <= p_.columns) ++inside;
    for (int i = 0; i < cells; ++i) {
      const int yy = row + m * i;
      const size_t marking = static_cast<size_t>(yy <= p_.rows ? inside : 0);
      const int8_t* top = signs + static_cast<size_t>(i) * kStride;
      const int8_t* bottom = top + kStride;
      for (size_t k0 = 0; k0 < marking; k0 += 8) {
        // A byte of `differ` is not 0 where a, b and c of that cell are not all equal.
        const uint64_t right = Load8(top + k0 + 1);
        uint64_t differ = (Load8(top + k0) ^ right) | (right ^ Load8(bottom + k0));
        if (marking - k0 < 8) differ &= (uint64_t{1} << (8 * (marking - k0))) - 1;
        while (differ != 0) {
          const int byte = std::countr_zero(differ) / 8;
          differ &= ~(uint64_t{0xFF} << (8 * byte));
          const size_t k = k0 + static_cast<size_t>(byte);
          if (top[k] != 2 && top[k + 1] != 2 && bottom[k] != 2)
            mark_(Column(static_cast<size_t>(column) + static_cast<size_t>(m) * k) + shift,
                  Row(static_cast<size_t>(yy)) + shift);
        }
      }
      if (Ask(countdown)) return false;
    }
    return true;
  }

  bool Ask(int& countdown) {
    if (--countdown > 0) return false;
    countdown = kEvery;
    return stop_();
  }
  // `n` asks in a row: true when one of them stops the scan.
  bool AskMany(size_t n, int& countdown) {
    while (n >= static_cast<size_t>(countdown)) {
      n -= static_cast<size_t>(countdown);
      countdown = kEvery;
      if (stop_()) return true;
    }
    countdown -= static_cast<int>(n);
    return false;
  }

  // The pixel of grid column i and of grid row i (of a fine cell's).
  int Column(size_t i) const { return column_pixels_[i]; }
  int Row(size_t i) const { return row_pixels_[i]; }

  static constexpr size_t kMostCorners = 12;  // of a fine row (10 / m + 2)
  static constexpr size_t kStride = 16;       // more than the corners of a fine row
  // A cell's signs: its rows of corners and a row of zeros below them.
  static constexpr size_t kCellSigns = (kMostCorners + 1) * kStride;

  const RelationPlan& p_;
  PixelMapper map_;
  Values& evaluate_;
  Stop& stop_;
  Mark& mark_;
  Progress& progress_;
  bool here_only_;
  Array<Real> columns_, rows_;             // the grid's points
  Array<int> column_pixels_, row_pixels_;  // mapped with the fine points
  Array<Real> xs_, values_;
  std::vector<int8_t> coarse_;  // the coarse lines' signs, a line after the other
  std::vector<Cell> fine_cells_;
  std::vector<int8_t> fine_signs_;                   // kCellSigns per cell of fine_cells_
  std::vector<uint8_t> column_blocks_, row_blocks_;  // the cells whose fine points are set
};

}  // namespace

bool ScanRelation(const RelationPlan& plan, const Window& w, int W, int H,
                  const CornerValues& values, const StopPoll& stop, const PixelSink& mark,
                  const ProgressReport& progress) {
  if (plan.empty) return true;
  auto ask = [&stop] { return stop && stop(); };
  auto tell = [&progress](double done, double total) {
    if (progress) progress(done, total);
  };
  return Scan<1, decltype(values), decltype(ask), decltype(mark), decltype(tell)>(
             plan, w, W, H, values, ask, mark, tell, true)
      .Run();
}

std::vector<RelationPixel> RelationPixels(const FormulaCode& g, const RelationDomain& d,
                                          const Window& w, int W, int H, int N,
                                          const StopPoll& stop, bool* completed) {
  std::vector<RelationPixel> out;
  const RelationPlan plan = PlanRelation(d, w, W, H, N);
  auto values = [&g](std::span<const Real> xs, Real y, std::span<Real> v) {
    RelationCornerValues(g, xs, y, v);
  };
  auto mark = [&out](int x, int y) { out.push_back({x, y}); };
  auto ask = [&stop] { return stop && stop(); };
  auto tell = [](double, double) {};
  const bool done =
      plan.empty || Scan<1, decltype(values), decltype(ask), decltype(mark), decltype(tell)>(
                        plan, w, W, H, values, ask, mark, tell, false)
                        .Run();
  if (completed) *completed = done;
  return out;
}

void PlotRelation(GraphObject& o, const RelationDomain& d) {
  ScaleState& scale = Scale();
  SetGraphViewPort();
  const RelationPlan plan = PlanRelation(d, scale.window, scale.W, scale.H, scale.PlotPoints);
  const bool drawing = platform::GraphActive();
  const int colour = o.Color;
  const FormulaCode& g = o.Formula;
  auto values = [&g](std::span<const Real> xs, Real y, std::span<Real> v) {
    RelationCornerValues(g, xs, y, v);
  };
  auto mark = [drawing, colour](int x, int y) {
    if (drawing) platform::PutPixel(x, y, colour);
  };
  // The keyboard is looked at on every kPollAsks-th ask: a look costs about
  // as much as the evaluations of a few corners.
  auto look = [&scale] { return scale.poll && scale.poll() == ui::kCharEsc; };
  ui::ProgressHint hint(ui::ProgressUnit::kRows);
  auto progress = [&hint](double done, double total) { hint.Report(done, total); };
  const bool done =
      plan.empty ||
      Scan<kPollAsks, decltype(values), decltype(look), decltype(mark), decltype(progress)>(
          plan, scale.window, scale.W, scale.H, values, look, mark, progress, false)
          .Run();
  hint.Finish();
  if (done) {
    o.Plotted = true;
    RefreshSelection();  // the menus ask which objects are plotted
  }
}

}  // namespace objects
