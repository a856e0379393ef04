/*
 * Turns reals, strings and integers into the little-endian bytes of a stored record and back.
 * EncodeReal and DecodeReal copy the bytes where the native format matches and otherwise fall to
 * the portable pair, which rebuilds them arithmetically. The writer appends to one growing buffer;
 * each reader method gets its bytes through Take, which holds the position and the failure state.
 * Fields carry no tags, so reads must follow the order of the writes.
 */
#include "formula/records.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace formula {
namespace {

// long double is the x87 extended format itself, its 10 significant bytes
// first in memory.
constexpr bool kNativeX87 = std::numeric_limits<long double>::digits == 64 &&
                            std::numeric_limits<long double>::max_exponent == 16384 &&
                            std::endian::native == std::endian::little && sizeof(long double) >= 10;

constexpr int kExponentBias = 16383;
// All fifteen exponent bits set: the exponent of infinities and NaNs, and also the mask that
// strips the sign from the top word.
constexpr uint16_t kExponentMax = 0x7FFF;
constexpr uint64_t kIntegerBit = uint64_t{1} << 63;

RealBytes Pack(bool negative, uint16_t exponent, uint64_t mantissa) {
  RealBytes b{};
  for (int i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>(mantissa >> (8 * i));
  const uint16_t top = static_cast<uint16_t>((negative ? 0x8000 : 0) | exponent);
  b[8] = static_cast<uint8_t>(top);
  b[9] = static_cast<uint8_t>(top >> 8);
  return b;
}

}  // namespace

RealBytes EncodeRealPortable(Real value) {
  // Taken from the sign bit rather than by comparing with 0, so negative zero and negative NaNs
  // keep their sign.
  const bool negative = std::signbit(value);
  if (std::isnan(value)) return Pack(negative, kExponentMax, kIntegerBit | (kIntegerBit >> 1));
  if (std::isinf(value)) return Pack(negative, kExponentMax, kIntegerBit);
  if (value == 0) return Pack(negative, 0, 0);

  int e = 0;
  const Real m = std::frexp(std::fabs(value), &e);  // |value| = m * 2^e, 0.5 <= m < 1
  // The x87 number is mantissa * 2^(exponent - bias - 63) with the integer bit
  // at the top; denormals have exponent 0 and the scale of exponent 1.
  int exponent = e + kExponentBias - 1;
  int bits = 64;
  if (exponent <= 0) {
    // A denormal has fewer mantissa bits to fill: exponent 0 leaves 63, exponent -62 leaves 1. At
    // -63 none are left, yet the rounding below can still raise the mantissa to 1.
    bits = 63 + exponent;
    exponent = 0;
  }
  if (bits < 0) return Pack(negative, 0, 0);  // below half the smallest denormal

  uint64_t mantissa = 0;
  Real rest = m;
  // Each doubling moves the next binary digit of m above the point, where it is taken off into the
  // mantissa. For m = 0.75 the first two digits are 1 and the others 0. Both steps are exact, so
  // rest ends as the true remainder.
  for (int i = 0; i < bits; ++i) {
    rest *= 2;
    mantissa <<= 1;
    if (rest >= 1) {
      mantissa |= 1;
      rest -= 1;
    }
  }
  // Only a long double wider than the x87 format leaves a rest: round it to
  // nearest, ties to even.
  if (rest > 0.5L || (rest == 0.5L && (mantissa & 1) != 0)) {
    ++mantissa;
    if (mantissa == 0) {  // carried out of 64 bits
      mantissa = kIntegerBit;
      ++exponent;
    }
  }
  // 63 one bits plus a rounding carry make 2^63, which is the smallest normal number and needs
  // exponent 1.
  if (exponent == 0 && (mantissa & kIntegerBit) != 0) exponent = 1;  // rounded up to a normal
  // Tested after rounding, because a carry can itself push the exponent up to the reserved value.
  if (exponent >= kExponentMax) return Pack(negative, kExponentMax, kIntegerBit);
  return Pack(negative, static_cast<uint16_t>(exponent), mantissa);
}

Real DecodeRealPortable(const RealBytes& b) {
  uint64_t mantissa = 0;
  for (int i = 7; i >= 0; --i) mantissa = (mantissa << 8) | b[i];
  const uint16_t top = static_cast<uint16_t>(b[8] | (b[9] << 8));
  const bool negative = (top & 0x8000) != 0;
  const int exponent = top & kExponentMax;
  const Real sign = negative ? -1.0L : 1.0L;
  // Only the bare integer bit means infinity; any other mantissa under this exponent, zero
  // included, reads as NaN.
  if (exponent == kExponentMax) {
    if (mantissa == kIntegerBit) return sign * std::numeric_limits<Real>::infinity();
    return std::copysign(std::numeric_limits<Real>::quiet_NaN(), sign);
  }
  // An unnormal (no integer bit) is an invalid operand to the x87.
  if (exponent != 0 && (mantissa & kIntegerBit) == 0) {
    return std::copysign(std::numeric_limits<Real>::quiet_NaN(), sign);
  }
  // Multiplying by the sign keeps negative zero.
  if (mantissa == 0) return sign * 0.0L;
  // Two halves so a narrower long double rounds only once.
  const Real whole =
      std::ldexp(static_cast<Real>(mantissa >> 32), 32) + static_cast<Real>(mantissa & 0xFFFFFFFFu);
  // Undoes the bias and the 63 places below the integer bit: for 1.0 the mantissa 2^63 is scaled
  // by 2^-63. Exponent 0 shares the scale of exponent 1, which also gives pseudo-denormals their
  // right value.
  const int scale = (exponent == 0 ? 1 : exponent) - kExponentBias - 63;
  return sign * std::ldexp(whole, scale);
}

RealBytes EncodeReal(Real value) {
  if constexpr (kNativeX87) {
    RealBytes b;
    // Copies the ten significant bytes only; a long double may be larger, and its padding must not
    // reach the record.
    std::memcpy(b.data(), &value, kRealSize);
    return b;
  } else {
    return EncodeRealPortable(value);
  }
}

Real DecodeReal(const RealBytes& bytes) {
  if constexpr (kNativeX87) {
    Real value = 0;
    std::memcpy(&value, bytes.data(), kRealSize);
    return value;
  } else {
    return DecodeRealPortable(bytes);
  }
}

void RecordWriter::WriteU16(uint16_t v) {
  WriteU8(static_cast<uint8_t>(v));
  WriteU8(static_cast<uint8_t>(v >> 8));
}

void RecordWriter::WriteU32(uint32_t v) {
  WriteU16(static_cast<uint16_t>(v));
  WriteU16(static_cast<uint16_t>(v >> 16));
}

void RecordWriter::WriteReal(Real v) {
  const RealBytes b = EncodeReal(v);
  bytes_.insert(bytes_.end(), b.begin(), b.end());
}

// Writes the whole character array whatever the length says, so the field has a fixed size and
// bytes beyond the length survive.
void RecordWriter::WriteString(const ShortString& s) {
  WriteU8(s.length);
  bytes_.insert(bytes_.end(), s.bytes.begin(), s.bytes.end());
}

void RecordWriter::WriteBytes(std::span<const uint8_t> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

const uint8_t* RecordReader::Take(size_t n) {
  // The position never exceeds the size, so the subtraction cannot wrap. Testing failed_ first
  // keeps a failure permanent, even for a later field of zero bytes.
  if (failed_ || data_.size() - position_ < n) {
    failed_ = true;
    // Bytes too few for the field are given up, so Remaining() is 0 after a failure.
    position_ = data_.size();
    return nullptr;
  }
  const uint8_t* p = data_.data() + position_;
  position_ += n;
  return p;
}

uint8_t RecordReader::ReadU8() {
  const uint8_t* p = Take(1);
  return p ? p[0] : 0;
}

uint16_t RecordReader::ReadU16() {
  const uint8_t* p = Take(2);
  return p ? static_cast<uint16_t>(p[0] | (p[1] << 8)) : 0;
}

uint32_t RecordReader::ReadU32() {
  const uint8_t* p = Take(4);
  if (!p) return 0;
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

Real RecordReader::ReadReal() {
  const uint8_t* p = Take(kRealSize);
  if (!p) return 0;
  RealBytes b;
  std::memcpy(b.data(), p, kRealSize);
  return DecodeReal(b);
}

ShortString RecordReader::ReadString() {
  ShortString s;
  const uint8_t* p = Take(kShortStringSize);
  if (!p) return s;
  s.length = p[0];
  std::memcpy(s.bytes.data(), p + 1, s.bytes.size());
  return s;
}

void RecordReader::ReadBytes(std::span<uint8_t> out) {
  // An empty span may have no buffer at all: nothing to copy into.
  if (out.empty()) return;
  const uint8_t* p = Take(out.size());
  if (p) {
    std::memcpy(out.data(), p, out.size());
  } else {
    // All or nothing: if 3 bytes remain for a span of 4, those 3 are not copied and all 4 become
    // zero.
    std::memset(out.data(), 0, out.size());
  }
}

void WriteFormulaCode(RecordWriter& out, const FormulaCode& f) {
  out.WriteString(f.Text());
  out.WriteString(f.Code());
  for (Real c : f.Constants()) out.WriteReal(c);
}

// Must keep the order of WriteFormulaCode. On a short buffer the remaining fields are still
// assigned, as empty or zero, so the caller has to check Failed().
void ReadFormulaCode(RecordReader& in, FormulaCode& f) {
  FormulaWriter w(f);
  w.Text() = in.ReadString();
  w.Code() = in.ReadString();
  for (Real& c : w.Constants()) c = in.ReadReal();
}

void WriteValuedFormula(RecordWriter& out, const ValuedFormula& v) {
  WriteFormulaCode(out, v.formula);
  out.WriteU8(v.spare);
  out.WriteReal(v.value);
}

// The value is taken as stored, not evaluated again from the formula.
void ReadValuedFormula(RecordReader& in, ValuedFormula& v) {
  ReadFormulaCode(in, v.formula);
  v.spare = in.ReadU8();
  v.value = in.ReadReal();
}

}  // namespace formula
