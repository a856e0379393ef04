// The table of points behind the value-table and polyline kinds: 502 points
// (indices 0..501) of which 1..m are the table, and the byte that holds the
// degree of a value table or the shape of a polyline. The kinds live above
// this layer; other subsystems reach their points through this interface.
#pragma once

#include <array>
#include <cstdint>

#include "formula/formula_code.h"

namespace objects {

struct TablePoint {
  formula::Real x = 0, y = 0;
  bool operator==(const TablePoint&) const = default;
};

inline constexpr int kMaxTablePoints = 500;  // m of a table after an entry: 2..500
inline constexpr int kTableArraySize = 502;  // points 0..501
using TablePointArray = std::array<TablePoint, kTableArraySize>;

// The shape byte of a polyline.
inline constexpr uint8_t kShapeClosed = 111;  // the code of 'o'
inline constexpr uint8_t kShapeOpen = 222;

class PointTable {
 public:
  virtual ~PointTable() = default;
  virtual const TablePointArray& TablePoints() const = 0;
  virtual int TablePointCount() const = 0;  // m
  virtual uint8_t DegreeOrShape() const = 0;
  // Takes a whole point array with m points (2..500) and the byte: points
  // m+1..500 become undefined, the entry counts as made, the domain is the x
  // of points 1 and m; then Recompute. False (nothing changed) when m or the
  // byte is out of range for the kind.
  virtual bool AdoptTable(const TablePointArray& points, int m, uint8_t byte) = 0;
};

}  // namespace objects
