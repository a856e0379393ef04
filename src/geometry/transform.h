// The transformations of a polyline: deformation (each axis scaled),
// translation and rotation about the origin. The source is left as it is;
// the image is a new polyline in the first empty slot. The maps are pure;
// the commands ask (points picked through objects/graph_cursor.h, their
// angles by objects::PolarAngle), map and place.
#pragma once

#include "formula/formula_code.h"
#include "objects/point_table.h"

namespace geometry {

using formula::Real;
using objects::TablePoint;

// (x, y) -> (kx x, ky y).
TablePoint DeformPoint(const TablePoint& p, Real kx, Real ky);
// (x, y) -> (x + dx, y + dy).
TablePoint TranslatePoint(const TablePoint& p, Real dx, Real dy);
// Counter-clockwise by phi about the origin:
// (x cos phi - y sin phi, y cos phi + x sin phi).
TablePoint RotatePoint(const TablePoint& p, Real phi);

// The image of a polyline's points: the whole array copied, points 1..m
// mapped by one of the three maps.
enum class MapKind { kDeform, kTranslate, kRotate };
struct PointMap {
  MapKind kind = MapKind::kDeform;
  Real a = 1, b = 1;  // kx, ky; dx, dy; phi (in a)
  TablePoint operator()(const TablePoint& p) const;
};
objects::TablePointArray MapTable(const objects::TablePointArray& source, int m,
                                  const PointMap& map);

// The image as a new polyline in the first empty slot, which becomes the
// current one; marked, not drawn. False (nothing made) when the current
// object is no polyline or no slot is empty.
bool MakeImage(const PointMap& map);

// "Преобразования ломаной": the pop-up of the three, then the chosen command.
void TransformMenuCommand();
// Each asks its parameters (Esc ends without making anything) and makes the image.
void DeformCommand();
void TranslateCommand();
void RotateCommand();

}  // namespace geometry
