// The region numerics: the state of a point for a list of relations, the
// shading scan (the unit disc, disjoint sets, the clip to the common
// rectangle, one state per grid point) and the count of filled pixels.
#include "analysis/regions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "formula/compiler.h"
#include "formula/grid_point.h"

namespace {

using analysis::Real;
using formula::FormulaCode;

// A failed compile is reported with its text but does not stop the test, because EXPECT_TRUE is
// non-fatal and f is returned either way.
FormulaCode Compile(const std::string& text) {
  FormulaCode f;
  EXPECT_TRUE(formula::CompileText(text, f)) << text;
  return f;
}

// The last two cases hold the same relations at x = -1 in opposite order. SQRT(-1) is undefined
// and X-2 gives -3, so the state is Outside when the line comes last and Undefined when the root
// does. Sorting a list would therefore change results.
TEST(Regions, RelationState) {
  const FormulaCode disc = Compile("1-X*X-Y*Y"), root = Compile("SQRT(X)"), line = Compile("X-2");
  struct Case {
    std::vector<const FormulaCode*> list;
    Real x, y;
    int state;
  } cases[] = {
      {{&disc}, 0, 0, analysis::kStateInside},
      {{&disc}, 1, 0, analysis::kStateInside},  // G = 0 satisfies G >= 0
      {{&disc}, 2, 0, analysis::kStateOutside},
      {{&disc, &root}, -0.5L, 0, analysis::kStateUndefined},
      {{&disc, &root}, 0.5L, 0, analysis::kStateInside},
      {{&root, &line}, -1, 0, analysis::kStateOutside},  // the last one decides
      {{&line, &root}, -1, 0, analysis::kStateUndefined},
  };
  for (const Case& c : cases)
    EXPECT_EQ(analysis::RelationState(c.list, c.x, c.y), c.state) << double(c.x);
}

TEST(Regions, ValueStateAtTheEdgesOfTheNumbers) {
  // The largest Real under the limit. Paired with the limit itself in the table, it pins the
  // switch to Undefined to a single representable step, on both signs.
  const Real below_limit = std::nextafter(formula::UndefinedValue, Real(0));
  const struct {
    Real v;
    int state;
  } cases[] = {
      {0, analysis::kStateInside},
      {-0.0L, analysis::kStateInside},  // -0 is not below 0
      {-std::numeric_limits<Real>::denorm_min(), analysis::kStateOutside},
      {std::numeric_limits<Real>::denorm_min(), analysis::kStateInside},
      {below_limit, analysis::kStateInside},
      {-below_limit, analysis::kStateOutside},
      {formula::UndefinedValue, analysis::kStateUndefined},
      {-formula::UndefinedValue, analysis::kStateUndefined},
      {formula::UndefinedResult, analysis::kStateUndefined},
      {std::numeric_limits<Real>::infinity(), analysis::kStateUndefined},
      {-std::numeric_limits<Real>::infinity(), analysis::kStateUndefined},
      {std::numeric_limits<Real>::quiet_NaN(), analysis::kStateUndefined},
  };
  for (const auto& c : cases) EXPECT_EQ(analysis::ValueState(c.v), c.state) << double(c.v);
}

// Ten units each way over 361 by 401 pixels make 36.1 pixels per unit of x and 40.1 per unit of y,
// the factors used for the disc's area below.
const objects::Window kDefault{-5, 5, -5, 5};
constexpr int kW = 361, kH = 401;

TEST(Regions, TheUnitDiscIsDottedInsideTheCircle) {
  const FormulaCode disc = Compile("1-X*X-Y*Y");
  const FormulaCode* list[] = {&disc};
  for (int fine : {1, 2}) {
    // The final true is passed in this test alone, which is also the one that reads
    // shading.batches.
    const auto shading =
        analysis::ScanRegion(list, {-5, 5, -5, 5}, kDefault, kW, kH, fine, {}, true);
    SCOPED_TRACE(fine);
    // About a fifth of the disc's pixels (a quarter of that with the step of 2).
    const double disc_pixels = 3.14159 * 36.1 * 40.1;
    // Gives about 910 pixels for step 1 and 227 for step 2, each allowed to be 10% off.
    const double expected = disc_pixels / 5 / (fine * fine);
    EXPECT_NEAR(double(shading.pixels.size()), expected, expected * 0.1);
    for (const auto& p : shading.pixels) {
      // Pixels are stored shifted by fine - 1, so the shift is undone first. With a step of 2, a
      // stored column 11 came from grid column 10; without this the test on c + r would be off by
      // 2.
      const int c = p.column - (fine - 1), r = p.row - (fine - 1);
      EXPECT_EQ((c + r) % 5, 0);
      const double x = -5 + 10.0 * c / kW, y = 5 - 10.0 * r / kH;
      EXPECT_LE(x * x + y * y, 1.0001);
    }
    // Each grid point's state is computed once, in rows of points.
    std::set<std::pair<Real, Real>> distinct;
    size_t points = 0;
    for (const auto& batch : shading.batches) {
      points += batch.xs.size();
      for (Real x : batch.xs) distinct.emplace(x, batch.y);
    }
    // Equality means no (x, y) pair was listed twice, within a batch or across batches.
    EXPECT_EQ(distinct.size(), points);
    EXPECT_GT(points / shading.batches.size(), 10u);
  }
}

// The shading by its definition: every cell's corners, then the fine points
// of the cells with a corner in the set, each state from RelationState.
std::set<std::pair<int, int>> PlainShading(std::span<const FormulaCode* const> list,
                                           const analysis::RegionRect& rect, int fine) {
  const int nx =
      objects::ScreenX(kDefault, kW, rect.xhi) - objects::ScreenX(kDefault, kW, rect.xlo);
  // Rows grow downwards, so ylo has the larger row and the difference is positive. For the same
  // reason j = 0 stands for yhi in the state lambda.
  const int ny =
      objects::ScreenY(kDefault, kH, rect.ylo) - objects::ScreenY(kDefault, kH, rect.yhi);
  auto state = [&](int i, int j) {
    return analysis::RelationState(list, formula::GridPoint(rect.xlo, rect.xhi, i, nx),
                                   formula::GridPoint(rect.yhi, rect.ylo, j, ny));
  };
  std::set<std::pair<int, int>> out;
  const int in = analysis::kStateInside, undefined = analysis::kStateUndefined;
  // The last cell may reach past the rectangle: with nx = 361 it starts at 360 and its right
  // corners have index 370.
  for (int j0 = 0; j0 <= ny; j0 += 10)
    for (int i0 = 0; i0 <= nx; i0 += 10) {
      // A part of the set that reaches none of its cell's four corners stays unshaded.
      if (state(i0, j0) != in && state(i0 + 10, j0) != in && state(i0, j0 + 10) != in &&
          state(i0 + 10, j0 + 10) != in)
        continue;
      // Both ends of a cell are included, so neighbouring cells visit their shared edge twice and
      // the set drops the repeats. The fine - 1 in the bound keeps the shifted pixel within the
      // rectangle.
      for (int j = j0; j <= j0 + 10 && j + fine - 1 <= ny; j += fine)
        for (int i = i0; i <= i0 + 10 && i + fine - 1 <= nx; i += fine) {
          // The right and lower neighbours may be outside the set, but not undefined.
          if (state(i, j) != in || state(i + fine, j) == undefined ||
              state(i, j + fine) == undefined)
            continue;
          const int c =
              objects::ScreenX(kDefault, kW, formula::GridPoint(rect.xlo, rect.xhi, i, nx));
          const int r =
              objects::ScreenY(kDefault, kH, formula::GridPoint(rect.yhi, rect.ylo, j, ny));
          if ((c + r) % 5 == 0) out.emplace(c + fine - 1, r + fine - 1);
        }
    }
  return out;
}

TEST(Regions, TheScanInRowsShadesWhatTheDefinitionShades) {
  // Undefined on the left, a boundary crossing many bands and cells; a
  // chequer of small sets whose bands have many separate runs of cells,
  // unlike the band above's; a chequer of defined and undefined squares
  // about 12 rows high, where a state left from the rows above is wrong;
  // values from 0 (on the axes) to beyond the undefined limit (|X*Y| >= 0.5),
  // which a row's states taken many at a time from their exponents must meet
  // as one by one.
  const FormulaCode a = Compile("SQRT(X+2)-Y*Y"), b = Compile("3-X*Y"),
                    chequer = Compile("SIN(3*X+1)*COS(2.3*Y)-0.2"),
                    holes = Compile("SQRT(SIN(10.5*Y)*SIN(7*X))"), huge = Compile("X*Y*2E+99");
  const std::vector<const FormulaCode*> lists[] = {
      {&a, &b}, {&chequer}, {&b, &chequer, &a}, {&holes}, {&huge}};
  for (const auto& list : lists)
    for (const analysis::RegionRect& rect :
         {analysis::RegionRect{-5, 5, -5, 5}, analysis::RegionRect{-3.3L, 4.1L, -2.7L, 3.9L},
          analysis::RegionRect{-0.37L, 0.21L, -4.9L, 4.3L}})
      for (int fine : {1, 2}) {
        SCOPED_TRACE(testing::Message() << list.size() << " relations, fine " << fine << ", x "
                                        << double(rect.xlo) << ".." << double(rect.xhi));
        const auto shading = analysis::ScanRegion(list, rect, kDefault, kW, kH, fine, {}, true);
        std::set<std::pair<int, int>> got;
        for (const auto& p : shading.pixels) got.emplace(p.column, p.row);
        EXPECT_EQ(got.size(), shading.pixels.size());  // no pixel twice
        EXPECT_EQ(got, PlainShading(list, rect, fine));
        EXPECT_GT(got.size(), 20u);
        // No grid point evaluated twice.
        std::set<std::pair<Real, Real>> distinct;
        size_t points = 0;
        for (const auto& batch : shading.batches) {
          points += batch.xs.size();
          for (Real x : batch.xs) distinct.emplace(x, batch.y);
        }
        EXPECT_EQ(distinct.size(), points);
      }
}

// The discs are centred at x = 2 and x = -2 with radius 1, so no point satisfies both: at (2, 0)
// the values are 1 and -15.
TEST(Regions, DisjointSetsShadeNothing) {
  const FormulaCode a = Compile("1-(X-2)^2-Y*Y"), b = Compile("1-(X+2)^2-Y*Y");
  const FormulaCode* list[] = {&a, &b};
  EXPECT_TRUE(analysis::ScanRegion(list, {-5, 5, -5, 5}, kDefault, kW, kH, 1).pixels.empty());
}

TEST(Regions, ShadingStaysInsideTheCommonRectangle) {
  // The relation is 1 everywhere, so only the rectangle can limit the shading.
  const FormulaCode all = Compile("X*0+1");
  const FormulaCode* list[] = {&all};
  const int left = objects::ScreenX(kDefault, kW, 0), right = objects::ScreenX(kDefault, kW, 1);
  const int top = objects::ScreenY(kDefault, kH, 1), bottom = objects::ScreenY(kDefault, kH, 0);
  for (int fine : {1, 2}) {
    const auto shading = analysis::ScanRegion(list, {0, 1, 0, 1}, kDefault, kW, kH, fine);
    ASSERT_FALSE(shading.pixels.empty());
    for (const auto& p : shading.pixels) {
      EXPECT_GE(p.column, left);
      EXPECT_LE(p.column, right);
      EXPECT_GE(p.row, top);
      EXPECT_LE(p.row, bottom);
    }
  }
  // Empty and sub-pixel rectangles shade nothing.
  EXPECT_TRUE(analysis::ScanRegion(list, {1, 1, 0, 1}, kDefault, kW, kH, 1).pixels.empty());
  // The width of 0.0001 is about 0.004 of a pixel, so both edges fall on the same column.
  EXPECT_TRUE(
      analysis::ScanRegion(list, {0.1L, 0.1001L, 0, 1}, kDefault, kW, kH, 1).pixels.empty());
}

TEST(Regions, EscEndsTheShading) {
  const FormulaCode all = Compile("X*0+1");
  const FormulaCode* list[] = {&all};
  auto stop = [] { return true; };
  const auto shading = analysis::ScanRegion(list, {-5, 5, -5, 5}, kDefault, kW, kH, 1, stop);
  EXPECT_TRUE(shading.stopped);
  // A full scan would give roughly 29000 pixels. The bound leaves room for a few shaded before the
  // stop takes effect.
  EXPECT_LT(shading.pixels.size(), 40u);
}

TEST(Regions, EscLeavesTheDotsOfTheWholeScanUpToIt) {
  // Esc after the n-th question ends the scan with the first dots of the
  // whole scan, in its order: none twice, none that the whole scan lacks.
  const FormulaCode chequer = Compile("SIN(3*X+1)*COS(2.3*Y)-0.2");
  const FormulaCode* list[] = {&chequer};
  for (int fine : {1, 2}) {
    const auto whole = analysis::ScanRegion(list, {-5, 5, -5, 5}, kDefault, kW, kH, fine);
    for (int n : {2, 7, 40, 333}) {
      int asked = 0;
      auto stop = [&] { return ++asked == n; };
      const auto part = analysis::ScanRegion(list, {-5, 5, -5, 5}, kDefault, kW, kH, fine, stop);
      SCOPED_TRACE(testing::Message() << "fine " << fine << ", Esc at " << n);
      ASSERT_TRUE(part.stopped);
      ASSERT_LT(part.pixels.size(), whole.pixels.size());
      EXPECT_TRUE(std::equal(part.pixels.begin(), part.pixels.end(), whole.pixels.begin()));
    }
  }
}

TEST(Regions, CountAreaCountsFilledPixelsOfTheRectangleOnly) {
  // Columns 1..3 are the rectangle; 0 and 4 lie outside it.
  analysis::PixelMap map{5,
                         2,
                         {14, 8, 1, 8, 14,  // fills outside do not make boundaries count
                          1, 14, 8, 14, 1}};
  // All three come from row 1, where the 8 counts because it stands between two 14s. The 8s of row
  // 0 do not count, although a 14 lies directly below each.
  EXPECT_EQ(analysis::CountArea(map, 1, 3, 0, 1, nullptr, 0, 0, 1, 1), 3);
  EXPECT_EQ(analysis::CountArea(map, 1, 3, 0, 0, nullptr, 0, 0, 1, 1), 0);
  // Weighted: x is 0, 1, 2 over the columns; undefined weights add nothing.
  const FormulaCode x = Compile("X"), ln = Compile("LN(X)+Y");
  // The sum 0 + 1 + 2 shows that the 8 in the middle is weighted like the filled pixels; without
  // it the result would be 2.
  EXPECT_EQ(analysis::CountArea(map, 1, 3, 1, 1, &x, 0, 0, 1, 1), 3);
  // LN(0) is undefined and is skipped; the other columns give 0 + 5 and ln 2 + 5. Doubles near
  // 10.7 are about 1.8e-15 apart, so this tolerance amounts to exact equality.
  EXPECT_NEAR(double(analysis::CountArea(map, 1, 3, 1, 1, &ln, 0, 5, 1, 1)), 10 + std::log(2.0),
              1e-15);
}

}  // namespace
