// Index: state; mapping; automatic scale; picture commands (ClearPicture,
// DrawMarked, RedrawAll); user scale and scale mode; the settings commands;
// the state-dump part. The axes are drawn in axes.cpp.
#include "objects/scale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

#include "formula/format_number.h"
#include "formula/rounding.h"
#include "formula/text.h"
#include "objects/slots.h"
#include "platform/graphics.h"
#include "platform/state_dump.h"
#include "ui/help_context.h"
#include "ui/input.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/screen_layout.h"
#include "ui/windows.h"

namespace objects {
namespace {

using M = ui::MsgId;

ScaleState g_scale;

uint8_t PollInput() {
  return ui::PollKeyOrClick();
}

// The label frame: the graph area's columns, 11 rows more above and below.
ui::Rect LabelFrame() {
  const ui::Rect plot = ui::Layout().PlotArea;
  return {plot.x1, plot.y1 - 11, plot.x2, plot.y2 + 11};
}

}  // namespace

void InitScale() {
  g_scale = ScaleState{};
  g_scale.poll = PollInput;
}

ScaleState& Scale() {
  return g_scale;
}

// --- Mapping ---------------------------------------------------------------------------
int16_t ScreenX(Real x) {
  return ScreenX(g_scale.window, g_scale.W, x);
}
int16_t ScreenY(Real y) {
  return ScreenY(g_scale.window, g_scale.H, y);
}

// --- The window ------------------------------------------------------------------------
void SetWindow(const Window& w) {
  if (w == g_scale.window) return;
  g_scale.history.Push(g_scale.window);
  g_scale.window = w;
}

bool PreviousWindow() {
  return g_scale.history.Pop(g_scale.window);
}

// --- Automatic scale ---------------------------------------------------------------------
namespace {
// 10^e: a positive power by multiplying integers (exact up to 10^27 in the
// 80-bit format), a negative one as one division of that, so rounded once.
// Accumulating 10·b from 1e-100 instead leaves 10 at 10 + 1e-18, and the
// grid of a window ten units wide then starts one unit late.
Real PowerOfTen(int e) {
  Real p = 1;
  for (int i = 0; i < (e < 0 ? -e : e); ++i) p *= 10;
  return e < 0 ? 1 / p : p;
}
}  // namespace

Real TickStep(Real r) {
  constexpr int kLowest = -100, kHighest = std::numeric_limits<Real>::max_exponent10;
  // Below the smallest power searched (NaN included) the search never starts.
  if (!(r >= PowerOfTen(kLowest)))
    return r / PowerOfTen(kLowest - 1) >= 4 ? PowerOfTen(kLowest - 1) : PowerOfTen(kLowest - 2);
  // The largest power of ten not above r; an infinite range stops at the largest one.
  int e = std::isfinite(r) ? static_cast<int>(std::floor(std::log10(r))) : kHighest;
  e = std::clamp(e, kLowest, kHighest);
  if (PowerOfTen(e) > r) --e;  // the logarithm may be off by one at a power
  if (e < kHighest && PowerOfTen(e + 1) <= r) ++e;
  const Real b = PowerOfTen(e);
  return r / b >= 4 ? b : PowerOfTen(e - 1);
}

Real AlignDown(Real a, Real step) {
  return step * std::trunc(a / step);
}

void AddMargins(Window& w, int W, int H) {
  auto widen_empty = [](Real& lo, Real& hi) {
    if (hi != lo) return;
    const Real v = hi;
    if (v == 0) {
      hi = 1;
      lo = -1;
    } else {
      hi = v + std::fabs(v) / 2;
      lo = v - std::fabs(v) / 2;
    }
  };
  widen_empty(w.MinY, w.MaxY);
  widen_empty(w.MinX, w.MaxX);
  w.MaxY = w.MaxY + 5 * (w.MaxY - w.MinY) / H;
  w.MinY = w.MinY - 5 * (w.MaxY - w.MinY) / H;
  w.MaxX = w.MaxX + 5 * (w.MaxX - w.MinX) / W;
  w.MinX = w.MinX - 5 * (w.MaxX - w.MinX) / W;
}

Window ScaleFromExtents(std::span<const Extent> extents, int W, int H) {
  Window w;
  if (extents.empty()) return w;
  w = {extents[0].MinX, extents[0].MaxX, extents[0].MinY, extents[0].MaxY};
  for (const Extent& e : extents) {
    w.MinX = ui::MinOf(w.MinX, e.MinX);
    w.MaxX = ui::MaxOf(w.MaxX, e.MaxX);
    w.MinY = ui::MinOf(w.MinY, e.MinY);
    w.MaxY = ui::MaxOf(w.MaxY, e.MaxY);
  }
  AddMargins(w, W, H);
  return w;
}

// --- Picture -----------------------------------------------------------------------------
void SetGraphViewPort() {
  const ui::Rect r = ui::Layout().PlotArea;
  ui::SetViewPortTo(r);
  g_scale.W = r.x2 - r.x1;
  g_scale.H = r.y2 - r.y1;
}

void ClearPicture() {
  if (platform::GraphActive()) {
    const ui::Rect frame = LabelFrame();
    ui::SetViewPortTo(frame);
    platform::SetFillStyle(platform::kSolidFill, ui::Colours().GraphBack);
    platform::Bar(0, 0, frame.x2 - frame.x1, frame.y2 - frame.y1);
    DrawAxes();
  }
  for (int n = 1; n <= 5; ++n)
    if (GraphObject* o = SlotObject(n)) o->Plotted = false;
  g_scale.PictureShown = false;
  if (platform::GraphActive()) SetGraphViewPort();
  RefreshSelection();
}

void ScaleFromObjects(std::span<const int> slots) {
  if (!g_scale.AutoScale || slots.empty()) return;
  std::vector<Extent> extents;
  extents.reserve(slots.size());
  for (int n : slots)
    if (const GraphObject* o = SlotObject(n)) extents.push_back(o->GetExtent());
  if (extents.empty()) return;
  SetWindow(ScaleFromExtents(extents, g_scale.W, g_scale.H));
}

namespace {

// Fits the window to the objects of the list, clears the picture and plots them.
void PlotList(const std::vector<int>& list) {
  if (list.empty()) {
    ClearPicture();
    return;
  }
  ScaleFromObjects(list);
  ClearPicture();
  for (int n : list)
    if (GraphObject* o = SlotObject(n)) o->Draw();
  g_scale.PictureShown = true;
  RefreshSelection();
}

}  // namespace

void DrawMarked() {
  SetGraphViewPort();
  RefreshSelection();
  const SelectionState& s = Selection();
  std::vector<int> list;
  for (int i = 1; i <= s.MarkedCount; ++i) list.push_back(s.MarkedList[static_cast<size_t>(i)]);
  PlotList(list);
}

void RedrawAll() {
  SetGraphViewPort();
  std::vector<int> list;
  for (int n = 1; n <= 5; ++n)
    if (const GraphObject* o = SlotObject(n); o && o->Plotted) list.push_back(n);
  PlotList(list);
}

// --- User scale and scale mode ------------------------------------------------------------
void DefineUserScale() {
  // Reached by Alt-U too, which has no menu item: the scale's topic.
  const ui::ScopedInputSettings outer;
  ui::SetHelpContext(ui::kHelpScaleSetting);
  g_scale.AutoScale = false;
  Window w = g_scale.window;
  if (!ui::AskNumbers(ui::Msg(M::kScaleTitle), {{M::kLabelMinX, &w.MinX},
                                                {M::kLabelMaxX, &w.MaxX},
                                                {M::kLabelMinY, &w.MinY},
                                                {M::kLabelMaxY, &w.MaxY}}))
    return;
  for (const Real v : {w.MinX, w.MaxX, w.MinY, w.MaxY})
    if (!formula::IsDefined(v)) return;
  if (!(w.MinX < w.MaxX) || !(w.MinY < w.MaxY)) return;
  SetWindow(w);
  if (g_scale.PictureShown)
    RedrawAll();
  else
    ClearPicture();
}

void SetScaleMode(int mode) {
  g_scale.AutoScale = mode != 0;
  // A pull-down still open (Alt-U pressed inside it) goes before the user
  // scale redraws the picture: closed afterwards, it would put back the old
  // picture it covered.
  ui::CloseWindow();
  if (mode == 0) DefineUserScale();
  // The hint panel shows the mode: keep it true at once.
  ShowScaleMode(g_scale.shown_file_name);
}

void ShowScaleMode(std::string file_name) {
  g_scale.shown_file_name = file_name;
  const int h = ui::CellHeight();
  if (h <= 12 || !platform::GraphActive()) return;
  const platform::ScopedDrawState saved;
  ui::SetHintViewPort();
  platform::SetFillStyle(platform::kSolidFill, ui::Colours().Panel);
  platform::Bar(0, 9 * h, ui::ViewportWidth() - 1, 11 * h);
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizDir, 1);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  platform::SetColor(ui::Colours().PanelText);
  ui::WriteTextAt(0, 9, ui::Msg(g_scale.AutoScale ? M::kScaleAuto : M::kScaleUser));

  std::string name = formula::LowerCaseText(file_name);
  const int columns = (ui::ViewportWidth() - 1) / 8;
  if (static_cast<int>(name.size()) > columns) {
    const size_t slash = name.find_last_of("\\/:");
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    const int keep = columns - static_cast<int>(base.size()) - 3;
    name = name.substr(0, keep > 0 ? static_cast<size_t>(keep) : 0) + "..." + base;
  }
  ui::WriteTextAt(0, 10, name);
}

// --- Settings commands ---------------------------------------------------------------------
void ScaleSettingCommand() {
  const ui::ScopedInputSettings outer;
  std::array<ui::MenuItem, 2> items;
  items[0].text = std::string(ui::Msg(M::kMenuScaleUser));
  items[1].text = std::string(ui::Msg(M::kMenuScaleAuto));
  ui::SetHelpContext(ui::kHelpScaleSetting);
  int choice = g_scale.AutoScale ? 1 : 0;
  const uint8_t key = ui::PopupMenu(400, 4 * ui::CellHeight() - 3, 176, 1, items.data(), choice);
  if (key == ui::kCharEnter || key == ui::kZoneMenu) SetScaleMode(choice);
}

void PlotPointsCommand() {
  Real v = g_scale.PlotPoints;
  ui::PromptNumber(ui::Msg(M::kLabelPlotPoints), ui::Msg(M::kPlotPointsTitle), v, 10, 500);
  g_scale.PlotPoints = static_cast<int16_t>(formula::RoundHalfEven(v));
}

void CoordinateTypeCommand() {
  const ui::ScopedInputSettings outer;
  std::array<ui::MenuItem, 2> items;
  items[0].text = std::string(ui::Msg(M::kMenuCoordCartesian));
  items[1].text = std::string(ui::Msg(M::kMenuCoordPolar));
  ui::SetHelpContext(ui::kHelpCoordinateType);
  int choice = g_scale.PolarCoordinates ? 1 : 0;
  const uint8_t key = ui::PopupMenu(400, 6 * ui::CellHeight() - 6, 144, 1, items.data(), choice);
  if (key == ui::kCharEnter || key == ui::kZoneMenu) g_scale.PolarCoordinates = choice == 1;
}

std::string ScaleJson() {
  const ScaleState& s = g_scale;
  platform::JsonWriter j;
  j.BeginObject().Key("MinX").Real(s.window.MinX).Key("MaxX").Real(s.window.MaxX);
  j.Key("MinY").Real(s.window.MinY).Key("MaxY").Real(s.window.MaxY);
  j.Key("AutoScale").Flag(s.AutoScale).Key("PlotPoints").Int(s.PlotPoints);
  j.Key("PictureShown").Flag(s.PictureShown).Key("PolarCoordinates").Flag(s.PolarCoordinates);
  j.Key("W").Int(s.W).Key("H").Int(s.H).Key("History").Int(s.history.Size()).EndObject();
  return j.Text();
}

}  // namespace objects
