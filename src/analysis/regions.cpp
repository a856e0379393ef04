// Index: relation state; the region scan; shading; the area count; the
// area-by-points command.
#include "analysis/regions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "analysis/graph_cursor.h"
#include "formula/evaluator.h"
#include "formula/format_number.h"
#include "formula/grid_point.h"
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

int RelationState(std::span<const FormulaCode* const> relations, Real x, Real y) {
  int state = kStateInside;
  for (const FormulaCode* g : relations) {
    const Real v = formula::EvaluateFormula(x, y, *g);
    if (!(std::fabs(v) < formula::UndefinedValue))
      state = kStateUndefined;
    else if (v < 0)
      state = kStateOutside;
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

int Classify(Real v) {
  if (v < 0) return v > -formula::UndefinedValue ? kStateOutside : kStateUndefined;
  return v < formula::UndefinedValue ? kStateInside : kStateUndefined;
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
        columns_(static_cast<size_t>(width)),
        row_x_(static_cast<size_t>(width)),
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
    uint8_t* row = Row(j);
    for (int i = i_from; i <= i_to; i += step) {
      if (row[i] != kUnknown) continue;
      row[i] = kPending;
      row_x_[gathered_] = xs_[static_cast<size_t>(i)];
      columns_[gathered_++] = i;
    }
  }
  void Evaluate(int j) {
    if (gathered_ == 0) return;
    const size_t n = gathered_;
    gathered_ = 0;
    const std::span<const Real> x(row_x_.data(), n);
    const std::span<Real> values(values_.data(), n);
    const Real y = Y(j);
    // In list order: every negative relation sets 0, every undefined one 2.
    bool first = true;
    for (const FormulaCode* g : relations_) {
      formula::EvaluateFormula(x, y, *g, values);
      for (size_t k = 0; k < n; ++k) {
        const int c = Classify(values[k]);
        if (first || c != kStateInside) row_state_[k] = static_cast<uint8_t>(c);
      }
      first = false;
    }
    uint8_t* row = Row(j);
    for (size_t k = 0; k < n; ++k) row[columns_[k]] = row_state_[k];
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
  for (int i = 0; i < gw; ++i) column_of[static_cast<size_t>(i)] = mapper.X(grid.X(i));
  int polls = 0;
  auto stopped = [&] {
    if (stop && stop()) out.stopped = true;
    return out.stopped;
  };
  auto coarse_row = [&](int j) {
    grid.Gather(j, 0, last_i0 + kCell, kCell);
    grid.Evaluate(j);
  };
  std::vector<int> active;  // the cells of the band with a corner in the set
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
    size_t next_active = 0;
    for (int i0 = 0; i0 <= nx; i0 += kCell) {
      if (next_active < active.size() && active[next_active] == i0) {
        ++next_active;
        for (int j = j0; j <= j0 + kCell; j += p) {
          uint8_t* row = grid.Row(j);
          const uint8_t* below = grid.Row(j + p);
          const int r = mapper.Y(grid.Y(j));
          for (int i = i0; i <= i0 + kCell; i += p) {
            const int s1 = row[i] & kStateBits, s2 = row[i + p] & kStateBits,
                      s3 = below[i] & kStateBits;
            // Only points of the common rectangle are shaded.
            if (s1 == kStateInside && s2 != kStateUndefined && s3 != kStateUndefined &&
                i + p - 1 <= nx && j + p - 1 <= ny && !(row[i] & kShaded)) {
              row[i] |= kShaded;
              const int c = column_of[static_cast<size_t>(i)];
              if (((c + r) % 5 + 5) % 5 == 0)
                out.pixels.push_back(p == 1 ? RegionPixel{c, r} : RegionPixel{c + 1, r + 1});
            }
            if (++polls % kFinePointsPerPoll == 0 && stopped()) return out;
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
