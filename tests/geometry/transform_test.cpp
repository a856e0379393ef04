// The maps of the polyline transformations (the polar angle of a picked
// point is objects::PolarAngle, pointing_test.cpp).
#include "geometry/transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using formula::Real;
using geometry::MapKind;
using geometry::PointMap;
using objects::TablePoint;
constexpr Real kPi = std::numbers::pi_v<Real>;

TEST(Transform, TheThreeMaps) {
  EXPECT_EQ(geometry::DeformPoint({1, 1}, 2, 1), (TablePoint{2, 1}));
  // The translation moves the vertex, whatever point was picked to give it.
  EXPECT_EQ(geometry::TranslatePoint({3, -1}, 1, 1), (TablePoint{4, 0}));
  const TablePoint r = geometry::RotatePoint({1, 0}, kPi / 2);
  EXPECT_NEAR(r.x, 0, 1e-18L);
  EXPECT_NEAR(r.y, 1, 1e-18L);
  // About the origin, not about the polyline.
  const TablePoint q = geometry::RotatePoint({2, 1}, kPi);
  EXPECT_NEAR(q.x, -2, 1e-18L);
  EXPECT_NEAR(q.y, -1, 1e-18L);
}

TEST(Transform, MapTableMapsOnlyTheTable) {
  objects::TablePointArray a{};
  a[1] = {0, 0};
  a[2] = {1, 0};
  a[3] = {1, 1};
  a[4] = {formula::UndefinedValue, formula::UndefinedValue};
  const auto image = geometry::MapTable(a, 3, PointMap{MapKind::kDeform, 2, 1});
  EXPECT_EQ(image[2], (TablePoint{2, 0}));
  EXPECT_EQ(image[3], (TablePoint{2, 1}));
  EXPECT_EQ(image[4], a[4]);
  EXPECT_EQ(image[0], a[0]);
  // A count out of range maps no more than the table holds.
  const auto all = geometry::MapTable(a, 9999, PointMap{MapKind::kTranslate, 1, 0});
  EXPECT_EQ(all[500], (TablePoint{1, 0}));
  EXPECT_EQ(all[501], (TablePoint{0, 0}));
}

}  // namespace
