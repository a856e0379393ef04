// Index: relation state; the region scan; shading; the area count; the
// area-by-points command.
#include "analysis/regions.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "analysis/graph_cursor.h"
#include "formula/evaluator.h"
#include "formula/format_number.h"
#include "platform/graphics.h"
#include "ui/formula_window.h"
#include "ui/input.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/windows.h"

namespace analysis {
namespace {

using M = ui::MsgId;

// The one place where the region scan evaluates a relation.
Real EvaluateRelation(const FormulaCode& g, Real x, Real y) {
  return formula::EvaluateFormula(x, y, g);
}

// The k-th of n grid points from a to b, multiplying before dividing.
Real GridPoint(Real a, Real b, int k, int n) {
  return a + (k * (b - a)) / n;
}

constexpr int kCell = 10;  // pixels of a coarse cell
constexpr int kFinePointsPerPoll = 64;

}  // namespace

int RelationState(std::span<const FormulaCode* const> relations, Real x, Real y) {
  int state = kStateInside;
  for (const FormulaCode* g : relations) {
    const Real v = EvaluateRelation(*g, x, y);
    if (!(std::fabs(v) < formula::UndefinedValue))
      state = kStateUndefined;
    else if (v < 0)
      state = kStateOutside;
  }
  return state;
}

// --- The region scan --------------------------------------------------------------------
RegionShading ScanRegion(std::span<const FormulaCode* const> relations, const RegionRect& rect,
                         const objects::Window& window, int W, int H, int fine,
                         const objects::StopPoll& stop, bool keep_evaluated) {
  RegionShading out;
  if (relations.empty() || !(rect.xlo < rect.xhi) || !(rect.ylo < rect.yhi)) return out;
  const int nx =
      std::abs(objects::ScreenX(window, W, rect.xhi) - objects::ScreenX(window, W, rect.xlo));
  const int ny =
      std::abs(objects::ScreenY(window, H, rect.yhi) - objects::ScreenY(window, H, rect.ylo));
  if (nx < 1 || ny < 1) return out;  // narrower than a pixel
  const int p = fine == 2 ? 2 : 1;

  // States on the pixel grid (index 0 at xlo and at yhi), computed once each.
  const int gw = nx + kCell + 2 * p + 1, gh = ny + kCell + 2 * p + 1;
  std::vector<int8_t> states(static_cast<size_t>(gw) * static_cast<size_t>(gh), -1);
  std::vector<uint8_t> visited(states.size(), 0);
  auto index = [gw](int i, int j) {
    return static_cast<size_t>(j) * static_cast<size_t>(gw) + static_cast<size_t>(i);
  };
  auto x_of = [&](int i) { return GridPoint(rect.xlo, rect.xhi, i, nx); };
  auto y_of = [&](int j) { return GridPoint(rect.yhi, rect.ylo, j, ny); };
  auto state = [&](int i, int j) -> int {
    int8_t& s = states[index(i, j)];
    if (s < 0) {
      const Real x = x_of(i), y = y_of(j);
      s = static_cast<int8_t>(RelationState(relations, x, y));
      if (keep_evaluated) out.evaluated.emplace_back(x, y);
    }
    return s;
  };
  const objects::PixelMapper mapper(window, W, H);
  int polls = 0;
  auto stopped = [&] {
    if (stop && stop()) out.stopped = true;
    return out.stopped;
  };

  for (int j0 = 0; j0 <= ny; j0 += kCell) {
    for (int i0 = 0; i0 <= nx; i0 += kCell) {
      const bool some_inside =
          state(i0, j0) == kStateInside || state(i0 + kCell, j0) == kStateInside ||
          state(i0, j0 + kCell) == kStateInside || state(i0 + kCell, j0 + kCell) == kStateInside;
      if (some_inside) {
        for (int j = j0; j <= j0 + kCell; j += p) {
          for (int i = i0; i <= i0 + kCell; i += p) {
            const int s1 = state(i, j), s2 = state(i + p, j), s3 = state(i, j + p);
            // Only points of the common rectangle are shaded.
            if (s1 == kStateInside && s2 != kStateUndefined && s3 != kStateUndefined &&
                i + p - 1 <= nx && j + p - 1 <= ny && !visited[index(i, j)]) {
              visited[index(i, j)] = 1;
              const int c = mapper.X(x_of(i)), r = mapper.Y(y_of(j));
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
