// Index: the chart layouts; drawing; the frequency table; the windows and
// the menu commands.
#include "stats/sample_charts.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "formula/format_number.h"
#include "objects/slots.h"
#include "platform/graphics.h"
#include "ui/help_context.h"
#include "ui/input.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/text_editor.h"
#include "ui/windows.h"

namespace stats {
namespace {

using M = ui::MsgId;

// Turns a grouped sample into pictures, a table and text windows. ChartLines builds the strokes of
// the current chart in graph coordinates without touching the screen, and DrawSampleChart scales
// and draws them. The table and the charts rely on the counts, interval width and runs left by the
// last Recompute, and nothing here groups the values again. The menu commands work on the sample
// in the current slot and do nothing when it holds something else.
std::string Text(M id) {
  return std::string(ui::Msg(id));
}

SampleObject* CurrentSample() {
  return AsSample(objects::CurrentSlotObject());
}

// The text cut to 26 characters with s inserted before column `at` (from 1).
std::string InsertAt(std::string line, size_t at, const std::string& s) {
  // Column 15 is index 14. The min turns a column past the end into appending, where insert would
  // throw; text pushed beyond the line width is cut off.
  line.insert(std::min(at - 1, line.size()), s);
  return line.substr(0, ui::kLineWidth);
}

}  // namespace

// --- Layouts ---------------------------------------------------------------------------------
ChartLayout ChartLines(const SampleObject& o, const objects::Window& window) {
  ChartLayout c;
  c.mean = o.mean;
  c.low = o.mean - o.stdDev;
  c.high = o.mean + o.stdDev;
  const int n = o.count;
  const int k = std::clamp<int>(o.intervalCount, 0, kMaxIntervals);
  // With an impossible n the layout keeps the three mark positions but has no lines; this also
  // protects the divisions by n below.
  if (n < 1 || n > kMaxSampleSize) return c;
  const Real a = o.DomainMin(), b = o.DomainMax();
  auto line = [&c](Real x0, Real y0, Real x1, Real y1, bool guide = false) {
    c.lines.push_back({x0, y0, x1, y1, guide});
  };
  auto cdf = [&](int i) { return static_cast<Real>(o.cumCounts[static_cast<size_t>(i)]) / n; };
  switch (o.chartType) {
    case kChartHistogram: {
      const Real nh = n * o.intervalWidth;
      if (!(nh > 0)) return c;
      // Starting from the first bar's own height gives the first vertical stroke at a no length.
      Real previous = o.Count(1) / nh;
      for (int i = 1; i <= k; ++i) {
        const Real L = Boundary(a, b, i - 1, k), R = Boundary(a, b, i, k);
        const Real d = o.Count(i) / nh;
        line(L, d, R, d);
        line(L, previous, L, d);
        // The dotted guide starts at the lower of the two neighbouring heights, so it does not run
        // over the solid stroke. For bars of 0.2 and 0.5, the solid part spans 0.2 to 0.5 and the
        // guide 0.2 to 0.
        line(L, std::min(std::fabs(previous), std::fabs(d)), L, 0, true);
        previous = d;
      }
      break;
    }
    case kChartStepCdf:
    case kChartContinuousCdf: {
      const bool steps = o.chartType == kChartStepCdf;
      // Left of the domain the function is 0 and right of it 1; this line and the one after the
      // loop carry it to the window's edges.
      line(window.MinX, 0, a, 0);
      Real previous = 0;
      for (int i = 1; i <= k; ++i) {
        const Real L = Boundary(a, b, i - 1, k), R = Boundary(a, b, i, k);
        const Real F = cdf(i);
        // With n = 50 and cumulative counts 10 and 25, F is 0.2 and then 0.5. The step chart jumps
        // to 0.2 at a and stays level across the interval, as PointY reports it; the continuous
        // one climbs from 0 at a to 0.2 at the interval's right end.
        if (steps) {
          line(L, F, R, F);
          line(L, previous, L, F);
        } else {
          line(L, previous, R, F);
        }
        line(L, previous, L, 0, true);
        previous = F;
      }
      line(b, 1, window.MaxX, 1);
      break;
    }
    case kChartPolygon: {
      const int distinct = std::clamp<int>(o.distinctCount, 0, n);
      auto point = [&](int r, Real& x, Real& y) {
        const SampleGroup& g = o.groups[static_cast<size_t>(r)];
        // A run's last index leads to its value. The values 2, 2, 3 form runs with last 2 and 3,
        // which gives the points (2, 2/3) and (3, 1/3). The clamp keeps the index inside the
        // stored values.
        x = o.values[static_cast<size_t>(std::clamp<int>(g.last, 0, n + 1))];
        y = static_cast<Real>(g.count) / n;
      };
      // Each pass joins a point to the one before it, so a sample with fewer than two runs gives
      // no lines.
      for (int r = 2; r <= distinct; ++r) {
        Real x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        point(r - 1, x0, y0);
        point(r, x1, y1);
        line(x0, y0, x1, y1);
        line(x0, y0, x0, 0, true);
      }
      break;
    }
    default:
      break;
  }
  return c;
}

// --- Drawing -----------------------------------------------------------------------------------
void DrawSampleChart(const SampleObject& o) {
  if (!platform::GraphActive()) return;
  objects::SetGraphViewPort();
  const objects::ScaleState& scale = objects::Scale();
  const ChartLayout c = ChartLines(o, scale.window);
  const platform::ScopedDrawState saved;
  // Set ahead of the loop because the guide branch changes only colour and line style, not the
  // write mode.
  platform::SetWriteMode(platform::kCopyPut);
  const int guide_colour = ui::Colours().EditFrame;
  auto x = [](Real v) { return objects::ScreenX(v); };
  auto y = [](Real v) { return objects::ScreenY(v); };
  for (const ChartLine& l : c.lines) {
    // Guides and solid strokes alternate in the list, so the pen is set anew for each line.
    if (l.guide) {
      platform::SetColor(guide_colour);
      platform::SetLineStyle(platform::kDottedLn, 0xFFFF, platform::kNormWidth);
    } else {
      platform::SetSolidPen(o.Color, platform::kCopyPut);
    }
    platform::Line(x(l.x0), y(l.y0), x(l.x1), y(l.y1));
  }
  platform::SetColor(o.Color);
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizDir, 1);
  platform::SetTextJustify(platform::kCenterText, platform::kCenterText);
  // The marks for the mean and one deviation to either side sit on the x axis and appear for all
  // chart types.
  platform::OutTextXY(x(c.mean), y(0), ui::Msg(M::kChartMeanMark));
  platform::OutTextXY(x(c.low), y(0), ui::Msg(M::kChartDeviationMark));
  platform::OutTextXY(x(c.high), y(0), ui::Msg(M::kChartDeviationMark));
}

// --- The frequency table -------------------------------------------------------------------------
std::vector<std::string> FrequencyTableLines(const SampleObject& o) {
  std::vector<std::string> lines;
  const int k = std::clamp<int>(o.intervalCount, 0, kMaxIntervals);
  const Real a = o.DomainMin(), b = o.DomainMax();
  // Boundaries and count rows alternate, and b closes the list: 7 intervals give 15 lines.
  for (int i = 1; i <= k; ++i) {
    lines.push_back(ui::PadLine(formula::FormatNumber(Boundary(a, b, i - 1, k))));
    // The interval's count starts at column 15 and the cumulative count at column 20. A count has
    // at most four digits, so the first number ends by column 18 and a blank remains between them.
    std::string row = InsertAt(ui::BlankLine(), 15, formula::FormatNumber(o.Count(i)));
    row = InsertAt(row, 20, formula::FormatNumber(o.cumCounts[static_cast<size_t>(i)]));
    lines.push_back(row);
  }
  lines.push_back(ui::PadLine(formula::FormatNumber(b)));
  return lines;
}

// --- Windows and commands
// -------------------------------------------------------------------------
void ChooseChartTypeCommand() {
  const ui::ScopedInputSettings outer;
  SampleObject* o = CurrentSample();
  if (!o) return;
  // The chosen row is stored as chartType, so the rows must keep the order of the ChartType
  // values.
  std::array<ui::MenuItem, kChartTypeCount> items;
  items[0].text = Text(M::kChartHistogram);
  items[1].text = Text(M::kChartStepCdf);
  items[2].text = Text(M::kChartContinuousCdf);
  items[3].text = Text(M::kChartPolygon);
  ui::SetHelpContext(ui::kHelpChartType);
  int choice = std::min<int>(o->chartType, kChartTypeCount - 1);
  const uint8_t key =
      ui::PopupMenu(440, 3 * ui::CellHeight() - 3, 168, kChartTypeCount - 1, items.data(), choice);
  // Only these two keys accept the choice; any other leaves the chart as it was.
  if (key != ui::kCharEnter && key != ui::kZoneMenu) return;
  if (choice < 0 || choice >= kChartTypeCount) return;
  o->chartType = static_cast<uint8_t>(choice);
  // The new top has to be in place before the redraw below.
  o->SetExtentFromChartType();
  if (o->Plotted) objects::RedrawAll();
  objects::DrawStatusSlots(true);
  objects::ShowObjectPanel();
}

void ShowFrequencyTableCommand() {
  const ui::ScopedInputSettings outer;
  const SampleObject* o = CurrentSample();
  if (!o) return;
  ui::LineList lines = FrequencyTableLines(*o);
  uint8_t key = 0;
  ui::EditLines(lines, key);  // a view: whatever is changed is dropped
}

void ShowCharacteristicsCommand() {
  SampleObject* o = CurrentSample();
  if (!o) return;
  // These three means are worked out on demand and kept in the object, from where Save writes them
  // to the record. The arithmetic mean, mode and median come from the last Recompute.
  const Means m = SampleMeans(o->values, o->count);
  o->harmonicMean = m.harmonic;
  o->geometricMean = m.geometric;
  o->quadraticMean = m.quadratic;
  // Used only as an index for the largest value, and clamped to stay inside the array; the window
  // prints count itself. The smallest and largest are read from the two ends of the ascending
  // values.
  const int n = std::clamp<int>(o->count, 1, kMaxSampleSize);
  auto f = [](Real v) { return formula::FormatNumber(v); };
  const int h = ui::CellHeight();
  ui::ShowTextWindow(
      400, 7 * h, 620, 20 * h, ui::Msg(M::kStatsTitle),
      {Text(M::kSampleSizeTitle) + std::to_string(o->count), Text(M::kStatsRange),
       Text(M::kStatsMin) + f(o->values[1]),
       Text(M::kStatsMax) + f(o->values[static_cast<size_t>(n)]), Text(M::kStatsMode) + f(o->mode),
       Text(M::kStatsMedian) + f(o->median), Text(M::kStatsHarmonic) + f(m.harmonic),
       Text(M::kStatsGeometric) + f(m.geometric), Text(M::kStatsArithmetic) + f(o->mean),
       Text(M::kStatsQuadratic) + f(m.quadratic)});
}

}  // namespace stats
