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

// --- One description, both directions ------------------------------------------
// A stored record is described once, as a function template that names its
// fields in stored order on a field visitor `io`:
//
//   template <class Io, class Self> void DescribeRecord(Io& io, Self& self) {
//     io.Formula(self.Formula);
//     io.Real(self.ExtentMinX);
//     io.Marker(0x2BB4);
//   }
//
// Called with a RecordSaver (and a const Self) it writes the record; called
// with a RecordLoader it reads it. The two directions cannot drift apart.
// Arrays a kind keeps behind its record are described the same way, element
// by element, with a count that the loader range-checks before it is used.
class RecordSaver {
 public:
  static constexpr bool kLoading = false;
  explicit RecordSaver(RecordWriter& out) : out_(out) {}

  void U8(const uint8_t& v) { out_.WriteU8(v); }
  void U16(const uint16_t& v) { out_.WriteU16(v); }
  void U32(const uint32_t& v) { out_.WriteU32(v); }
  void I16(const int16_t& v) { out_.WriteI16(v); }
  void I32(const int32_t& v) { out_.WriteI32(v); }
  void Bool(const bool& v) { out_.WriteBool(v); }
  void Real(const formula::Real& v) { out_.WriteReal(v); }
  void String(const ShortString& s) { out_.WriteString(s); }
  void Formula(const FormulaCode& f) { WriteFormulaCode(out_, f); }
  void Valued(const ValuedFormula& v) { WriteValuedFormula(out_, v); }
  void Bytes(std::span<const uint8_t> bytes) { out_.WriteBytes(bytes); }
  // A constant word of the record (a kind marker): written as given, skipped
  // on reading.
  void Marker(uint16_t word) { out_.WriteU16(word); }
  // Fixed bytes with no meaning (padding): written as zeros, skipped on reading.
  void Skip(size_t n) {
    for (size_t i = 0; i < n; ++i) out_.WriteU8(0);
  }
  bool Failed() const { return false; }

 private:
  RecordWriter& out_;
};

class RecordLoader {
 public:
  static constexpr bool kLoading = true;
  explicit RecordLoader(RecordReader& in) : in_(in) {}

  void U8(uint8_t& v) { v = in_.ReadU8(); }
  void U16(uint16_t& v) { v = in_.ReadU16(); }
  void U32(uint32_t& v) { v = in_.ReadU32(); }
  void I16(int16_t& v) { v = in_.ReadI16(); }
  void I32(int32_t& v) { v = in_.ReadI32(); }
  void Bool(bool& v) { v = in_.ReadBool(); }
  void Real(formula::Real& v) { v = in_.ReadReal(); }
  void String(ShortString& s) { s = in_.ReadString(); }
  void Formula(FormulaCode& f) { ReadFormulaCode(in_, f); }
  void Valued(ValuedFormula& v) { ReadValuedFormula(in_, v); }
  void Bytes(std::span<uint8_t> bytes) { in_.ReadBytes(bytes); }
  void Marker(uint16_t) { in_.ReadU16(); }
  void Skip(size_t n) {
    for (size_t i = 0; i < n; ++i) in_.ReadU8();
  }
  bool Failed() const { return in_.Failed(); }

 private:
  RecordReader& in_;
};

}  // namespace formula
