// The relation G(x,y) = 0 (kind 5): the points where a formula in X and Y is
// zero, inside the rectangle [xA, xB] x [yA, yB]. xA and xB are the common
// interval ends of the record; yA, yB, the letter put on the keypad for Y and
// the label of the formula entry follow the common part.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>

#include "formula/records.h"
#include "objects/graph_object.h"
#include "objects/plot_relation.h"

namespace objects {

class Relation : public GraphObject {
 public:
  // The base Init, then the y ends from the same interval formulas, the
  // letter 'G', the second letter 'Y' and the label "   0=".
  Relation(const FormulaCode& g, const FormulaCode& start, const FormulaCode& end, uint8_t colour);
  // The stored record (4107 bytes).
  template <class Io, class Self>
  static void DescribeRecord(Io& io, Self& self) {
    DescribeBaseRecord(io, self, kKindRelation);
    io.U8(self.SecondLetter);
    io.Valued(self.DomainMinYExpr);
    io.Valued(self.DomainMaxYExpr);
    io.Bytes(self.RelationLabel);
  }

  void Save(formula::RecordWriter& out) const override;
  Real PointY(const Real& t) const override;  // G on the x axis
  void PointsXY(std::span<const Real> t, std::span<Real> x, std::span<Real> y) const override;
  const FormulaCode* PointYFormula() const override { return &Formula; }
  bool PointsOnAnyThread() const override { return true; }
  int KindCode() const override { return kKindRelation; }
  std::string Caption() const override;  // "0=" and the text of G
  void Draw() override;                  // PlotRelation
  void Recompute() override;             // the extent is the domain
  bool EditParameters() override;        // EditDomain
  bool EditDefinition() override;        // EditRelation
  void ShowInfo() override;
  void StateFields(platform::JsonWriter& j) const override;  // yA, yB and the rest

  Real DomainMinY() const { return DomainMinYExpr.value; }
  Real DomainMaxY() const { return DomainMaxYExpr.value; }
  RelationDomain Domain() const { return {DomainMin(), DomainMax(), DomainMinY(), DomainMaxY()}; }
  // The label of the formula entry: the stored length byte (held to 5) and text.
  std::string Label() const;

  uint8_t SecondLetter = 'Y';
  ValuedFormula DomainMinYExpr, DomainMaxYExpr;
  std::array<uint8_t, 6> RelationLabel{};  // length byte and at most 5 characters

 private:
  Relation() = default;  // an object about to be read from a record
  friend std::unique_ptr<GraphObject> LoadRelation(formula::RecordReader& in);
};

// "Область задания": xA, xB, yA, yB typed as formulas (each must have a
// value); stored, with their values, only when xA < xB and yA < yB (silently
// dropped otherwise). True when stored.
bool EditDomain(Relation& r);
// G in the formula window, with X on the argument key and the second letter
// in place of "E" (put back afterwards); true when a compiling formula was
// accepted.
bool EditRelation(Relation& r);

// The kind's constructors: from the default records, and from a stored record.
std::unique_ptr<GraphObject> CreateRelation(uint8_t colour);
std::unique_ptr<GraphObject> LoadRelation(formula::RecordReader& in);

}  // namespace objects
