/*
 * Gives a curve whose y is one formula's value and whose x is the parameter itself. Plotting, the
 * extent scan, both dialogs and the panel are left to free functions that take the object, so
 * little state is handled here. An edit changes the formulas and, for the interval, their cached
 * values, but not the extent, which stays as it was until Recompute runs. New objects start from
 * the default formulas or from a stored record, and both factories return them as the base type.
 */
#include "objects/explicit_function.h"

#include <algorithm>

#include <cmath>

#include "formula/evaluator.h"
#include "formula/format_number.h"
#include "objects/curve_points.h"
#include "objects/default_formulas.h"
#include "objects/plot_curve.h"
#include "objects/scale.h"
#include "platform/graphics.h"
#include "ui/formula_window.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/screen_layout.h"
#include "ui/windows.h"

namespace objects {
namespace {

using M = ui::MsgId;

std::string Text(M id) {
  return std::string(ui::Msg(id));
}

}  // namespace

void ExplicitFunction::Save(formula::RecordWriter& out) const {
  SaveRecord(out, *this);
}

// Must stay exactly the formula's value at (t, 0): PointYFormula hands out the same formula, and
// the plotter may evaluate it directly in place of this call.
Real ExplicitFunction::PointY(const Real& t) const {
  return formula::EvaluateFormula(t, 0, Formula);
}

// PointsOnAnyThread answers true, so this may run on several threads over separate spans and must
// not write to the object.
void ExplicitFunction::PointsXY(std::span<const Real> t, std::span<Real> x,
                                std::span<Real> y) const {
  FunctionPoints(Formula, t, x, y);
}

std::string ExplicitFunction::Caption() const {
  return Text(M::kCaptionExplicit) + std::string(Formula.Text().View());
}

void ExplicitFunction::Draw() {
  PlotCurve(*this);
}

void ExplicitFunction::Recompute() {
  // The sampling density comes from the current scale, so the bounds found can change with
  // PlotPoints even when the formula does not.
  SetExtent(ComputeExtent(*this, Scale().PlotPoints));
}

bool ExplicitFunction::EditParameters() {
  return EditInterval(*this);
}

bool ExplicitFunction::EditDefinition() {
  return EditMainFormula(*this);
}

void ExplicitFunction::ShowInfo() {
  ShowCurveInfo(*this);
}

std::unique_ptr<GraphObject> CreateExplicitFunction(uint8_t colour) {
  const DefaultFormulas& d = Defaults();
  return std::make_unique<ExplicitFunction>(d.Explicit, d.IntervalStart, d.IntervalEnd, colour);
}

std::unique_ptr<GraphObject> LoadExplicitFunction(formula::RecordReader& in) {
  // make_unique could not reach the private default constructor; this function is a friend and
  // can. If the read fails, the half-filled object is destroyed on return.
  auto o = std::unique_ptr<ExplicitFunction>(new ExplicitFunction());
  if (!LoadRecord(in, *o)) return nullptr;
  return o;
}

// --- Shared dialogs and panel ------------------------------------------------------------
bool EditInterval(GraphObject& o) {
  ui::OpenFormulaWindow(' ', ui::Msg(M::kIntervalTitle));
  // The dialogs work on copies, so a cancel or a refused interval leaves both ends of the object
  // untouched.
  FormulaCode a = o.DomainMinExpr.formula, b = o.DomainMaxExpr.formula;
  bool ok = false;
  ui::EditFormulaCopy(ui::Msg(M::kLabelIntervalA), true, ok, a);
  if (ok) ui::EditFormulaCopy(ui::Msg(M::kLabelIntervalB), true, ok, b);
  ui::CloseWindow();
  if (!ok) return false;
  // Equal ends are refused as well as reversed ones: A = 2, B = 2 and A = 3, B = 1 both return
  // false. The negated form also refuses a comparison with NaN.
  if (!(formula::EvaluateFormula(0, 0, a) < formula::EvaluateFormula(0, 0, b))) return false;
  formula::EvaluateConstant(a, o.DomainMinExpr);
  formula::EvaluateConstant(b, o.DomainMaxExpr);
  return true;
}

bool EditMainFormula(GraphObject& o) {
  ui::OpenFormulaWindow(static_cast<char>(o.ArgLetter), "");
  bool ok = false;
  ui::EditFormulaCopy(o.Caption(), false, ok, o.Formula);
  ui::CloseWindow();
  return ok;
}

void ShowCurveInfo(const GraphObject& o) {
  if (!platform::GraphActive()) return;
  // Taken before the viewport, fill and text settings change, so that they are put back on return.
  const platform::ScopedDrawState saved;
  ui::SetObjectPanelViewPort();
  platform::SetFillStyle(platform::kSolidFill, ui::Colours().StatusBack);
  platform::Bar(0, 0, ui::ViewportWidth() - 1, ui::ViewportHeight() - 1);
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizDir, 1);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  platform::SetColor(o.Color);
  // The caption has rows 0..5; a longer one is cut there, not drawn over "A=".
  ui::WriteTextAt(0, 0, FitRows(o.Caption(), std::max(ui::ViewportWidth() / 8, 1), 6));
  ui::WriteTextAt(0, 6, Text(M::kLabelA) + formula::FormatNumber(o.DomainMin()));
  ui::WriteTextAt(0, 7, Text(M::kLabelB) + formula::FormatNumber(o.DomainMax()));
  // Each bound is tested by itself and has a fixed row, so an undefined one leaves its row blank
  // and the other does not move.
  if (formula::IsDefined(o.ExtentMinY))
    ui::WriteTextAt(0, 9, Text(M::kLabelMinY) + formula::FormatNumber(o.ExtentMinY));
  if (formula::IsDefined(o.ExtentMaxY))
    ui::WriteTextAt(0, 10, Text(M::kLabelMaxY) + formula::FormatNumber(o.ExtentMaxY));
}

}  // namespace objects
