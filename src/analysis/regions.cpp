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

#include "analysis/graph_cursor.h"
#include "formula/evaluator.h"
#include "formula/format_number.h"
#include "formula/grid_point.h"
#include "objects/kinds.h"
#include "objects/relation.h"
#include "objects/slots.h"
#include "platform/graphics.h"
#include "ui/formula_window.h"
#include "ui/input.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/windows.h"

namespace analysis {
namespace {

using M = ui::MsgId;

constexpr int kCell = 10;  // pixels of a coarse cell
constexpr int kFinePointsPerPoll = 64;

}  // namespace

namespace {

// The sign, exponent and significand of an x87 extended real.
constexpr bool kExtendedBits =
    std::numeric_limits<Real>::digits == 64 && std::endian::native == std::endian::little;
struct RealBits {
  uint64_t significand = 0;
  unsigned exponent = 0;  // biased, without the sign
  bool negative = false;
};
RealBits BitsOf(Real v) {
  RealBits b;
  uint16_t top = 0;
  std::memcpy(&b.significand, &v, sizeof b.significand);
  std::memcpy(&top, reinterpret_cast<const unsigned char*>(&v) + sizeof b.significand, sizeof top);
  b.exponent = top & 0x7FFFu;
  b.negative = (top & 0x8000u) != 0;
  return b;
}
const RealBits kLimitBits = BitsOf(formula::UndefinedValue);

}  // namespace

int ValueState(Real v) {
  if constexpr (kExtendedBits) {
    // From the bits: comparisons of 80-bit numbers cost more than the rest
    // of the region scan together. The same answer for every value.
    // Without branches: the signs of neighbouring points differ at every edge.
    const RealBits b = BitsOf(v);
    // |v| >= UndefinedValue, infinities and NaN
    const bool undefined =
        (b.exponent > kLimitBits.exponent) |
        ((b.exponent == kLimitBits.exponent) & (b.significand >= kLimitBits.significand));
    const bool below = b.negative & ((b.exponent | b.significand) != 0);  // -0 is not below 0
    return undefined ? kStateUndefined : static_cast<int>(!below);
  } else {
    if (!(std::fabs(v) < formula::UndefinedValue)) return kStateUndefined;
    return v < 0 ? kStateOutside : kStateInside;
  }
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
namespace {

// A grid point's byte: its state, or one of these; kShaded is added once
// the point has been looked at for a dot (cells share their edge points).
constexpr uint8_t kUnknown = 0x10;  // not computed yet
constexpr uint8_t kPending = 0x20;  // gathered into the row being evaluated
constexpr uint8_t kShaded = 0x40;
constexpr uint8_t kStateBits = 0x03;

// A dot goes where column + row is a multiple of 5.
int Mod5(int v) {
  return (v % 5 + 5) % 5;
}

// The states of the scan's grid points (index 0 at xlo and at yhi), each
// computed once, a row of points per batch evaluation of every relation.
// A band of cells needs its rows j0 .. j0 + 10 + p; they are kept in a ring
// of as many rows, so memory grows with the width only.
class StateRows {
 public:
  StateRows(std::span<const FormulaCode* const> relations, const RegionRect& rect, int nx, int ny,
            int width, int rows, std::vector<RegionBatch>* batches)
      : relations_(relations),
        rect_(rect),
        ny_(ny),
        width_(width),
        rows_(rows),
        bytes_(static_cast<size_t>(width) * static_cast<size_t>(rows), kUnknown),
        xs_(static_cast<size_t>(width)),
        // One more than a row holds: Gather writes a place ahead.
        columns_(static_cast<size_t>(width) + 1),
        row_x_(static_cast<size_t>(width) + 1),
        values_(static_cast<size_t>(width)),
        row_state_(static_cast<size_t>(width)),
        batches_(batches) {
    for (int i = 0; i < width; ++i)
      xs_[static_cast<size_t>(i)] = formula::GridPoint(rect.xlo, rect.xhi, i, nx);
  }

  uint8_t* Row(int j) {
    return bytes_.data() + static_cast<size_t>(j % rows_) * static_cast<size_t>(width_);
  }
  // Forgets row j, whose place in the ring a new row takes.
  void Clear(int j) { std::fill_n(Row(j), width_, kUnknown); }
  Real X(int i) const { return xs_[static_cast<size_t>(i)]; }
  Real Y(int j) const { return formula::GridPoint(rect_.yhi, rect_.ylo, j, ny_); }

  // Gathers the points i_from, i_from + step, ... <= i_to of row j not yet
  // computed; Evaluate computes the gathered points of the row.
  void Gather(int j, int i_from, int i_to, int step) {
    // Locals, since the byte stores could alias the members.
    uint8_t* row = Row(j);
    const Real* xs = xs_.data();
    Real* row_x = row_x_.data();
    int* columns = columns_.data();
    size_t n = gathered_;
    // Without branches (known and unknown points alternate at the edges of
    // cells); the x is moved as bytes, which is cheaper than as a number.
    for (int i = i_from; i <= i_to; i += step) {
      const bool unknown = row[i] == kUnknown;
      std::memcpy(&row_x[n], &xs[i], sizeof(Real));
      columns[n] = i;
      row[i] = unknown ? kPending : row[i];
      n += unknown;
    }
    gathered_ = n;
  }
  void Evaluate(int j) {
    if (gathered_ == 0) return;
    const size_t n = gathered_;
    gathered_ = 0;
    const std::span<const Real> x(row_x_.data(), n);
    const std::span<Real> values(values_.data(), n);
    const Real y = Y(j);
    // In list order: every negative relation sets 0, every undefined one 2.
    uint8_t* states = row_state_.data();
    const Real* v = values_.data();
    bool first = true;
    for (const FormulaCode* g : relations_) {
      formula::EvaluateFormula(x, y, *g, values);
      if (first) {
        for (size_t k = 0; k < n; ++k) states[k] = static_cast<uint8_t>(ValueState(v[k]));
      } else {
        for (size_t k = 0; k < n; ++k) {
          const int c = ValueState(v[k]);
          states[k] = c == kStateInside ? states[k] : static_cast<uint8_t>(c);
        }
      }
      first = false;
    }
    uint8_t* row = Row(j);
    const int* columns = columns_.data();
    for (size_t k = 0; k < n; ++k) row[columns[k]] = states[k];
    if (batches_) batches_->push_back({y, std::vector<Real>(x.begin(), x.end())});
  }

 private:
  std::span<const FormulaCode* const> relations_;
  RegionRect rect_;
  int ny_, width_, rows_;
  std::vector<uint8_t> bytes_;
  std::vector<Real> xs_;
  std::vector<int> columns_;
  std::vector<Real> row_x_, values_;
  std::vector<uint8_t> row_state_;
  size_t gathered_ = 0;
  std::vector<RegionBatch>* batches_;
};

}  // namespace

RegionShading ScanRegion(std::span<const FormulaCode* const> relations, const RegionRect& rect,
                         const objects::Window& window, int W, int H, int fine,
                         const objects::StopPoll& stop, bool keep_batches) {
  RegionShading out;
  if (relations.empty() || !(rect.xlo < rect.xhi) || !(rect.ylo < rect.yhi)) return out;
  const int nx =
      std::abs(objects::ScreenX(window, W, rect.xhi) - objects::ScreenX(window, W, rect.xlo));
  const int ny =
      std::abs(objects::ScreenY(window, H, rect.yhi) - objects::ScreenY(window, H, rect.ylo));
  if (nx < 1 || ny < 1) return out;  // narrower than a pixel
  const int p = fine == 2 ? 2 : 1;

  // Cells start at every tenth point up to nx and ny; a cell's fine points
  // reach p beyond its far edges.
  const int last_i0 = nx / kCell * kCell;
  const int gw = last_i0 + kCell + p + 1, band_rows = kCell + p + 1;
  StateRows grid(relations, rect, nx, ny, gw, band_rows, keep_batches ? &out.batches : nullptr);
  const objects::PixelMapper mapper(window, W, H);
  std::vector<int> column_of(static_cast<size_t>(gw));
  std::vector<uint8_t> mod5_of(column_of.size());
  for (int i = 0; i < gw; ++i) {
    column_of[static_cast<size_t>(i)] = mapper.X(grid.X(i));
    mod5_of[static_cast<size_t>(i)] = static_cast<uint8_t>(Mod5(column_of[static_cast<size_t>(i)]));
  }
  int polls = 0;
  auto stopped = [&] {
    if (stop && stop()) out.stopped = true;
    return out.stopped;
  };
  auto coarse_row = [&](int j) {
    grid.Gather(j, 0, last_i0 + kCell, kCell);
    grid.Evaluate(j);
  };
  std::vector<int> active;              // the cells of the band with a corner in the set
  std::array<int, kCell + 1> row_of{};  // the pixel rows of the band's fine rows
  auto inside = [](const uint8_t* row, int i) { return (row[i] & kStateBits) == kStateInside; };

  coarse_row(0);
  for (int j0 = 0; j0 <= ny; j0 += kCell) {
    // The rows of this band beyond those it shares with the band above.
    for (int j = j0 + p + 1; j <= j0 + kCell + p; ++j) grid.Clear(j);
    coarse_row(j0 + kCell);
    const uint8_t *top = grid.Row(j0), *bottom = grid.Row(j0 + kCell);
    active.clear();
    for (int i0 = 0; i0 <= nx; i0 += kCell)
      if (inside(top, i0) || inside(top, i0 + kCell) || inside(bottom, i0) ||
          inside(bottom, i0 + kCell))
        active.push_back(i0);
    // Each fine row of the band's active cells in one evaluation; the row
    // below the band only as far as the cells' s3 points reach.
    for (int j = j0; j <= j0 + kCell + p; j += p) {
      const int reach = j > j0 + kCell ? kCell : kCell + p;
      for (int i0 : active) grid.Gather(j, i0, i0 + reach, p);
      grid.Evaluate(j);
    }
    for (int j = j0; j <= j0 + kCell; j += p)
      row_of[static_cast<size_t>(j - j0)] = mapper.Y(grid.Y(j));
    size_t next_active = 0;
    for (int i0 = 0; i0 <= nx; i0 += kCell) {
      if (next_active < active.size() && active[next_active] == i0) {
        ++next_active;
        // Only points of the common rectangle are shaded.
        const int i_last = std::min(i0 + kCell, nx - p + 1);
        for (int j = j0; j <= j0 + kCell && j + p - 1 <= ny; j += p) {
          uint8_t* row = grid.Row(j);
          const uint8_t* below = grid.Row(j + p);
          const int r = row_of[static_cast<size_t>(j - j0)];
          const int want = (5 - Mod5(r)) % 5;  // the columns of this row's dots
          for (int i = i0; i <= i_last; i += p) {
            if (mod5_of[static_cast<size_t>(i)] != want) continue;
            const int s1 = row[i] & kStateBits, s2 = row[i + p] & kStateBits,
                      s3 = below[i] & kStateBits;
            if (s1 == kStateInside && s2 != kStateUndefined && s3 != kStateUndefined &&
                !(row[i] & kShaded)) {
              row[i] |= kShaded;
              const int c = column_of[static_cast<size_t>(i)];
              out.pixels.push_back(p == 1 ? RegionPixel{c, r} : RegionPixel{c + 1, r + 1});
            }
          }
          polls += (kCell + p) / p;
          if (polls >= kFinePointsPerPoll) {
            polls = 0;
            if (stopped()) return out;
          }
        }
      }
      if (stopped()) return out;
    }
  }
  return out;
}

bool ShadeRegion(std::span<const FormulaCode* const> relations, const RegionRect& rect) {
  objects::SetGraphViewPort();
  const objects::ScaleState& s = objects::Scale();
  auto poll = [] { return ui::PollKeyOrClick() == ui::kCharEsc; };
  const RegionShading shading =
      ScanRegion(relations, rect, s.window, s.W, s.H, s.PlotPoints >= 100 ? 1 : 2, poll);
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
  const platform::DrawState saved = platform::SaveDrawState();
  ShadeRegion(formulas, rect);
  platform::RestoreDrawState(saved);
}

// --- The area count ------------------------------------------------------------------------
Real CountArea(const PixelMap& map, int c0, int c1, int r_top, int r_bottom,
               const FormulaCode* weight, Real x_start, Real y_start, Real sx, Real sy) {
  Real sum = 0;
  auto colour = [&](int c, int r) {
    // Outside the rectangle nothing is filled (an axis or an earlier fill there does not count).
    return c < c0 || c > c1 ? -1 : map.At(c, r);
  };
  for (int r = r_top; r <= r_bottom; ++r) {
    const Real y = y_start - (r - r_top) * sy;
    int previous = colour(c0 - 1, r);
    for (int c = c0; c <= c1; ++c) {
      const int here = colour(c, r);
      const bool filled =
          here == kAreaFill ||
          (here == kAreaBoundary && (previous == kAreaFill || colour(c + 1, r) == kAreaFill));
      if (filled) {
        if (!weight) {
          sum += 1;
        } else {
          const Real w = formula::EvaluateFormula(x_start + (c - c0) * sx, y, *weight);
          if (std::fabs(w) < formula::UndefinedValue) sum += w;
        }
      }
      previous = here;
    }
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
  weight.text.Assign("1");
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
  PickRectangle(rect, cancelled);
  if (cancelled || !(rect.MinX < rect.MaxX) || !(rect.MinY < rect.MaxY)) return;

  objects::SetGraphViewPort();
  const int c0 = objects::ScreenX(rect.MinX), c1 = objects::ScreenX(rect.MaxX);
  const int r_top = objects::ScreenY(rect.MaxY), r_bottom = objects::ScreenY(rect.MinY);
  const platform::DrawState saved = platform::SaveDrawState();
  platform::SetWriteMode(platform::kCopyPut);
  platform::SetLineStyle(platform::kSolidLn, 0xFFFF, platform::kNormWidth);
  platform::SetColor(kAreaBoundary);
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
    GraphCursor(column, row, ui::MakeByteSet({kStopEnter, kStopLeftInside, kStopEsc}), 17, key,
                false);
    const bool inside = column >= c0 && column <= c1 && row >= r_top && row <= r_bottom;
    if (inside) {
      objects::SetGraphViewPort();
      platform::SetFillStyle(platform::kSolidFill, kAreaFill);
      platform::FloodFill(column, row, kAreaBoundary);
    }
    if (!inside || key == kStopEsc) break;
  }
  platform::RestoreDrawState(saved);

  FormulaCode weight;
  if (!AskWeight(weight)) return;
  ui::ShowHint(ui::Msg(M::kCounting));
  objects::SetGraphViewPort();
  const PixelMap map = ReadGraphArea();
  const bool unit = weight.text.View() == "1";
  const Real sum = CountArea(map, c0, c1, r_top, r_bottom, unit ? nullptr : &weight, rect.MinX,
                             rect.MaxY, sx, sy);

  const int h = ui::CellHeight();
  const platform::DrawState before = platform::SaveDrawState();
  ui::OpenWindow(440, 14 * h, 610, 18 * h, ui::Colours().ResultWindow, ui::Msg(M::kAreaTitle));
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizDir, 1);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  platform::SetColor(ui::Colours().WindowText);
  platform::OutTextXY(
      8, h, std::string(ui::Msg(M::kLabelArea)) + formula::FormatNumber(sum * pixel_area));
  ui::WaitEnterOrEsc();
  ui::CloseWindow();
  platform::RestoreDrawState(before);
}

}  // namespace analysis
