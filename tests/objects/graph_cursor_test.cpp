// The text of the graph cursor's coordinate strip (the world point of a
// position and its polar angle are pointing_test.cpp's).
#include "objects/graph_cursor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(GraphCursor, StripTexts) {
  EXPECT_EQ(objects::CoordinateText(1.5L, -2, false, objects::kDisplayPlain, 7), "x=1.5 y=-2");
  EXPECT_EQ(objects::CoordinateText(1.5L, -2, false, objects::kDisplayRelationValue, 0.25L),
            "x=1.5 y=-2 z=0.25");
  EXPECT_EQ(objects::CoordinateText(1.5L, -2, false, objects::kDisplayDistance, 3),
            "x=1.5 y=-2 r=3");
  EXPECT_EQ(objects::CoordinateText(0, -2, true, objects::kDisplayRelationValue, 3),
            "r=2 f=" + std::string("4.71238898"));
  // An undefined value is shown as the evaluator returned it.
  EXPECT_EQ(objects::CoordinateText(0, 0, false, objects::kDisplayRelationValue, 3e303L),
            "x=0 y=0 z=3.00E+303");
}

}  // namespace
