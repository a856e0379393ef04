#include "formula/grid_point.h"

#include <gtest/gtest.h>

#include "formula/formula_code.h"

namespace formula {
namespace {

TEST(GridPoint, HitsRoundPointsAndTheEnd) {
  // A sum of steps of 0.3 misses 0 on -15..15; the grid hits it.
  EXPECT_EQ(GridPoint<Real>(-15, 15, 50, 100), 0);
  Real sum = -15;
  for (int k = 0; k < 50; ++k) sum += Real(30) / 100;
  EXPECT_NE(sum, 0);
  EXPECT_EQ(GridPoint<Real>(-15, 15, 0, 100), -15);
  EXPECT_EQ(GridPoint<Real>(-15, 15, 10, 100), -12);
  EXPECT_EQ(GridPoint<Real>(-5, 5, 50, 100), 0);
  EXPECT_EQ(GridPoint<Real>(-4, 6, 50, 100), 1);  // the pole of 1/(X-1)
  // k = N gives B itself, also where a + (b - a) would not.
  const Real a = 0.1L, b = 1e20L + 7;
  EXPECT_EQ(GridPoint(a, b, 3, 3), b);
  EXPECT_EQ(GridPoint<Real>(-1e-30L, 1, 7, 7), 1);
}

}  // namespace
}  // namespace formula
