// The stored record of the explicit function: every field at its offset,
// the kind marker, and round trips that keep every byte.
#include <gtest/gtest.h>

#include <cstring>
#include <numbers>
#include <random>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "formula/records.h"
#include "objects/default_formulas.h"
#include "objects/explicit_function.h"
#include "objects/graph_object.h"
#include "ui/messages.h"

namespace {

using formula::FormulaCode;
using formula::Real;
using objects::ExplicitFunction;

FormulaCode Compiled(const char* text) {
  FormulaCode f;
  EXPECT_TRUE(formula::CompileText(text, f)) << text;
  return f;
}

std::vector<uint8_t> Saved(const objects::GraphObject& o) {
  formula::RecordWriter out;
  o.Save(out);
  return out.Take();
}

// The size check keeps the copy inside the record. A failure leaves only this helper, and the
// calling test goes on.
void Put(std::vector<uint8_t>& bytes, size_t offset, const std::vector<uint8_t>& field) {
  ASSERT_LE(offset + field.size(), bytes.size());
  std::memcpy(bytes.data() + offset, field.data(), field.size());
}

// Uses the program's own writer, so the offset test checks where a formula lies in the record, not
// how its inside is laid out.
std::vector<uint8_t> Bytes(const FormulaCode& f) {
  formula::RecordWriter w;
  formula::WriteFormulaCode(w, f);
  return w.Take();
}

std::vector<uint8_t> Bytes(Real v) {
  const formula::RealBytes b = formula::EncodeReal(v);
  return {b.begin(), b.end()};
}

class Record : public ::testing::Test {
 protected:
  void SetUp() override {
    formula::InitEvaluator();
    objects::InitDefaultFormulas();
  }
};

// The offsets follow from the sizes: a formula takes 802 bytes and a real 10. The lower bound's
// formula at 843 thus ends before 1645, the spare byte, and its value fills 1646 to 1655. The
// upper bound's formula at 1656 ends before 2458, a byte that stays 0 from the initial fill, and
// its value follows at 2459.
TEST_F(Record, EveryFieldAtItsOffset) {
  const FormulaCode main = Compiled("SIN(X)/X"), a = Compiled("-PI"), b = Compiled("2*PI");
  ExplicitFunction f(main, a, b, 11);
  // Four different numbers, unrelated to the interval -PI..2*PI, so that swapped or recomputed
  // extent fields would show.
  f.SetExtent({-3.25L, 6.5L, -0.2172L, 1});
  f.Marked = true;
  f.Plotted = true;

  // The record put together from the stored layout, field by field.
  std::vector<uint8_t> want(2474, 0);
  Put(want, 0, Bytes(main));
  want[802] = 'X';
  Put(want, 803, Bytes(-3.25L));
  Put(want, 813, Bytes(6.5L));
  Put(want, 823, Bytes(-0.2172L));
  Put(want, 833, Bytes(Real(1)));
  Put(want, 843, Bytes(a));
  want[1645] = 0;  // the spare byte
  Put(want, 1646, Bytes(-std::numbers::pi_v<Real>));
  Put(want, 1656, Bytes(b));
  Put(want, 2459, Bytes(2 * std::numbers::pi_v<Real>));
  want[2469] = 1;
  want[2470] = 11;
  want[2471] = 1;
  want[2472] = 0xB4;  // kind marker 0x2BB4, little-endian
  want[2473] = 0x2B;

  const std::vector<uint8_t> got = Saved(f);
  // Comes before the loop, which reads got up to the length of want.
  ASSERT_EQ(got.size(), objects::kStoredRecordSize[objects::kKindExplicit]);
  for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(got[i], want[i]) << "offset " << i;
}

// A new y(x) is the line y = x over [-5, 5] in the colour asked for, neither
// marked nor plotted, and its interval ends are formulas the learner can edit.
TEST_F(Record, NewObjectTakesTheDefaults) {
  std::unique_ptr<objects::GraphObject> o = objects::CreateKind(objects::kKindExplicit, 5);
  ASSERT_TRUE(o);
  for (Real x : {-5.0L, -0.25L, 3.0L}) EXPECT_EQ(o->PointY(x), x);
  EXPECT_EQ(o->DomainMin(), -5);
  EXPECT_EQ(o->DomainMax(), 5);
  EXPECT_EQ(formula::EvaluateFormula(0, 0, o->DomainMinExpr.formula), -5);
  EXPECT_EQ(formula::EvaluateFormula(0, 0, o->DomainMaxExpr.formula), 5);
  o->Recompute();
  EXPECT_EQ(o->GetExtent().MinY, -5);
  EXPECT_EQ(o->GetExtent().MaxY, 5);
  EXPECT_EQ(o->Color, 5);
  EXPECT_FALSE(o->Marked);
  EXPECT_FALSE(o->Plotted);
  EXPECT_EQ(o->Caption(), std::string(ui::Msg(ui::MsgId::kCaptionExplicit)) + "X");
  // A kind whose constructors are not registered (the stats layer registers
  // the sample at start-up) and a code outside 0..6 make nothing.
  EXPECT_FALSE(objects::CreateKind(objects::kKindSample, 5));
  EXPECT_FALSE(objects::CreateKind(9, 5));
}

TEST_F(Record, ARoundTripKeepsEveryByte) {
  // Arbitrary bytes (NaN payloads and stray bytes past the string lengths
  // included), with flags of 0 or 1 and the kind's own marker.
  std::mt19937 random(7);
  std::vector<uint8_t> record(2474);
  for (uint8_t& b : record) b = static_cast<uint8_t>(random());
  record[2469] = 1;
  record[2471] = 0;
  // A random marker would not survive: loading accepts a different one, and saving writes the
  // kind's own.
  record[2472] = 0xB4;
  record[2473] = 0x2B;
  formula::RecordReader in(record);
  std::unique_ptr<objects::GraphObject> o = objects::LoadKind(objects::kKindExplicit, in);
  ASSERT_TRUE(o);
  // Loading has to use up exactly the 2474 bytes, or whatever follows in a stream would be read
  // from the wrong place.
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_EQ(Saved(*o), record);
}

// The kind comes from the argument of LoadKind, not from the record: with the marker changed to
// 0x2C34 the object is still an explicit function and saves with 0x2BB4 again.
TEST_F(Record, TheMarkerIsNotTrustedAndAShortRecordIsRefused) {
  ExplicitFunction f(Compiled("X^2"), Compiled("-1"), Compiled("1"), 10);
  std::vector<uint8_t> record = Saved(f);
  record[2472] = 0x34;  // another kind's marker
  record[2473] = 0x2C;
  formula::RecordReader in(record);
  std::unique_ptr<objects::GraphObject> o = objects::LoadKind(objects::kKindExplicit, in);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->KindCode(), objects::kKindExplicit);
  EXPECT_EQ(Saved(*o), Saved(f));

  // The cut falls inside the upper bound's formula, which starts at 1656, so the reader runs out
  // in the middle of a field and no half-filled object comes back.
  record.resize(2000);
  formula::RecordReader cut(record);
  EXPECT_FALSE(objects::LoadKind(objects::kKindExplicit, cut));
}

// The argument is the width of one line, and the caption may take twice that. At width 8 the limit
// is 16, so 13 characters are kept and three dots added. At width 0 the dots still appear, so the
// result can be longer than the limit.
TEST_F(Record, DescribeCutsTheCaptionToTwoLines) {
  ExplicitFunction f(Compiled("SIN(X)+COS(X)"), Compiled("-5"), Compiled("5"), 11);
  EXPECT_EQ(f.Describe(24), "Y(x)=SIN(X)+COS(X)");
  EXPECT_EQ(f.Describe(9), "Y(x)=SIN(X)+COS(X)");  // 18 characters: two full lines
  EXPECT_EQ(f.Describe(8), "Y(x)=SIN(X)+C...");    // 16 at most
  EXPECT_EQ(f.Describe(0), "...");
}

}  // namespace
