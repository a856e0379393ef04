// The polyline (kind 6): a chain of up to 500 points, closed or open, entered
// as the points of a value table but kept in the order given (repeats
// allowed). Not a function of x. Its two measures, the length between two
// of its points and the area of the polygon, are commands of the menus.
#pragma once

#include <memory>

#include "stats/value_table.h"

namespace stats {

class PolylineObject : public TableObject {
 public:
  explicit PolylineObject(uint8_t colour);

  Real PointY(const Real& t) const override { return t; }
  int KindCode() const override { return objects::kKindPolyline; }
  std::string Caption() const override;
  bool IsFunctionOfX() const override { return false; }
  bool IsClosed() const override { return degree == objects::kShapeClosed; }
  void Draw() override;
  void Recompute() override;
  bool EditParameters() override { return false; }  // no parameters
  bool EditDefinition() override;
  bool ReadPoints(bool chosen_file) override;
  bool ByteFits(uint8_t byte, int m) const override;
};

std::unique_ptr<objects::GraphObject> CreatePolyline(uint8_t colour);
std::unique_ptr<objects::GraphObject> LoadPolyline(formula::RecordReader& in);

// "Длина ломаной": asks n1 and n2, shows the length of the chain between
// them (drawn in white when the polyline is plotted). Nothing unless the
// current object is a polyline.
void PolylineLengthCommand();
// "Площадь многоугольника": hatches the inside of a closed polyline (even-odd,
// by exclusive-or strokes down to the x axis) and shows its area; 0 for an
// open one. Nothing unless the current object is a polyline.
void PolygonAreaCommand();

}  // namespace stats
