#include "formula/records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "formula/compiler.h"

namespace formula {
namespace {

RealBytes Pattern(uint16_t sign_exponent, uint64_t mantissa) {
  RealBytes b;
  for (int i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>(mantissa >> (8 * i));
  b[8] = static_cast<uint8_t>(sign_exponent);
  b[9] = static_cast<uint8_t>(sign_exponent >> 8);
  return b;
}

TEST(RecordPrimitives, IntegersAreLittleEndian) {
  RecordWriter w;
  w.WriteU8(0xAB);
  w.WriteU16(0x1234);
  w.WriteU32(0x89ABCDEF);
  w.WriteI16(-2);
  w.WriteI32(-3);
  w.WriteBool(true);
  w.WriteBool(false);
  const std::vector<uint8_t> expected = {0xAB, 0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 0xFE,
                                         0xFF, 0xFD, 0xFF, 0xFF, 0xFF, 0x01, 0x00};
  EXPECT_EQ(w.Bytes(), expected);

  RecordReader r(w.Bytes());
  EXPECT_EQ(r.ReadU8(), 0xAB);
  EXPECT_EQ(r.ReadU16(), 0x1234);
  EXPECT_EQ(r.ReadU32(), 0x89ABCDEFu);
  EXPECT_EQ(r.ReadI16(), -2);
  EXPECT_EQ(r.ReadI32(), -3);
  EXPECT_TRUE(r.ReadBool());
  EXPECT_FALSE(r.ReadBool());
  EXPECT_FALSE(r.Failed());
  EXPECT_EQ(r.Remaining(), 0u);
}

TEST(RecordPrimitives, ReadingPastTheEndGivesZerosAndFails) {
  const std::vector<uint8_t> data = {1, 2, 3};
  RecordReader r(data);
  EXPECT_EQ(r.ReadU16(), 0x0201);
  EXPECT_EQ(r.ReadU16(), 0);  // one byte left: not read half
  EXPECT_TRUE(r.Failed());
  EXPECT_EQ(r.ReadU8(), 0);  // and nothing after the failure
  EXPECT_EQ(r.ReadReal(), 0);
  EXPECT_EQ(r.ReadString().length, 0);

  // A truncated record reads as far as it goes, the rest as zeros.
  FormulaCode f;
  ASSERT_TRUE(CompileText("2*X-1", f));
  RecordWriter w;
  WriteFormulaCode(w, f);
  const std::vector<uint8_t> cut(w.Bytes().begin(), w.Bytes().begin() + 520);
  RecordReader rc(cut);
  FormulaCode g;
  formula::FormulaWriter(g).Constants().fill(5);
  ReadFormulaCode(rc, g);
  EXPECT_TRUE(rc.Failed());
  EXPECT_EQ(g.Text(), f.Text());
  EXPECT_EQ(g.Code(), f.Code());
  for (Real c : g.Constants()) EXPECT_EQ(c, 0);

  RecordReader empty(std::span<const uint8_t>{});
  EXPECT_EQ(empty.ReadU32(), 0u);
  EXPECT_TRUE(empty.Failed());
}

// No bytes into a span without a buffer (an empty array's), before and after
// a failure: the reader stays where it is (the sanitizer build sees the copy).
TEST(RecordPrimitives, ReadingNoBytesIntoNoBuffer) {
  const std::vector<uint8_t> data = {7, 8};
  RecordReader r(data);
  std::vector<uint8_t> none;
  r.ReadBytes(none);
  EXPECT_FALSE(r.Failed());
  EXPECT_EQ(r.Position(), 0u);
  EXPECT_EQ(r.ReadU8(), 7);
  EXPECT_EQ(r.ReadU16(), 0);
  r.ReadBytes(none);
  EXPECT_TRUE(r.Failed());
  EXPECT_EQ(r.Remaining(), 0u);
}

// Known x87 patterns, through both conversions.
TEST(RecordPrimitives, RealPatterns) {
  struct Row {
    Real value;
    RealBytes bytes;
  };
  const Row rows[] = {
      {1.0L, Pattern(0x3FFF, 0x8000000000000000)},
      {-2.0L, Pattern(0xC000, 0x8000000000000000)},
      {0.0L, Pattern(0x0000, 0)},
      {-0.0L, Pattern(0x8000, 0)},
      {3.14159265358979323846264338327950288L, Pattern(0x4000, 0xC90FDAA22168C235)},
      {0.1L, Pattern(0x3FFB, 0xCCCCCCCCCCCCCCCD)},
      {1e100L, Pattern(0x414B, 0x924D692CA61BE758)},
      {std::numeric_limits<Real>::max(), Pattern(0x7FFE, 0xFFFFFFFFFFFFFFFF)},
      {std::numeric_limits<Real>::min(), Pattern(0x0001, 0x8000000000000000)},
      {std::numeric_limits<Real>::denorm_min(), Pattern(0x0000, 1)},
      {-std::numeric_limits<Real>::infinity(), Pattern(0xFFFF, 0x8000000000000000)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<double>(row.value));
    EXPECT_EQ(EncodeReal(row.value), row.bytes);
    EXPECT_EQ(EncodeRealPortable(row.value), row.bytes);
    EXPECT_EQ(EncodeReal(DecodeReal(row.bytes)), row.bytes);
    EXPECT_EQ(EncodeReal(DecodeRealPortable(row.bytes)), row.bytes);
  }
}

// Random valid numbers of every exponent (normal and denormal): the portable
// conversion agrees with the machine's own format bit for bit.
TEST(RecordPrimitives, PortableConversionMatchesTheMachine) {
  std::mt19937_64 rng(99);
  for (int i = 0; i < 20000; ++i) {
    const uint16_t exponent = static_cast<uint16_t>(i % 7 == 0 ? 0 : rng() % 0x7FFF);
    uint64_t mantissa = rng() >> (i % 64);
    mantissa = exponent == 0 ? mantissa & ~(uint64_t{1} << 63) : mantissa | (uint64_t{1} << 63);
    const RealBytes b = Pattern(static_cast<uint16_t>(exponent | (rng() & 0x8000)), mantissa);
    ASSERT_EQ(EncodeRealPortable(DecodeRealPortable(b)), b);
    ASSERT_EQ(EncodeRealPortable(DecodeReal(b)), b);
    ASSERT_EQ(EncodeReal(DecodeRealPortable(b)), b);
  }
}

// Patterns that are not ordinary numbers: this machine's conversion keeps
// them all (they are only copied, never computed with); the portable one
// reads them as the numbers or NaNs the x87 would compute with.
TEST(RecordPrimitives, OddRealPatterns) {
  const uint64_t top = uint64_t{1} << 63;
  struct Row {
    RealBytes bytes;
    RealBytes portable;  // what the portable conversion gives back
  };
  const RealBytes quiet_nan = Pattern(0x7FFF, top | (top >> 1));
  const Row rows[] = {
      {Pattern(0x7FFF, top | 0x1234), quiet_nan},  // signalling NaN, payload
      {Pattern(0xFFFF, top | (top >> 1) | 0x5678), Pattern(0xFFFF, top | (top >> 1))},  // quiet NaN
      {Pattern(0x0000, top | 1), Pattern(0x0001, top | 1)},  // pseudo-denormal
      {Pattern(0x1234, 1), quiet_nan},                       // unnormal
      {Pattern(0x7FFF, 0), quiet_nan},                       // pseudo-infinity
  };
  for (const Row& row : rows) {
    EXPECT_EQ(EncodeReal(DecodeReal(row.bytes)), row.bytes);
    EXPECT_EQ(EncodeRealPortable(DecodeRealPortable(row.bytes)), row.portable);
  }
}

TEST(FormulaRecords, GoldenBytesOfTwoXMinusOne) {
  FormulaCode f;
  ASSERT_TRUE(CompileText("2*X-1", f));
  RecordWriter w;
  WriteFormulaCode(w, f);
  std::vector<uint8_t> expected(kFormulaCodeSize, 0);
  const uint8_t text[] = {5, '2', '*', 'X', '-', '1'};
  const uint8_t code[] = {8, 0x01, 0x1E, 0x24, 0x00, 0xFF, 0x22, 0x02, 0x23};
  std::copy(std::begin(text), std::end(text), expected.begin());
  std::copy(std::begin(code), std::end(code), expected.begin() + 256);
  const uint8_t two[] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x40};
  const uint8_t one[] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
  std::copy(std::begin(two), std::end(two), expected.begin() + 512 + 10);
  std::copy(std::begin(one), std::end(one), expected.begin() + 512 + 20);
  EXPECT_EQ(w.Bytes(), expected);
}

// Random bytes everywhere, the padding of both strings included, and
// constants that are valid x87 numbers of any exponent: read and written
// again, every byte stays.
TEST(FormulaRecords, RoundTripsKeepEveryByte) {
  std::mt19937_64 rng(4);
  for (int round = 0; round < 50; ++round) {
    std::vector<uint8_t> stored(kValuedFormulaSize);
    for (uint8_t& b : stored) b = static_cast<uint8_t>(rng());
    for (size_t at = 512; at < stored.size(); at += kRealSize) {
      if (at == kFormulaCodeSize) at += 1;  // the spare byte
      // No infinity or NaN; the integer bit set exactly when the number is normal.
      if ((stored[at + 9] & 0x7F) == 0x7F && stored[at + 8] == 0xFF) stored[at + 8] = 0xFE;
      const bool denormal = (stored[at + 9] & 0x7F) == 0 && stored[at + 8] == 0;
      stored[at + 7] =
          static_cast<uint8_t>(denormal ? stored[at + 7] & 0x7F : stored[at + 7] | 0x80);
    }

    RecordReader r(stored);
    ValuedFormula v;
    ReadValuedFormula(r, v);
    EXPECT_FALSE(r.Failed());
    EXPECT_EQ(r.Position(), kValuedFormulaSize);
    RecordWriter w;
    WriteValuedFormula(w, v);
    ASSERT_EQ(w.Bytes(), stored);

    RecordReader rf(std::span<const uint8_t>(stored).first(kFormulaCodeSize));
    FormulaCode f;
    ReadFormulaCode(rf, f);
    RecordWriter wf;
    WriteFormulaCode(wf, f);
    EXPECT_EQ(wf.Bytes(), std::vector<uint8_t>(stored.begin(), stored.begin() + kFormulaCodeSize));
  }
}

// A record of every field kind, described once.
struct Sample {
  uint8_t a = 0;
  uint16_t b = 0;
  int32_t c = 0;
  bool d = false;
  Real e = 0;
  ShortString f;
  FormulaCode g;

  template <class Io, class Self>
  static void DescribeRecord(Io& io, Self& s) {
    io.U8(s.a);
    io.U16(s.b);
    io.I32(s.c);
    io.Bool(s.d);
    io.Real(s.e);
    io.Marker(0x1E98);
    io.Skip(3);
    io.String(s.f);
    io.Formula(s.g);
  }
};

TEST(RecordDescription, OneListOfFieldsWritesAndReadsTheSameBytes) {
  Sample out;
  out.a = 7;
  out.b = 0xBEEF;
  out.c = -40000;
  out.d = true;
  out.e = -2.5L;
  out.f.Assign("TEXT");
  ASSERT_TRUE(CompileText("2*X-1", out.g));

  RecordWriter w;
  RecordSaver saver(w);
  Sample::DescribeRecord(saver, std::as_const(out));
  ASSERT_EQ(w.Bytes().size(),
            1u + 2 + 4 + 1 + kRealSize + 2 + 3 + kShortStringSize + kFormulaCodeSize);
  EXPECT_EQ(w.Bytes()[18], 0x98);  // the marker as given, then zero padding
  EXPECT_EQ(w.Bytes()[19], 0x1E);
  EXPECT_EQ(w.Bytes()[20], 0);

  std::vector<uint8_t> bytes = w.Bytes();
  bytes[18] = bytes[19] = 0x55;  // marker and padding are not read back
  bytes[21] = 0x55;
  RecordReader r(bytes);
  RecordLoader loader(r);
  Sample in;
  Sample::DescribeRecord(loader, in);
  EXPECT_FALSE(loader.Failed());
  EXPECT_EQ(r.Remaining(), 0u);
  EXPECT_EQ(in.a, out.a);
  EXPECT_EQ(in.b, out.b);
  EXPECT_EQ(in.c, out.c);
  EXPECT_EQ(in.d, out.d);
  EXPECT_EQ(in.e, out.e);
  EXPECT_EQ(in.f.View(), "TEXT");
  EXPECT_EQ(in.g.Text().View(), "2*X-1");

  RecordReader cut(std::span<const uint8_t>(bytes).first(10));
  RecordLoader short_loader(cut);
  Sample::DescribeRecord(short_loader, in);
  EXPECT_TRUE(short_loader.Failed());
}

}  // namespace
}  // namespace formula
