// The explicit function y = y(x) (kind 0): a formula in X over an interval
// [A, B]. Its interval dialog, formula dialog and information panel are
// shared with the other analytic kinds, the sample (interval) and the value
// table (panel), so they are free functions on any GraphObject.
#pragma once

#include <memory>
#include <string>

#include "formula/records.h"
#include "objects/graph_object.h"

namespace objects {

class ExplicitFunction : public GraphObject {
 public:
  ExplicitFunction(const FormulaCode& main, const FormulaCode& start, const FormulaCode& end,
                   uint8_t colour)
      : GraphObject(main, start, end, colour) {}
  // The stored record (2474 bytes): the common part alone.
  template <class Io, class Self>
  static void DescribeRecord(Io& io, Self& self) {
    DescribeBaseRecord(io, self, kKindExplicit);
  }

  void Save(formula::RecordWriter& out) const override;
  Real PointY(const Real& t) const override;
  void PointsXY(std::span<const Real> t, std::span<Real> x, std::span<Real> y) const override;
  const FormulaCode* PointYFormula() const override { return &Formula; }
  bool PointsOnAnyThread() const override { return true; }
  int KindCode() const override { return kKindExplicit; }
  std::string Caption() const override;
  bool IsFunctionOfX() const override { return true; }
  void Draw() override;
  void Recompute() override;
  bool EditParameters() override;
  bool EditDefinition() override;
  void ShowInfo() override;

 private:
  ExplicitFunction() = default;  // an object about to be read from a record
  friend std::unique_ptr<GraphObject> LoadExplicitFunction(formula::RecordReader& in);
};

// The kind's constructors: from the default records, and from a stored record.
std::unique_ptr<GraphObject> CreateExplicitFunction(uint8_t colour);
std::unique_ptr<GraphObject> LoadExplicitFunction(formula::RecordReader& in);

// "Отрезок задания": A and B typed as formulas (each must have a value);
// stored, with their values, only when A < B. True when stored.
bool EditInterval(GraphObject& o);
// The main formula in the formula window, with the object's letter on the
// keypad and its caption as label; true when a compiling formula was accepted.
bool EditMainFormula(GraphObject& o);
// The object panel: caption, A and B, and MinY and MaxY where they are defined.
void ShowCurveInfo(const GraphObject& o);

}  // namespace objects
