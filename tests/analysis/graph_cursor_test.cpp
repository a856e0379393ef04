// The pure parts of the graph cursor: the world point of a position, the
// polar angle by quadrant (with the polyline rotation's, which must agree),
// and the text of the coordinate strip.
#include "analysis/graph_cursor.h"

#include <gtest/gtest.h>

#include <numbers>

#include "geometry/transform.h"

namespace {

using analysis::Real;
constexpr Real kPi = std::numbers::pi_v<Real>;

TEST(GraphCursor, TheCornersOfTheAreaAreTheWindowsBounds) {
  const objects::Window w{-5, 5, -2, 6};
  const auto top_left = analysis::CursorWorldPoint(w, 361, 401, 0, 0);
  const auto bottom_right = analysis::CursorWorldPoint(w, 361, 401, 361, 401);
  EXPECT_EQ(top_left.x, -5);
  EXPECT_EQ(top_left.y, 6);
  EXPECT_EQ(bottom_right.x, 5);
  EXPECT_EQ(bottom_right.y, -2);
}

// The graph cursor's polar angle and the rotation's angle of a picked point.
TEST(GraphCursor, PolarAngleByQuadrant) {
  struct Case {
    Real x, y, angle;
  } cases[] = {
      {0, 0, 0},                     // the origin
      {0, 2, kPi / 2},               // on the axes
      {0, -2, 3 * kPi / 2},          //
      {3, 0, 0},                     //
      {-3, 0, kPi},                  //
      {1, 1, kPi / 4},               // first quadrant
      {-1, 1, 3 * kPi / 4},          // second
      {-1, -1, 5 * kPi / 4},         // third
      {1, -1, 7 * kPi / 4},          // fourth: below 2 pi
      {-1e-3000L, -1, 3 * kPi / 2},  // just beside the negative y axis
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(analysis::PolarAngle(c.x, c.y), c.angle, 1e-18L)
        << double(c.x) << "," << double(c.y);
    EXPECT_EQ(geometry::PolarAngleOf(c.x, c.y), analysis::PolarAngle(c.x, c.y))
        << double(c.x) << "," << double(c.y);
  }
}

TEST(GraphCursor, StripTexts) {
  EXPECT_EQ(analysis::CoordinateText(1.5L, -2, false, analysis::kDisplayPlain, 7), "x=1.5 y=-2");
  EXPECT_EQ(analysis::CoordinateText(1.5L, -2, false, analysis::kDisplayRelationValue, 0.25L),
            "x=1.5 y=-2 z=0.25");
  EXPECT_EQ(analysis::CoordinateText(1.5L, -2, false, analysis::kDisplayDistance, 3),
            "x=1.5 y=-2 r=3");
  EXPECT_EQ(analysis::CoordinateText(0, -2, true, analysis::kDisplayRelationValue, 3),
            "r=2 f=" + std::string("4.71238898"));
  // An undefined value is shown as the evaluator returned it.
  EXPECT_EQ(analysis::CoordinateText(0, 0, false, analysis::kDisplayRelationValue, 3e303L),
            "x=0 y=0 z=3.00E+303");
}

}  // namespace
