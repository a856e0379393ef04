// What the long computations tell of their progress, between their passes,
// rows and blocks of steps, and that telling it changes none of their
// results: the passes of an integral and of an arc length, the scans of an
// inequality and of a system, the scans of a region and of a relation.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "analysis/inequality.h"
#include "analysis/regions.h"
#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "objects/explicit_function.h"
#include "objects/integrate.h"
#include "objects/plot_relation.h"

namespace {

using formula::FormulaCode;
using formula::Real;

// InitEvaluator runs on every call, so a test can compile its formulas first thing, without a
// fixture. A text that does not compile only records a failure, and the test goes on with f as
// CompileText left it.
FormulaCode Compiled(const char* text) {
  formula::InitEvaluator();
  FormulaCode f;
  EXPECT_TRUE(formula::CompileText(text, f)) << text;
  return f;
}

// Compares the 10 bytes that hold the value of an x87 extended number; the padding after them may
// differ between equal values. Unlike ==, this tells 0 from -0.
bool Same(Real a, Real b) {
  return std::memcmp(&a, &b, 10) == 0;
}

// The reports, each as (done, total).
struct Reports {
  std::vector<std::pair<double, double>> told;
  // The tests read told after the computation returns, so the computation has to call this very
  // object; reports made to a copy would be lost.
  void operator()(double done, double total) { told.emplace_back(done, total); }
  std::vector<double> Done() const {
    std::vector<double> d;
    for (const auto& t : told) d.push_back(t.first);
    return d;
  }
};

TEST(ProgressReports, ThePassesOfIntegralsAndArcLengths) {
  const objects::ExplicitFunction wave(Compiled("SIN(5*X)*EXP(X)"), Compiled("-5"), Compiled("5"),
                                       11);
  EXPECT_EQ(objects::kMostPasses, 5);  // 20, 40, 80, 160 and 320 subintervals
  for (bool arc : {false, true}) {
    Reports r;
    const objects::Integration with =
        arc ? objects::MeasureArc(-5, 5, wave, {}, r)
            : objects::Integrate(-5, 5, objects::kPlainIntegral, wave, {}, r);
    const objects::Integration without =
        arc ? objects::MeasureArc(-5, 5, wave) : objects::Integrate(-5, 5, 1, wave);
    EXPECT_TRUE(Same(with.value, without.value));
    // The wave must not settle early: an integrand whose passes agreed sooner would end the run
    // with fewer than the five reports expected next.
    EXPECT_EQ(with.passes, 5);
    ASSERT_EQ(r.told.size(), 5u) << "one report after each pass";
    for (size_t i = 0; i < r.told.size(); ++i)
      EXPECT_EQ(r.told[i], (std::pair<double, double>(i + 1, 5)));
  }
}

TEST(ProgressReports, TheScansOfAnInequalityAndOfASystem) {
  const FormulaCode f = Compiled("SIN(3*X)");
  auto rows = [&f](std::span<const Real> xs, std::span<Real> ys) {
    formula::EvaluateFormula(xs, 0, f, ys);
  };
  Reports r;
  const analysis::InequalityScan with =
      analysis::ScanInequality(rows, 0, analysis::kSignLess, -5, 5, 100, {}, r);
  const analysis::InequalityScan without =
      analysis::ScanInequality(rows, 0, analysis::kSignLess, -5, 5, 100);
  EXPECT_EQ(with.inside, without.inside);
  EXPECT_EQ(with.reports, without.reports);
  // A report follows each full block of 16 steps: 100 = 6 * 16 + 4, so the last one is at 96 and
  // the closing 4 steps bring none. With the 40 steps below, the last is at 32.
  EXPECT_EQ(r.Done(), (std::vector<double>{16, 32, 48, 64, 80, 96}));
  for (const auto& t : r.told) EXPECT_EQ(t.second, 100);

  const analysis::RowFunction functions[] = {rows};
  Reports s;
  analysis::ScanSystem(functions, -5, 5, 40, {}, s);
  EXPECT_EQ(s.Done(), (std::vector<double>{16, 32}));
}

TEST(ProgressReports, TheRowsOfTheScansOfARegionAndOfARelation) {
  const FormulaCode disc = Compiled("16-X*X-Y*Y");
  const FormulaCode* list[] = {&disc};
  const objects::Window w{-5, 5, -5, 5};
  Reports r;
  const auto with = analysis::ScanRegion(list, {-5, 5, -5, 5}, w, 361, 401, 1, {}, false, r);
  EXPECT_EQ(with.pixels, analysis::ScanRegion(list, {-5, 5, -5, 5}, w, 361, 401, 1).pixels);
  // 401 rows make 40 bands of ten and one of a single row, so the last report says 401, not 410.
  // The assertion is fatal because front() and back() need a non-empty vector.
  ASSERT_EQ(r.told.size(), 41u) << "one report a band of ten rows";
  EXPECT_EQ(r.told.front(), (std::pair<double, double>(10, 401)));
  EXPECT_EQ(r.told.back(), (std::pair<double, double>(401, 401)));

  const objects::RelationPlan plan = objects::PlanRelation({-5, 5, -5, 5}, w, 361, 401, 100);
  auto values = [&disc](std::span<const Real> xs, Real y, std::span<Real> v) {
    objects::RelationCornerValues(disc, xs, y, v);
  };
  std::vector<objects::RelationPixel> pixels;
  Reports rows;
  EXPECT_TRUE(objects::ScanRelation(
      plan, w, 361, 401, values, {},
      [&pixels](int x, int y) {
        pixels.push_back({x, y});
      },
      rows));
  // The vectors are compared element by element, so the callback must deliver the pixels in the
  // order of RelationPixels, not just the same set.
  EXPECT_EQ(pixels, objects::RelationPixels(disc, {-5, 5, -5, 5}, w, 361, 401, 100));
  ASSERT_EQ(rows.told.size(), 41u) << "one report a row of cells";
  // Here done and total count rows of cells, not rows of pixels.
  for (size_t i = 0; i < rows.told.size(); ++i)
    EXPECT_EQ(rows.told[i], (std::pair<double, double>(i + 1, 41)));
}

}  // namespace
