/*
 * Implements a curve given by two formulas of one parameter t: the inherited Formula yields Y and
 * XFormula yields X. Single points and batches evaluate this same pair, while plotting, the extent
 * and the stored record go through shared helpers that take the object. Both edit methods only
 * report whether the user accepted; running Recompute afterwards is left to the caller.
 */
#include "objects/parametric_curve.h"

#include "formula/evaluator.h"
#include "objects/curve_points.h"
#include "objects/default_formulas.h"
#include "objects/explicit_function.h"
#include "objects/plot_curve.h"
#include "objects/scale.h"
#include "platform/graphics.h"
#include "platform/state_dump.h"
#include "ui/formula_window.h"
#include "ui/messages.h"
#include "ui/screen_layout.h"
#include "ui/windows.h"

namespace objects {
namespace {

using M = ui::MsgId;

std::string XLine(const ParametricCurve& o) {
  return std::string(ui::Msg(M::kLabelParametricX)) + std::string(o.XFormula.Text().View());
}

// A line cut to `width` characters, the last three of them "...".
std::string Cut(std::string_view line, size_t width) {
  // The dots count towards the width: at width 10 seven characters stay, and 7 + 3 = 10. The test
  // keeps the unsigned subtraction from wrapping round.
  const size_t keep = width >= 3 ? width - 3 : 0;
  return std::string(line.substr(0, keep)) + "...";
}

}  // namespace

// Y comes before X here, and both have the same type, so swapped arguments would still compile.
ParametricCurve::ParametricCurve(const FormulaCode& y, const FormulaCode& x,
                                 const FormulaCode& start, const FormulaCode& end, uint8_t colour)
    : GraphObject(y, start, end, colour) {
  formula::CopyFormula(x, XFormula);
  ArgLetter = 'T';
}

void ParametricCurve::Save(formula::RecordWriter& out) const {
  SaveRecord(out, *this);
}

Real ParametricCurve::PointX(Real t) const {
  return formula::EvaluateFormula(t, 0, XFormula);
}

Real ParametricCurve::PointY(const Real& t) const {
  return formula::EvaluateFormula(t, 0, Formula);
}

void ParametricCurve::PointsXY(std::span<const Real> t, std::span<Real> x,
                               std::span<Real> y) const {
  // X goes first in this call, unlike in the constructor.
  ParametricPoints(XFormula, Formula, t, x, y);
}

std::string ParametricCurve::Caption() const {
  return std::string(ui::Msg(M::kCaptionParametric)) + std::string(Formula.Text().View());
}

void ParametricCurve::Draw() {
  PlotCurve(*this);
}

void ParametricCurve::Recompute() {
  // The extent is computed with the scale's present PlotPoints.
  SetExtent(ComputeExtent(*this, Scale().PlotPoints));
}

bool ParametricCurve::EditParameters() {
  return EditInterval(*this);
}

bool ParametricCurve::EditDefinition() {
  return EditParametricFormulas(*this);
}

std::string ParametricCurve::Describe(int width) const {
  return DescribeParametric(Caption(), XLine(*this), width);
}

void ParametricCurve::ShowInfo() {
  ShowCurveInfo(*this);
  // The common info above is requested in either mode; only the extra X line needs graphics.
  if (!platform::GraphActive()) return;
  const platform::ScopedDrawState saved;
  ui::SetObjectPanelViewPort();
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizDir, 1);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  platform::SetColor(Color);
  ui::WriteTextAt(0, 3, XLine(*this));
}

void ParametricCurve::StateFields(platform::JsonWriter& j) const {
  j.Key("XFormula").String(XFormula.Text().View());
}

bool EditParametricFormulas(ParametricCurve& c) {
  ui::OpenFormulaWindow('T', "");
  bool ok = false;
  ui::EditFormulaCopy(ui::Msg(M::kLabelParametricX), false, ok, c.XFormula);
  ui::CloseWindow();
  // Cancelling the X formula ends the edit before Y is asked for.
  if (!ok) return false;
  c.XFormulaSpare = 0;
  return EditMainFormula(c);
}

std::string DescribeParametric(std::string_view caption, std::string_view x_line, int width) {
  const size_t w = width > 0 ? static_cast<size_t>(width) : 0;
  std::string out;
  // At width 20 a caption of 19 characters needs the "\r" to end its row, while one of 20 fills
  // the row and a longer one is cut to exactly 20, so neither gets a break.
  if (caption.size() < w)
    out = std::string(caption) + "\r";
  else if (caption.size() == w)
    out = std::string(caption);  // the panel wraps after it
  else
    out = Cut(caption, w);
  out += x_line.size() <= w ? std::string(x_line) : Cut(x_line, w);
  return out;
}

std::unique_ptr<GraphObject> CreateParametricCurve(uint8_t colour) {
  const DefaultFormulas& d = Defaults();
  return std::make_unique<ParametricCurve>(d.ParametricY, d.ParametricX, d.IntervalStart,
                                           d.IntervalEnd, colour);
}

std::unique_ptr<GraphObject> LoadParametricCurve(formula::RecordReader& in) {
  // Owned from the start, so a failed load frees the half-filled object.
  auto o = std::unique_ptr<ParametricCurve>(new ParametricCurve());
  if (!LoadRecord(in, *o)) return nullptr;
  return o;
}

}  // namespace objects
