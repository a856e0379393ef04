// The polar function r = r(f) (kind 1): the distance from the origin as a
// formula in the polar angle over an angle interval [A, B]; the point of
// angle f is (r(f) cos f, r(f) sin f). Everything but its points, its caption
// and its letter is the explicit function's: the curve plotter, the extent,
// the interval dialog and the panel.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "formula/records.h"
#include "objects/graph_object.h"

namespace objects {

class PolarFunction : public GraphObject {
 public:
  // The base Init, then the letter 'F'.
  PolarFunction(const FormulaCode& r, const FormulaCode& start, const FormulaCode& end,
                uint8_t colour);
  // The stored record (2474 bytes): the common part alone.
  template <class Io, class Self>
  static void DescribeRecord(Io& io, Self& self) {
    DescribeBaseRecord(io, self, kKindPolar);
  }

  void Save(formula::RecordWriter& out) const override;
  // r(f) cos f and r(f) sin f: plain products, so an undefined r gives an
  // undefined coordinate except where the cosine or the sine is exactly 0.
  Real PointX(Real f) const override;
  Real PointY(const Real& f) const override;
  void PointsXY(std::span<const Real> f, std::span<Real> x, std::span<Real> y) const override;
  bool PointXIsParameter() const override { return false; }
  bool PointsOnAnyThread() const override { return true; }
  int KindCode() const override { return kKindPolar; }
  std::string Caption() const override;
  void Draw() override;
  void Recompute() override;
  bool EditParameters() override;
  bool EditDefinition() override;
  void ShowInfo() override;

 private:
  PolarFunction() = default;  // an object about to be read from a record
  friend std::unique_ptr<GraphObject> LoadPolarFunction(formula::RecordReader& in);
};

// The kind's constructors: from the default records, and from a stored record.
std::unique_ptr<GraphObject> CreatePolarFunction(uint8_t colour);
std::unique_ptr<GraphObject> LoadPolarFunction(formula::RecordReader& in);

}  // namespace objects
