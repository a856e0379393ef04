// Rounding halves to even: what pixels, point numbers, interval counts and
// plotting steps are rounded by.
#include "formula/rounding.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using formula::Real;

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  struct {
    Real v;
    long n;
  } cases[] = {
      {2.5L, 2},
      {-2.5L, -2},
      {3.5L, 4},
      {-3.5L, -4},  // halves
      {0.5L, 0},
      {-0.5L, 0},
      {1.5L, 2},
      {0, 0},  //
      {2.4999L, 2},
      {2.5001L, 3},
      {-7.6L, -8},                               // not halves
      {1e15L + 0.5L, 1000000000000000L},         // a half far from 0
      {9007199254740992.0L, 9007199254740992L},  // 2^53 itself
  };
  for (const auto& c : cases) EXPECT_EQ(formula::RoundHalfEven(c.v), c.n) << double(c.v);
}

// The same integers as the library's rounding to nearest, over quarters and
// thirds (every half among them) up to a million.
TEST(RoundHalfEven, AgreesWithTheLibrarysNearestInteger) {
  for (long k = -4000000; k <= 4000000; k += 997) {
    for (const Real v : {Real(k) / 4, Real(k) / 3}) {
      ASSERT_EQ(formula::RoundHalfEven(v), std::lrint(static_cast<double>(std::nearbyint(v))))
          << double(v);
    }
  }
}

}  // namespace
