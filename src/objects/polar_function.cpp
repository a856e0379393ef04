/*
 * Supplies a curve given by a radius formula over the polar angle. The arithmetic of its points
 * and its caption are its own, while plotting, editing and the info panel go to shared curve
 * routines. Recompute stores the extent that the automatic scale later reads. New objects start
 * from the default formulas, loaded ones from a record.
 */
#include "objects/polar_function.h"

#include "objects/curve_points.h"
#include "objects/default_formulas.h"
#include "objects/explicit_function.h"
#include "objects/plot_curve.h"
#include "objects/scale.h"
#include "ui/messages.h"

namespace objects {
PolarFunction::PolarFunction(const FormulaCode& r, const FormulaCode& start, const FormulaCode& end,
                             uint8_t colour)
    : GraphObject(r, start, end, colour) {
  ArgLetter = 'F';
}

void PolarFunction::Save(formula::RecordWriter& out) const {
  SaveRecord(out, *this);
}

Real PolarFunction::PointX(Real f) const {
  return PolarX(Formula, f);
}

Real PolarFunction::PointY(const Real& f) const {
  return PolarY(Formula, f);
}

void PolarFunction::PointsXY(std::span<const Real> f, std::span<Real> x, std::span<Real> y) const {
  PolarPoints(Formula, f, x, y);
}

std::string PolarFunction::Caption() const {
  return std::string(ui::Msg(ui::MsgId::kCaptionPolar)) + std::string(Formula.Text().View());
}

void PolarFunction::Draw() {
  PlotCurve(*this);
}

void PolarFunction::Recompute() {
  // The extent depends on the step count of this moment; changing that setting does not by itself
  // refresh it.
  SetExtent(ComputeExtent(*this, Scale().PlotPoints));
}

bool PolarFunction::EditParameters() {
  return EditInterval(*this);
}

bool PolarFunction::EditDefinition() {
  return EditMainFormula(*this);
}

void PolarFunction::ShowInfo() {
  ShowCurveInfo(*this);
}

std::unique_ptr<GraphObject> CreatePolarFunction(uint8_t colour) {
  const DefaultFormulas& d = Defaults();
  return std::make_unique<PolarFunction>(d.Polar, d.IntervalStart, d.IntervalEnd, colour);
}

std::unique_ptr<GraphObject> LoadPolarFunction(formula::RecordReader& in) {
  // The default constructor is private, so make_unique cannot call it, but this friend can.
  auto o = std::unique_ptr<PolarFunction>(new PolarFunction());
  if (!LoadRecord(in, *o)) return nullptr;
  return o;
}

}  // namespace objects
