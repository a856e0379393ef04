/*
 * Holds the table that maps a kind number to its two constructors, and the base parts the kinds
 * share. CreateKind and LoadKind look a kind up there and return whatever its function builds, so
 * callers need no concrete class. RegisterKind writes to the same table without a lock.
 */
#include "objects/graph_object.h"

#include <array>
#include <cassert>

#include "formula/evaluator.h"
#include "objects/explicit_function.h"
#include "objects/parametric_curve.h"
#include "objects/polar_function.h"
#include "objects/relation.h"

namespace objects {
namespace {

// Which kinds are built, and how to make their objects. The kinds of this
// layer are filled in at first use; the upper layers add theirs at start-up.
struct KindTable {
  std::array<KindConstructors, kKindCount> kinds{};
};

KindTable& Kinds() {
  // Built on the first call, so a registration made during static initialisation still finds the
  // table ready with its own four kinds.
  static KindTable table = [] {
    KindTable t;
    t.kinds[kKindExplicit] = {CreateExplicitFunction, LoadExplicitFunction};
    t.kinds[kKindPolar] = {CreatePolarFunction, LoadPolarFunction};
    t.kinds[kKindParametric] = {CreateParametricCurve, LoadParametricCurve};
    t.kinds[kKindRelation] = {CreateRelation, LoadRelation};
    return t;
  }();
  return table;
}

}  // namespace

GraphObject::GraphObject(const FormulaCode& main, const FormulaCode& start, const FormulaCode& end,
                         uint8_t colour)
    : Color(colour) {
  formula::CopyFormula(main, Formula);
  formula::EvaluateConstant(start, DomainMinExpr);
  formula::EvaluateConstant(end, DomainMaxExpr);
}

void GraphObject::SetExtent(const Extent& e) {
  ExtentMinX = e.MinX;
  ExtentMaxX = e.MaxX;
  ExtentMinY = e.MinY;
  ExtentMaxY = e.MaxY;
}

std::string FitRows(std::string text, int width, int rows) {
  const size_t limit =
      width > 0 && rows > 0 ? static_cast<size_t>(width) * static_cast<size_t>(rows) : 0;
  if (text.size() <= limit) return text;
  // Width 10 and 2 rows give a limit of 20: a text of 25 characters keeps 17 and gets three dots,
  // 20 in all.
  text.resize(limit >= 3 ? limit - 3 : 0);
  return text + "...";
}

std::string GraphObject::Describe(int width) const {
  return FitRows(Caption(), width, 2);
}

void RegisterKind(int kind, KindConstructors constructors) {
  assert(ValidKind(kind) && "RegisterKind takes one of the kinds 0..6");
  // A second registration of the same kind replaces both functions. The assertion is gone in
  // builds with NDEBUG, so callers must keep the number in range.
  Kinds().kinds[static_cast<size_t>(kind)] = constructors;
}

bool KindRegistered(int kind) {
  return ValidKind(kind) && Kinds().kinds[static_cast<size_t>(kind)].create != nullptr;
}

std::unique_ptr<GraphObject> CreateKind(int kind, uint8_t colour) {
  if (!KindRegistered(kind)) return nullptr;
  return Kinds().kinds[static_cast<size_t>(kind)].create(colour);
}

std::unique_ptr<GraphObject> LoadKind(int kind, formula::RecordReader& in) {
  if (!ValidKind(kind)) return nullptr;
  const KindConstructors& k = Kinds().kinds[static_cast<size_t>(kind)];
  // Looks at load itself, since KindRegistered speaks only for create.
  return k.load ? k.load(in) : nullptr;
}

void SetValued(ValuedFormula& target, const FormulaCode& source) {
  formula::EvaluateConstant(source, target);
}

}  // namespace objects
