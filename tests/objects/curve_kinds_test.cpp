// The polar function, the parametric curve and the relation as objects:
// their stored records (every field at its offset, byte-exact round trips),
// their defaults, captions and descriptions, their points and extents.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "formula/records.h"
#include "objects/default_formulas.h"
#include "objects/parametric_curve.h"
#include "objects/plot_curve.h"
#include "objects/polar_function.h"
#include "objects/relation.h"
#include "objects/scale.h"
#include "ui/messages.h"

namespace {

using formula::FormulaCode;
using formula::Real;
using objects::GraphObject;

constexpr Real kPi = std::numbers::pi_v<Real>;

// Fails the calling test softly: ASSERT macros need a void function, so a text that does not
// compile is reported with its text and the test goes on with whatever f holds.
FormulaCode Compiled(const char* text) {
  FormulaCode f;
  EXPECT_TRUE(formula::CompileText(text, f)) << text;
  return f;
}

std::vector<uint8_t> Saved(const GraphObject& o) {
  formula::RecordWriter out;
  o.Save(out);
  return out.Take();
}

// ASSERT_LE leaves only Put, not the test that called it, so a field that does not fit is reported
// and left unwritten, and the caller goes on. The check keeps memcpy inside the vector. Extend a
// record with resize before putting fields behind its old end.
void Put(std::vector<uint8_t>& bytes, size_t offset, const std::vector<uint8_t>& field) {
  ASSERT_LE(offset + field.size(), bytes.size());
  std::memcpy(bytes.data() + offset, field.data(), field.size());
}

std::vector<uint8_t> Bytes(const FormulaCode& f) {
  formula::RecordWriter w;
  formula::WriteFormulaCode(w, f);
  return w.Take();
}

std::vector<uint8_t> Bytes(Real v) {
  const formula::RealBytes b = formula::EncodeReal(v);
  return {b.begin(), b.end()};
}

// The common part as stored, for an object with the interval -1..1, the
// extent 0, 0, 0, 0, not marked, not plotted, colour 10.
std::vector<uint8_t> BasePart(const FormulaCode& main, char letter, uint16_t marker) {
  // The offsets follow from the field sizes. A formula takes 802 bytes, so the letter is at 802
  // and four 10-byte extents start at 803. Each interval end is a formula, one spare byte and its
  // value: 843 + 802 + 1 = 1646 for the value, and 1646 + 10 = 1656 for the next end, which stops
  // at 2469. The flags at 2469 and 2471 and both spare bytes stay zero from the fill.
  std::vector<uint8_t> b(2474, 0);
  Put(b, 0, Bytes(main));
  b[802] = static_cast<uint8_t>(letter);
  for (size_t at : {803u, 813u, 823u, 833u}) Put(b, at, Bytes(Real(0)));
  Put(b, 843, Bytes(Compiled("-1")));
  Put(b, 1646, Bytes(Real(-1)));
  Put(b, 1656, Bytes(Compiled("1")));
  Put(b, 2459, Bytes(Real(1)));
  b[2470] = 10;
  // Low byte first, as in every integer of a record: marker 0x2C74 is stored as 74 2C.
  b[2472] = static_cast<uint8_t>(marker & 0xFF);
  b[2473] = static_cast<uint8_t>(marker >> 8);
  return b;
}

// Compares the sizes first so that the loop cannot run past the end of got, then stops at the
// first differing byte. Its offset can be looked up in the layout of BasePart, where a failed
// comparison of whole vectors would not name the field.
void ExpectBytes(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(got[i], want[i]) << "offset " << i;
}

// Prepares the evaluator and the default formulas again before each test of the fixture. The
// DescribeParametric test at the end does without it, since it passes only strings and a width.
class CurveKinds : public ::testing::Test {
 protected:
  void SetUp() override {
    formula::InitEvaluator();
    objects::InitDefaultFormulas();
  }
};

TEST_F(CurveKinds, PolarRecordIsTheCommonPartWithItsLetterAndMarker) {
  const FormulaCode r = Compiled("2*SIN(F)");
  // The extents are expected as zeros although r is not: a new object is saved here without
  // Recompute.
  objects::PolarFunction p(r, Compiled("-1"), Compiled("1"), 10);
  const std::vector<uint8_t> got = Saved(p);
  EXPECT_EQ(got.size(), objects::kStoredRecordSize[objects::kKindPolar]);
  ExpectBytes(got, BasePart(r, 'F', 0x2C74));
}

TEST_F(CurveKinds, ParametricRecordKeepsXBehindTheCommonPart) {
  const FormulaCode y = Compiled("SIN(T)"), x = Compiled("COS(T)*3");
  // The constructor takes Y(t) before X(t), and the record keeps that order: Y(t) is the main
  // formula at 0, X(t) follows the common part at 2474. One byte behind its 802 bytes gives 2474 +
  // 802 + 1 = 3277.
  objects::ParametricCurve c(y, x, Compiled("-1"), Compiled("1"), 10);
  std::vector<uint8_t> want = BasePart(y, 'T', 0x2C34);
  want.resize(3277, 0);
  Put(want, 2474, Bytes(x));
  want[3276] = 0;  // the byte behind X(t)
  const std::vector<uint8_t> got = Saved(c);
  EXPECT_EQ(got.size(), objects::kStoredRecordSize[objects::kKindParametric]);
  ExpectBytes(got, want);
}

TEST_F(CurveKinds, RelationRecordKeepsTheYDomainAndTheLabel) {
  const FormulaCode g = Compiled("X^2+Y^2-4");
  objects::Relation rel(g, Compiled("-1"), Compiled("1"), 10);
  std::vector<uint8_t> want = BasePart(g, 'G', 0x2BF4);
  want.resize(4107, 0);
  want[2474] = 'Y';
  // The constructor gets a single interval, and the record shows it used for both axes: the Y ends
  // are -1 and 1 too. They have the layout of the X ends, 813 bytes each, so they start at 2475
  // and 3288 and the label at 4101.
  Put(want, 2475, Bytes(Compiled("-1")));
  Put(want, 3278, Bytes(Real(-1)));
  Put(want, 3288, Bytes(Compiled("1")));
  Put(want, 4091, Bytes(Real(1)));
  // A length byte and five characters, which completes the 4107 bytes.
  const uint8_t label[6] = {5, ' ', ' ', ' ', '0', '='};
  std::memcpy(want.data() + 4101, label, 6);
  const std::vector<uint8_t> got = Saved(rel);
  EXPECT_EQ(got.size(), objects::kStoredRecordSize[objects::kKindRelation]);
  ExpectBytes(got, want);
}

TEST_F(CurveKinds, RoundTripsKeepEveryByteAndShortRecordsAreRefused) {
  for (int kind : {objects::kKindPolar, objects::kKindParametric, objects::kKindRelation}) {
    SCOPED_TRACE(kind);
    const size_t size = objects::kStoredRecordSize[static_cast<size_t>(kind)];
    // Seeded with the kind, so each kind gets the same bytes on every run. Formulas, numbers and
    // letters are arbitrary here, which means that loading and saving must carry them through as
    // stored, without compiling or recomputing anything.
    std::mt19937 random(static_cast<unsigned>(kind));
    std::vector<uint8_t> record(size);
    for (uint8_t& b : record) b = static_cast<uint8_t>(random());
    record[2469] = 1;  // Marked and Plotted read as 0 or 1
    record[2471] = 0;
    // The marker has to be the kind's own, because saving writes that constant and random bytes
    // would not come back.
    record[2472] = static_cast<uint8_t>(objects::kKindMarker[static_cast<size_t>(kind)] & 0xFF);
    record[2473] = static_cast<uint8_t>(objects::kKindMarker[static_cast<size_t>(kind)] >> 8);
    formula::RecordReader in(record);
    std::unique_ptr<GraphObject> o = objects::LoadKind(kind, in);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->KindCode(), kind);
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(Saved(*o), record);

    // One byte short is enough: LoadKind must return null instead of an object whose last field
    // was filled with zeros.
    record.resize(size - 1);
    formula::RecordReader cut(record);
    EXPECT_FALSE(objects::LoadKind(kind, cut));
  }
}

TEST_F(CurveKinds, AStoredLabelLongerThanFiveIsHeldToFive) {
  objects::Relation rel(Compiled("X*Y"), Compiled("-1"), Compiled("1"), 10);
  std::vector<uint8_t> record = Saved(rel);
  // The label has room for five characters only, so the view must limit the length, while the byte
  // itself is kept for saving.
  record[4101] = 200;  // a length byte from a damaged file
  formula::RecordReader in(record);
  std::unique_ptr<GraphObject> o = objects::LoadKind(objects::kKindRelation, in);
  ASSERT_TRUE(o);
  EXPECT_EQ(static_cast<objects::Relation&>(*o).Label(), "   0=");
  EXPECT_EQ(Saved(*o), record);  // still kept as it was
}

TEST_F(CurveKinds, ARelationWithDamagedEndsHasNoExtentOnThatAxis) {
  // Ends a damaged file may hold: undefined, out of order, not a number.
  struct Case {
    Real lo, hi;
    bool usable;
  } cases[] = {{-2, 3, true},
               {1, 1, true},
               {3, -2, false},
               {-1e300L, 1, false},
               {0, std::numeric_limits<Real>::quiet_NaN(), false}};
  for (const Case& c : cases) {
    objects::Relation rel(Compiled("X*Y"), Compiled("-1"), Compiled("1"), 10);
    // Only the values are replaced; the formulas still say -1 and 1. The expected extents
    // therefore also show that Recompute takes the stored values and does not evaluate the
    // formulas again.
    rel.DomainMinYExpr.value = c.lo;
    rel.DomainMaxYExpr.value = c.hi;
    rel.Recompute();
    EXPECT_EQ(rel.ExtentMinX, -1);
    EXPECT_EQ(rel.ExtentMaxX, 1);
    // An interval of one point (1, 1) is usable. NaN compares false with everything, so a test for
    // lo > hi alone would let it through. The X extent stays -1..1 in every case, as each axis is
    // judged by itself.
    EXPECT_EQ(rel.ExtentMinY, c.usable ? c.lo : objects::kNoExtent) << double(c.lo);
    EXPECT_EQ(rel.ExtentMaxY, c.usable ? c.hi : -objects::kNoExtent) << double(c.hi);
  }
}

TEST_F(CurveKinds, NewObjectsTakeTheirDefaults) {
  using M = ui::MsgId;
  auto polar = objects::CreateKind(objects::kKindPolar, 5);
  auto para = objects::CreateKind(objects::kKindParametric, 5);
  auto rel = objects::CreateKind(objects::kKindRelation, 5);
  ASSERT_TRUE(polar && para && rel);
  // r = f, the spiral; x = t, y = t, the diagonal; G = x, the y axis.
  for (Real t : {Real(0.5), Real(2)}) {
    EXPECT_NEAR(double(polar->PointX(t)), double(t * std::cos(t)), 1e-15);
    EXPECT_NEAR(double(polar->PointY(t)), double(t * std::sin(t)), 1e-15);
    EXPECT_EQ(para->PointX(t), t);
    EXPECT_EQ(para->PointY(t), t);
    EXPECT_EQ(rel->PointY(t), t);  // G on the x axis
  }
  EXPECT_EQ(polar->Caption(), std::string(ui::Msg(M::kCaptionPolar)) + "F");
  EXPECT_EQ(para->Caption(), std::string(ui::Msg(M::kCaptionParametric)) + "T");
  EXPECT_EQ(rel->ArgLetter, 'G');
  EXPECT_EQ(rel->Caption(), std::string(ui::Msg(M::kCaptionRelation)) + "X");
  const auto& r = static_cast<objects::Relation&>(*rel);
  EXPECT_EQ(r.SecondLetter, 'Y');
  EXPECT_EQ(r.Label(), "   0=");
  EXPECT_EQ(r.DomainMinY(), -5);
  EXPECT_EQ(r.DomainMaxY(), 5);
  for (GraphObject* o : {polar.get(), para.get(), rel.get()}) {
    EXPECT_EQ(o->DomainMin(), -5);
    EXPECT_EQ(o->DomainMax(), 5);
    EXPECT_EQ(o->Color, 5);
    EXPECT_FALSE(o->Marked || o->Plotted);
    EXPECT_TRUE(o->CanBeMarked());
    EXPECT_FALSE(o->IsFunctionOfX());  // no integral, value or inequality takes them
  }
}

TEST_F(CurveKinds, PointsOfEachKind) {
  objects::PolarFunction p(Compiled("2"), Compiled("0"), Compiled("1"), 10);
  // r = 2 at the angle pi/3 gives x = 2 * cos(pi/3) = 1 and y = 2 * sin(pi/3) = sqrt(3).
  EXPECT_NEAR(double(p.PointX(kPi / 3)), 1.0, 1e-15);
  EXPECT_NEAR(double(p.PointY(kPi / 3)), std::sqrt(3.0), 1e-15);
  // An undefined r stays undefined, but times an exact 0 it is 0.
  objects::PolarFunction q(Compiled("1/F"), Compiled("0"), Compiled("1"), 10);
  EXPECT_GE(std::fabs(q.PointX(0)), formula::UndefinedValue);
  EXPECT_EQ(q.PointY(0), 0);

  // Y(t) comes first: at T = 3 it is 3 * 3 = 9, and X(t) is 3 + 1 = 4.
  objects::ParametricCurve c(Compiled("T*T"), Compiled("T+1"), Compiled("0"), Compiled("1"), 10);
  EXPECT_EQ(c.PointX(3), 4);
  EXPECT_EQ(c.PointY(3), 9);

  objects::Relation rel(Compiled("X-Y+1"), Compiled("0"), Compiled("1"), 10);
  EXPECT_EQ(rel.PointX(3), 3);
  // G is taken at Y = 0: 3 - 0 + 1 = 4.
  EXPECT_EQ(rel.PointY(3), 4);  // G on the x axis
}

// Owns its object and so can only be moved. The cases are pushed one by one because a vector's
// initializer list would have to copy them.
struct ExtentCase {
  const char* name;
  std::unique_ptr<GraphObject> object;
  objects::Extent want;
  Real tolerance;
};

// The tolerances allow for extremes that fall between two computed points: 0.05 beside the top of
// a unit circle the height is cos(0.05) = 0.99875, still within 2e-3. The parabola is held
// tighter: x = T^2 below 1e-9 needs a point within about 3e-5 of T = 0. A relation copies its
// interval ends, hence tolerance 0.
TEST_F(CurveKinds, Extents) {
  std::vector<ExtentCase> cases;
  // r = 1 over -5..5: the unit circle traced about 1.6 times.
  cases.push_back(
      {"unit circle r(f)",
       std::make_unique<objects::PolarFunction>(Compiled("1"), Compiled("-5"), Compiled("5"), 10),
       {-1, 1, -1, 1},
       2e-3L});
  cases.push_back({"unit circle x(t), y(t)",
                   std::make_unique<objects::ParametricCurve>(
                       Compiled("SIN(T)"), Compiled("COS(T)"), Compiled("0"), Compiled("2*PI"), 10),
                   {-1, 1, -1, 1},
                   2e-3L});
  cases.push_back({"parabola to the right",
                   std::make_unique<objects::ParametricCurve>(Compiled("T"), Compiled("T^2"),
                                                              Compiled("-2"), Compiled("2"), 10),
                   {0, 4, -2, 2},
                   1e-9L});
  auto rel =
      std::make_unique<objects::Relation>(Compiled("X*Y"), Compiled("-3"), Compiled("2"), 10);
  // Replaces the Y ends taken over from the constructor, so that the two axes differ and a mix-up
  // would show. This has to happen before rel is moved into the list, which leaves it null.
  formula::EvaluateConstant(Compiled("-1"), rel->DomainMinYExpr);
  formula::EvaluateConstant(Compiled("7"), rel->DomainMaxYExpr);
  cases.push_back({"relation: its domain", std::move(rel), {-3, 2, -1, 7}, 0});
  for (ExtentCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.object->Recompute();
    const objects::Extent e = c.object->GetExtent();
    EXPECT_NEAR(double(e.MinX), double(c.want.MinX), double(c.tolerance));
    EXPECT_NEAR(double(e.MaxX), double(c.want.MaxX), double(c.tolerance));
    EXPECT_NEAR(double(e.MinY), double(c.want.MinY), double(c.tolerance));
    EXPECT_NEAR(double(e.MaxY), double(c.want.MaxY), double(c.tolerance));
  }
}

TEST_F(CurveKinds, TheCurveKindsAreSampledOverTheirWholeInterval) {
  const objects::Window w{-5, 5, -5, 5};
  // The spiral r = F over 0..6.28: the step is 6.28 / 100, the interval not cut.
  objects::PolarFunction spiral(Compiled("F"), Compiled("0"), Compiled("6.28"), 10);
  const objects::CurvePlan plan = objects::PlanCurve(spiral, w, 100);
  EXPECT_EQ(plan.tA, 0);
  EXPECT_EQ(plan.tB, Real(6.28L));
  EXPECT_EQ(plan.h0, Real(6.28L) / 100);
  // An angle interval wider than the window makes the step finer: 10 / 100.
  objects::PolarFunction wide(Compiled("1"), Compiled("-20"), Compiled("20"), 10);
  // The interval is 40 wide and would give a step of 0.4; the window width of 10 is smaller and
  // decides. Only the step changes: the curve still starts at -20, far outside the window.
  const objects::CurvePlan wide_plan = objects::PlanCurve(wide, w, 100);
  EXPECT_EQ(wide_plan.tA, -20);
  EXPECT_EQ(wide_plan.h0, Real(10) / 100);

  // T^2, T on -2..2 is sampled in t: its x runs back to 0 and out again.
  objects::ParametricCurve parabola(Compiled("T"), Compiled("T^2"), Compiled("-2"), Compiled("2"),
                                    10);
  const std::vector<objects::Segment> s =
      objects::SampleCurve(parabola, objects::PlanCurve(parabola, w, 100));
  ASSERT_GT(s.size(), 90u);
  // From T = -2 the x falls from 4 towards 0, then rises to 4 again at T = 2. Sampling over x
  // could not give a first segment that runs left and a last one that runs right.
  EXPECT_GT(s.front().x0, s.front().x1);
  EXPECT_LT(s.back().x0, s.back().x1);
  EXPECT_NEAR(double(s.front().y0), -2, 1e-9);
  EXPECT_NEAR(double(s.back().y1), 2, 1e-9);
}

TEST(DescribeParametric, TheCaptionLineAndTheXLine) {
  struct Case {
    const char* caption;
    const char* x_line;
    int width;
    const char* want;
  } cases[] = {
      // Shorter than the width: a carriage return ends the first line.
      {"Y(t)=SIN(T)", "X(t)=COS(T)", 24, "Y(t)=SIN(T)\rX(t)=COS(T)"},
      // Exactly the width: the panel wraps by itself, so no carriage return
      // (one more would put the X(t) line on the next object's row).
      {"Y(t)=SIN(T)+COS(T)+T*T+1", "X(t)=T", 24, "Y(t)=SIN(T)+COS(T)+T*T+1X(t)=T"},
      // Longer: 17 characters and "...", then the X(t) line.
      {"Y(t)=SIN(T)+COS(T)+T*T+10", "X(t)=T", 20, "Y(t)=SIN(T)+COS(T...X(t)=T"},
      // An X(t) line longer than the width is cut too; one of the width is kept.
      {"Y(t)=T", "X(t)=SIN(T)+COS(T)+T*T+1", 20, "Y(t)=T\rX(t)=SIN(T)+COS(T..."},
      {"Y(t)=T", "X(t)=SIN(T)+COS(T)+T", 20, "Y(t)=T\rX(t)=SIN(T)+COS(T)+T"},
      {"Y(t)=T", "X(t)=T", 0, "......"},
  };
  // Width 0 leaves no room for characters, yet each line still becomes "...". The first line is
  // not shorter than the width, so no carriage return stands between them and the result is six
  // dots.
  for (const Case& c : cases)
    EXPECT_EQ(objects::DescribeParametric(c.caption, c.x_line, c.width), c.want)
        << c.caption << " / " << c.x_line << " at " << c.width;
}

}  // namespace
