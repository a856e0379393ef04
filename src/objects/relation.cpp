/*
 * Keeps an implicit curve, the zeros of a formula in x and y, together with the rectangle it is
 * looked for in. Each end of the rectangle is held as a formula with its computed value. The
 * dialogs replace the formulas, Recompute turns the end values into the extent, and Draw passes
 * the same values to the plotter. Since a record may hold damaged values, Recompute checks the
 * ends and Label the length byte.
 */
#include "objects/relation.h"

#include <cmath>

#include "formula/evaluator.h"
#include "formula/format_number.h"
#include "objects/curve_points.h"
#include "objects/default_formulas.h"
#include "objects/explicit_function.h"
#include "platform/graphics.h"
#include "platform/state_dump.h"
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

void SetLabel(std::array<uint8_t, 6>& label, std::string_view text) {
  // Clears the bytes past the text too, since all six go into the record.
  label.fill(0);
  // Cuts the text to the five characters that fit after the length byte.
  const size_t n = text.size() < 5 ? text.size() : 5;
  label[0] = static_cast<uint8_t>(n);
  for (size_t i = 0; i < n; ++i) label[i + 1] = static_cast<uint8_t>(text[i]);
}

// Puts a text on the keypad's "E" key for as long as it lives.
class SecondVariableKey {
 public:
  // SetSecondKey hands back the text it replaces, and the destructor restores that on every way
  // out of the scope.
  explicit SecondVariableKey(std::string_view text) : before_(ui::SetSecondKey(text)) {}
  ~SecondVariableKey() { ui::SetSecondKey(before_); }
  SecondVariableKey(const SecondVariableKey&) = delete;
  SecondVariableKey& operator=(const SecondVariableKey&) = delete;

 private:
  std::string before_;
};

}  // namespace

Relation::Relation(const FormulaCode& g, const FormulaCode& start, const FormulaCode& end,
                   uint8_t colour)
    : GraphObject(g, start, end, colour) {
  // The y ends come from the same two formulas as the x ends, so a new relation covers a square:
  // formulas -5 and 5 would give -5..5 both ways.
  formula::EvaluateConstant(start, DomainMinYExpr);
  formula::EvaluateConstant(end, DomainMaxYExpr);
  ArgLetter = 'G';
  SecondLetter = 'Y';
  SetLabel(RelationLabel, ui::Msg(M::kRelationLabel));
}

void Relation::Save(formula::RecordWriter& out) const {
  SaveRecord(out, *this);
}

Real Relation::PointY(const Real& t) const {
  // With y held at 0, a formula x*x+y*y-4 at t = 3 gives 5.
  return formula::EvaluateFormula(t, 0, Formula);
}

void Relation::PointsXY(std::span<const Real> t, std::span<Real> x, std::span<Real> y) const {
  FunctionPoints(Formula, t, x, y);
}

std::string Relation::Caption() const {
  return Text(M::kCaptionRelation) + std::string(Formula.Text().View());
}

void Relation::Draw() {
  PlotRelation(*this, Domain());
}

void Relation::Recompute() {
  // The domain's ends, each pair only when it is a defined range: ends read
  // from a damaged file may be anything, and the extent holds no undefined value.
  auto range = [](Real lo, Real hi, Real& min, Real& max) {
    // A NaN end fails these comparisons and so makes the pair unusable; ends 3 and -3 fail lo <=
    // hi, while equal ends pass.
    const bool usable = std::fabs(lo) < formula::UndefinedValue &&
                        std::fabs(hi) < formula::UndefinedValue && lo <= hi;
    min = usable ? lo : kNoExtent;
    max = usable ? hi : -kNoExtent;
  };
  Extent e;
  range(DomainMin(), DomainMax(), e.MinX, e.MaxX);
  range(DomainMinY(), DomainMaxY(), e.MinY, e.MaxY);
  SetExtent(e);
}

bool Relation::EditParameters() {
  return EditDomain(*this);
}

bool Relation::EditDefinition() {
  return EditRelation(*this);
}

std::string Relation::Label() const {
  // The byte may have come from a record, so holding it to 5 keeps the read inside the six-byte
  // array.
  const size_t n = RelationLabel[0] < 5 ? RelationLabel[0] : 5;
  return std::string(reinterpret_cast<const char*>(RelationLabel.data() + 1), n);
}

void Relation::ShowInfo() {
  if (!platform::GraphActive()) return;
  const platform::ScopedDrawState saved;
  ui::SetObjectPanelViewPort();
  platform::SetFillStyle(platform::kSolidFill, ui::Colours().StatusBack);
  platform::Bar(0, 0, ui::ViewportWidth() - 1, ui::ViewportHeight() - 1);
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizDir, 1);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  platform::SetColor(Color);
  ui::WriteTextAt(0, 0, Caption());
  ui::WriteTextAt(0, 6, Text(M::kLabelXA) + formula::FormatNumber(DomainMin()));
  ui::WriteTextAt(0, 7, Text(M::kLabelXB) + formula::FormatNumber(DomainMax()));
  ui::WriteTextAt(0, 9, Text(M::kLabelYA) + formula::FormatNumber(DomainMinY()));
  ui::WriteTextAt(0, 10, Text(M::kLabelYB) + formula::FormatNumber(DomainMaxY()));
}

void Relation::StateFields(platform::JsonWriter& j) const {
  j.Key("yA").String(DomainMinYExpr.formula.Text().View());
  j.Key("yB").String(DomainMaxYExpr.formula.Text().View());
  j.Key("DomainMinY").Real(DomainMinY()).Key("DomainMaxY").Real(DomainMaxY());
  j.Key("SecondLetter").String(std::string(1, static_cast<char>(SecondLetter)));
  j.Key("RelationLabel").String(Label());
}

bool EditDomain(Relation& r) {
  ui::OpenFormulaWindow(' ', ui::Msg(M::kDomainTitle));
  // The dialog works on copies, so cancelling at any of the four prompts leaves the relation as it
  // was.
  FormulaCode xa = r.DomainMinExpr.formula, xb = r.DomainMaxExpr.formula;
  FormulaCode ya = r.DomainMinYExpr.formula, yb = r.DomainMaxYExpr.formula;
  bool ok = false;
  ui::EditFormulaCopy(ui::Msg(M::kLabelDomainXA), true, ok, xa);
  if (ok) ui::EditFormulaCopy(ui::Msg(M::kLabelDomainXB), true, ok, xb);
  if (ok) ui::EditFormulaCopy(ui::Msg(M::kLabelDomainYA), true, ok, ya);
  if (ok) ui::EditFormulaCopy(ui::Msg(M::kLabelDomainYB), true, ok, yb);
  ui::CloseWindow();
  if (!ok) return false;
  auto value = [](const FormulaCode& f) { return formula::EvaluateFormula(0, 0, f); };
  // Negated comparisons refuse a NaN end as well, and also equal ends such as 2 and 2.
  if (!(value(xa) < value(xb)) || !(value(ya) < value(yb))) return false;
  // Reached only when both pairs are in order, so the x and y ends change together. The extent is
  // not touched here; Recompute sets it.
  formula::EvaluateConstant(xa, r.DomainMinExpr);
  formula::EvaluateConstant(xb, r.DomainMaxExpr);
  formula::EvaluateConstant(ya, r.DomainMinYExpr);
  formula::EvaluateConstant(yb, r.DomainMaxYExpr);
  return true;
}

bool EditRelation(Relation& r) {
  // Declared before the window opens and destroyed on return, so the old key text comes back only
  // after the window is closed.
  const SecondVariableKey key(std::string(1, static_cast<char>(r.SecondLetter)));
  ui::OpenFormulaWindow('X', "");
  bool ok = false;
  ui::EditFormulaCopy(r.Label(), false, ok, r.Formula);
  ui::CloseWindow();
  return ok;
}

std::unique_ptr<GraphObject> CreateRelation(uint8_t colour) {
  const DefaultFormulas& d = Defaults();
  // The explicit function's default formula serves as G.
  return std::make_unique<Relation>(d.Explicit, d.IntervalStart, d.IntervalEnd, colour);
}

std::unique_ptr<GraphObject> LoadRelation(formula::RecordReader& in) {
  auto o = std::unique_ptr<Relation>(new Relation());
  // On a failed read the partly filled object is destroyed and the caller gets null.
  if (!LoadRecord(in, *o)) return nullptr;
  return o;
}

}  // namespace objects
