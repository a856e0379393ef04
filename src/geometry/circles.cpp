#include "geometry/circles.h"

#include <cctype>
#include <cmath>

#include "formula/format_number.h"

namespace geometry {
namespace {

// "-v" for v >= 0, "+|v|" below 0.
std::string Shifted(Real v) {
  return (v >= 0 ? "-" : "+") + formula::FormatNumber(std::fabs(v));
}

}  // namespace

Real CircleRadius(Real x0, Real y0, Real x1, Real y1) {
  return std::fabs(std::sqrt((y1 - y0) * (y1 - y0) + (x1 - x0) * (x1 - x0)));
}

std::string CircleFormulaText(Real x0, Real y0, Real r) {
  std::string t = "(y" + Shifted(y0) + ")^2+(x" + Shifted(x0) + ")^2-" +
                  formula::FormatNumber(std::fabs(r)) + "^2";
  for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return t;
}

}  // namespace geometry
