/*
 * Applies the current scale to the header's pixel map, and finds a point's angle and a new
 * object's slot.
 */
#include "objects/pointing.h"

#include <numbers>

#include "objects/scale.h"
#include "objects/selection.h"
#include "objects/slots.h"

namespace objects {

WorldPoint PixelToWorld(int column, int row) {
  const ScaleState& s = Scale();
  return PixelToWorld(s.window, s.W, s.H, column, row);
}

Real PolarAngle(Real x, Real y) {
  constexpr Real kPi = std::numbers::pi_v<Real>;
  if (x == 0) {
    if (y < 0) return 3 * kPi / 2;
    if (y > 0) return kPi / 2;
    return 0;
  }
  // x is nonzero here, so the division is defined; the signs then unfold the acute angle: (-1, 1)
  // gives pi/4, then 3 pi/4.
  const Real a = std::atan(std::fabs(y) / std::fabs(x));
  if (x > 0) return y >= 0 ? a : 2 * kPi - a;
  return y >= 0 ? kPi - a : kPi + a;
}

int FirstFreeSlot() {
  for (int n = 1; n <= 5; ++n)
    if (!SlotObject(n)) return n;
  return 0;
}

int NewObjectSlot() {
  const int current = Selection().CurrentSlot;
  // With slot 3 current but taken, the search starts from slot 1.
  return SlotObject(current) ? FirstFreeSlot() : current;
}

}  // namespace objects
