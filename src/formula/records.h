// The primitive types of the stored records (desktop file) and the two formula
// records built from them. Everything is little-endian; reals are 10-byte
// x87 extended numbers; strings are a length byte and 255 character bytes,
// every byte kept. Objects write their records field by field with these.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "formula/formula_code.h"

namespace formula {

inline constexpr size_t kRealSize = 10;
inline constexpr size_t kShortStringSize = 256;
inline constexpr size_t kFormulaCodeSize =
    2 * kShortStringSize + kConstantCount * kRealSize;                          // 802
inline constexpr size_t kValuedFormulaSize = kFormulaCodeSize + 1 + kRealSize;  // 813

using RealBytes = std::array<uint8_t, kRealSize>;

// The 10 stored bytes of a real and back. Where long double is the x87 format
// itself they are its bytes, so every pattern survives a round trip (NaN
// payloads and pseudo-denormals included); elsewhere the portable conversion
// below is used.
RealBytes EncodeReal(Real value);
Real DecodeReal(const RealBytes& bytes);

// The conversion for machines whose long double is not the x87 format, through
// frexp/ldexp. Zeros, normal and denormal numbers and infinities survive a
// round trip; a NaN becomes the default quiet NaN of its sign, a pseudo-denormal
// the equal normal number; unnormals and the other patterns the x87 rejects
// read as NaN. Values the x87 cannot hold round to its precision, and overflow
// to infinity.
RealBytes EncodeRealPortable(Real value);
Real DecodeRealPortable(const RealBytes& bytes);

// Appends stored fields to a byte buffer.
class RecordWriter {
 public:
  void WriteU8(uint8_t v) { bytes_.push_back(v); }
  void WriteU16(uint16_t v);
  void WriteU32(uint32_t v);
  void WriteI16(int16_t v) { WriteU16(static_cast<uint16_t>(v)); }
  void WriteI32(int32_t v) { WriteU32(static_cast<uint32_t>(v)); }
  void WriteBool(bool v) { WriteU8(v ? 1 : 0); }
  void WriteReal(Real v);
  void WriteString(const ShortString& s);  // 256 bytes
  void WriteBytes(std::span<const uint8_t> bytes);

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

// Reads stored fields from a byte buffer. A field that would pass the end of
// the buffer reads as zero (an empty string, false) and turns Failed() true;
// so does every field after it.
class RecordReader {
 public:
  explicit RecordReader(std::span<const uint8_t> data) : data_(data) {}

  uint8_t ReadU8();
  uint16_t ReadU16();
  uint32_t ReadU32();
  int16_t ReadI16() { return static_cast<int16_t>(ReadU16()); }
  int32_t ReadI32() { return static_cast<int32_t>(ReadU32()); }
  bool ReadBool() { return ReadU8() != 0; }  // any byte but 0 is true
  Real ReadReal();
  ShortString ReadString();
  // Fills `out`; past the end it is filled with zeros.
  void ReadBytes(std::span<uint8_t> out);

  bool Failed() const { return failed_; }
  size_t Position() const { return position_; }
  size_t Remaining() const { return data_.size() - position_; }

 private:
  // The next n bytes, or nullptr (and the reader failed) if fewer remain.
  const uint8_t* Take(size_t n);

  std::span<const uint8_t> data_;
  size_t position_ = 0;
  bool failed_ = false;
};

// FormulaCode: text, code, 29 constants (802 bytes).
void WriteFormulaCode(RecordWriter& out, const FormulaCode& f);
void ReadFormulaCode(RecordReader& in, FormulaCode& f);
// ValuedFormula: the FormulaCode, the spare byte, the value (813 bytes).
void WriteValuedFormula(RecordWriter& out, const ValuedFormula& v);
void ReadValuedFormula(RecordReader& in, ValuedFormula& v);

}  // namespace formula
