// The parametric curve x = X(t), y = Y(t) (kind 2): two formulas in the
// parameter over an interval [A, B]. The main formula is Y(t); X(t) is kept
// behind the common part of the record. It is plotted, measured and shown
// like an explicit function, with a two-formula entry, a description of two
// lines and one more line in its panel.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "formula/records.h"
#include "objects/graph_object.h"

namespace objects {

class ParametricCurve : public GraphObject {
 public:
  // The base Init with Y(t) as main formula, X(t) copied behind it, the
  // letter 'T'.
  ParametricCurve(const FormulaCode& y, const FormulaCode& x, const FormulaCode& start,
                  const FormulaCode& end, uint8_t colour);
  // The stored record (3277 bytes): the common part, X(t) and the byte behind it.
  template <class Io, class Self>
  static void DescribeRecord(Io& io, Self& self) {
    DescribeBaseRecord(io, self, kKindParametric);
    io.Formula(self.XFormula);
    io.U8(self.XFormulaSpare);
  }

  void Save(formula::RecordWriter& out) const override;
  Real PointX(Real t) const override;
  Real PointY(const Real& t) const override;
  void PointsXY(std::span<const Real> t, std::span<Real> x, std::span<Real> y) const override;
  bool PointXIsParameter() const override { return false; }
  const FormulaCode* PointYFormula() const override { return &Formula; }
  bool PointsOnAnyThread() const override { return true; }
  int KindCode() const override { return kKindParametric; }
  std::string Caption() const override;  // "Y(t)=" and the text of Y(t)
  void Draw() override;
  void Recompute() override;
  bool EditParameters() override;
  bool EditDefinition() override;  // EditParametricFormulas
  std::string Describe(int width) const override;
  void ShowInfo() override;  // the curve panel, then "X(t)=" in row 3
  void StateFields(platform::JsonWriter& j) const override;  // X(t)

  FormulaCode XFormula;
  uint8_t XFormulaSpare = 0;  // the byte behind X(t): cleared when X(t) is set

 private:
  ParametricCurve() = default;  // an object about to be read from a record
  friend std::unique_ptr<GraphObject> LoadParametricCurve(formula::RecordReader& in);
};

// X(t), then Y(t), in the formula window with T on the keypad. An accepted
// X(t) stays even when Y(t) is cancelled; the answer is then false, so the
// caller does not recompute. True when both were accepted.
bool EditParametricFormulas(ParametricCurve& c);

// The caption and the X(t) line for a panel `width` characters wide: a caption
// shorter than the width is followed by a carriage return; one of the width
// itself ends the line by wrapping, and a longer one is cut to width - 3
// characters and "..." (which also wraps). The X(t) line is kept whole when it
// fits, else cut the same way.
std::string DescribeParametric(std::string_view caption, std::string_view x_line, int width);

// The kind's constructors: from the default records, and from a stored record.
std::unique_ptr<GraphObject> CreateParametricCurve(uint8_t colour);
std::unique_ptr<GraphObject> LoadParametricCurve(formula::RecordReader& in);

}  // namespace objects
