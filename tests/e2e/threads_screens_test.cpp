// The screens the worker threads help to make through the real program: F5
// of two relations and the shading of their common set, on one thread and on
// four, pixel for pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "formula/workers.h"
#include "pointing_util.h"

namespace {

class Threads : public e2e::Pointing {
 protected:
  // The picture after F5, and after the shading of the relations' common set.
  std::vector<int> PlotAndShade(int threads) {
    const formula::ScopedComputeThreads scope(threads);
    EXPECT_TRUE(d.Key("F7"));
    EXPECT_TRUE(d.Key("F5"));
    std::vector<int> p = Picture();
    Menu(2, 4);  // "С-ма нерав. G(x,y)>=0"
    const std::vector<int> shaded = Picture();
    p.insert(p.end(), shaded.begin(), shaded.end());
    return p;
  }
};

TEST_F(Threads, PlotsAndShadingAreTheSameOnFourThreads) {
  NewRelation("SIN(X*Y)-0.3");
  NewRelation("4-X*X-Y*Y");
  const std::vector<int> one = PlotAndShade(1);
  const std::vector<int> four = PlotAndShade(4);
  if (const char* shot = std::getenv("TALX1_SHOT")) d.Shot(shot);
  EXPECT_TRUE(one == four);
  int marked = 0, dots = 0, half = static_cast<int>(one.size() / 2);
  for (int i = 0; i < half; ++i) marked += one[static_cast<size_t>(i)] == Slot(1)->Color;
  for (int i = half; i < 2 * half; ++i) dots += one[static_cast<size_t>(i)] == 14;
  EXPECT_GT(marked, 1000);
  EXPECT_GT(dots, 100);
}

}  // namespace
