// The bits of a Real in memory where it is the x87 80-bit format, stored
// little-endian: the 64-bit significand (its leading bit explicit), then a
// word of the sign and the biased exponent. The scans and passes read these
// instead of loading the 80-bit value to compare it, which costs more than
// the rest of their work on a value. Where Real has another format (the
// browser build) kX87Bits is false and callers compare the values.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

#include "formula/formula_code.h"

namespace formula {

inline constexpr bool kX87Bits = std::numeric_limits<Real>::digits == 64 &&
                                 std::numeric_limits<Real>::is_iec559 && sizeof(Real) >= 10 &&
                                 std::endian::native == std::endian::little;
inline constexpr unsigned kExponentBias = 16383;

struct RealBits {
  uint64_t significand = 0;
  uint16_t top = 0;  // the sign (bit 15) and the biased exponent
  constexpr unsigned Exponent() const { return top & 0x7FFFu; }
};

// The word of the sign and the biased exponent.
inline uint16_t TopOf(const Real& v) {
  uint16_t top;
  std::memcpy(&top, reinterpret_cast<const unsigned char*>(&v) + sizeof(uint64_t), sizeof top);
  return top;
}
inline RealBits BitsOf(const Real& v) {
  RealBits b;
  std::memcpy(&b.significand, &v, sizeof b.significand);
  b.top = TopOf(v);
  return b;
}

// The bits of UndefinedValue, found exactly by halving it down to [1, 2).
constexpr RealBits UndefinedBits() {
  Real m = UndefinedValue;
  unsigned e = 0;
  while (m >= 2) {
    m /= 2;
    ++e;
  }
  for (int i = 0; i < 63; ++i) m *= 2;
  return {static_cast<uint64_t>(m), static_cast<uint16_t>(kExponentBias + e)};
}

}  // namespace formula
