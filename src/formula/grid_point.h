// The points of a fixed grid over an interval, for every scan, pass and
// extent that walks [a, b] in n equal steps.
#pragma once

namespace formula {

// The k-th of the n + 1 points of the grid over [a, b] (0 <= k <= n, n > 0):
// a + (k * (b - a)) / n, multiplied before divided, so that the round points
// of integer intervals are hit exactly (0 on -15..15 in 100 steps, which a
// sum of steps misses), and k = n gives b itself. A point where the formula
// is undefined is then undefined on every walk of the grid.
template <typename R>
inline R GridPoint(R a, R b, int k, int n) {
  if (k == n) return b;
  return a + (static_cast<R>(k) * (b - a)) / static_cast<R>(n);
}

}  // namespace formula
